/*
 * Keeps recorded plays as numbered files in one folder under the writable path. The folder is the
 * only record of what exists: a listing parses the file names, skips foreign ones and sorts by
 * number, and both the next name and the pruning are worked out from a fresh listing. A caller
 * reserves a name, then writes under it, and a successful write ends by pruning. Loading stands
 * apart: it takes any path and passes the text to the replay parser.
 */
#include "play/ReplayStore.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace vantile {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMiddle = "-level";
constexpr std::string_view kExtension = ".replay";
constexpr std::uintmax_t kMaxFileSize = 64ull * 1024 * 1024;

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

ReplayStore::ReplayStore(std::string folder) : folder_(std::move(folder)) {}

long long ReplayStore::sequenceOf(const std::string& name) {
    // NNNNNN-levelLLL.replay
    const std::size_t dash = name.find(kMiddle);
    // The length is tested before the subtraction, which would wrap round for a name shorter than
    // the extension.
    if (dash == std::string::npos || name.size() < kExtension.size() ||
        name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) != 0)
        return -1;
    const std::string_view seq = std::string_view(name).substr(0, dash);
    // The extension holds no dash, so it cannot overlap the middle and the length below never
    // wraps: "000012-level007.replay" splits into "000012" and "007".
    const std::size_t levelStart = dash + kMiddle.size();
    const std::string_view level =
        std::string_view(name).substr(levelStart, name.size() - kExtension.size() - levelStart);
    // At most 15 digits fit a long long, so stoll below cannot throw.
    if (!allDigits(seq) || seq.size() > 15 || !allDigits(level)) return -1;
    return std::stoll(std::string(seq));
}

std::string ReplayStore::pathOf(const std::string& name) const {
    return engine::FileUtils::getInstance()->getWritablePath() + folder_ + "/" + name;
}

std::vector<std::string> ReplayStore::list() const {
    std::vector<std::pair<long long, std::string>> found;
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath() + folder_;
    std::error_code ec;
    // With the error code a folder that does not exist yet gives an empty list, not an exception.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        long long seq = sequenceOf(name);
        if (seq >= 0) found.emplace_back(seq, std::move(name));
    }
    // Sorting by number keeps 1000000 after 999999, which text order would reverse; equal numbers
    // fall back to the name.
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto& entry : found) names.push_back(std::move(entry.second));
    return names;
}

std::string ReplayStore::reserveName(int level) const {
    // An empty folder gives 000001 and a highest number of 41 gives 000042; gaps are not filled.
    // Six digits is a minimum width, not a limit.
    long long next = 1;
    for (const std::string& name : list()) next = std::max(next, sequenceOf(name) + 1);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%06lld-level%03d.replay", next, level);
    return buffer;
}

bool ReplayStore::write(const std::string& name, const ReplayRecord& record) const {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string dir = files->getWritablePath() + folder_;
    if (!files->isDirectoryExist(dir) && !files->createDirectory(dir)) {
        engine::log(engine::LogLevel::Error, "REPLAY: cannot create %s", dir.c_str());
        return false;
    }
    if (!files->writeStringToFile(writeReplayText(record), folder_ + "/" + name)) {
        engine::log(engine::LogLevel::Error, "REPLAY: cannot write %s/%s", dir.c_str(),
                    name.c_str());
        return false;
    }
    // Runs only once the new file is in place, so a failed write costs no older replay.
    prune();
    return true;
}

void ReplayStore::prune(int keep) const {
    std::vector<std::string> names = list();
    if (static_cast<int>(names.size()) <= keep) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // With 53 files and keep 50, drop is 3 and the first three names, the oldest, go. A negative
    // keep counts as 0.
    const std::size_t drop = names.size() - static_cast<std::size_t>(std::max(keep, 0));
    for (std::size_t i = 0; i < drop; ++i) files->removeFile(folder_ + "/" + names[i]);
}

ReplayReadResult loadReplayFile(const std::string& path, ReplayRecord& record) {
    ReplayReadResult result;
    using engine::FileUtils;
    std::string text;
    std::error_code ec;
    const FileUtils::ReadStatus status =
        FileUtils::getInstance()->readText(fs::absolute(path, ec).string(), text, kMaxFileSize);
    // On a failed read the caller's record is left untouched.
    if (status != FileUtils::ReadStatus::Ok) {
        result.error = ReplayError::NotAReplay;
        result.reason = status == FileUtils::ReadStatus::TooLarge ? "too large for a replay"
                                                                  : "cannot read the file";
        return result;
    }
    return readReplayText(text, record);
}

}  // namespace vantile
