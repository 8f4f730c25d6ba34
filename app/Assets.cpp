/*
 * Points the engine's search paths at one folder of game files, and compares the pictures that
 * asset manifests list with what is on disk. choose() goes through runningProgram() and
 * installedFolder() only when it is given no folder; check() works apart from it, on the folders
 * its caller names. Nothing is kept here between calls: the chosen path lives in the engine's
 * FileUtils, and the damage found is returned by value.
 */
#include "app/Assets.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/FileUtils.h"

namespace vantile {
namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& s, const char* suffix) {
    const std::string t(suffix);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// A manifest name is a plain relative path below its folder.
bool plainName(const std::string& name) {
    // An absolute name would replace the folder when check() joins the two. The parts are compared
    // whole, so "../a.png" is refused while "a..b.png" passes.
    if (name.empty() || name.front() == '/') return false;
    for (const auto& part : fs::path(name))
        if (part == ".." || part == ".") return false;
    // The cast keeps UTF-8 names valid: where char is signed, their bytes from 0x80 up would be
    // negative and count as control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

}  // namespace

std::string Assets::runningProgram() {
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the length it returns.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    return std::string(path, static_cast<size_t>(n));
}

std::string Assets::installedFolder(const std::string& program) {
    if (program.empty()) return {};
    // Two steps up drop the program's name and its folder: /usr/bin/vantile gives
    // /usr/share/vantile.
    const fs::path folder = fs::path(program).parent_path().parent_path() / "share" / "vantile";
    std::error_code ec;
    if (!fs::is_regular_file(folder / "config.plist", ec)) return {};
    return folder.lexically_normal().string();
}

void Assets::choose(const std::string& folder) {
    auto* files = engine::FileUtils::getInstance();
    if (!folder.empty()) {
        files->setSearchPaths({folder});
    } else {
        const char* env = std::getenv("VANTILE_ASSET_PATH");
        const std::string installed = installedFolder(runningProgram());
        // A variable that is set but empty counts as not set.
        if ((env == nullptr || *env == '\0') && !installed.empty())
            files->setSearchPaths({installed});
    }
}

bool Assets::isPicture(const std::string& name) {
    for (const char* suffix : {".png", ".jpg", ".plist", ".json", ".atlas"})
        if (endsWith(name, suffix)) return true;
    return false;
}

bool Assets::hasManifest(const std::string& folder) {
    std::error_code ec;
    const std::string manifest = fs::absolute(fs::path(folder) / kManifestName, ec).string();
    std::vector<uint8_t> bytes;
    return !ec && engine::FileUtils::getInstance()->readFile(manifest, bytes, kMaxManifestBytes) ==
                      engine::FileUtils::ReadStatus::Ok;
}

AssetDamage Assets::check(const std::vector<std::string>& folders) {
    AssetDamage damage;
    auto* files = engine::FileUtils::getInstance();
    for (const std::string& folder : folders) {
        const std::string manifest = (fs::path(folder) / kManifestName).string();
        std::vector<uint8_t> bytes;
        if (files->readFile(manifest, bytes, kMaxManifestBytes) !=
            engine::FileUtils::ReadStatus::Ok)
            continue;  // a folder without a manifest (the authored assets/) is not checked
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        std::string line;
        while (std::getline(in, line)) {
            // Only the first space separates, so a name may itself contain spaces.
            const size_t space = line.find(' ');
            if (space == std::string::npos) continue;
            const std::string name = line.substr(space + 1);
            char* end = nullptr;
            const unsigned long long size = std::strtoull(line.c_str(), &end, 10);
            // The number must end exactly at the space: "12x a.png" stops at the x and is skipped,
            // not reported as damage.
            if (end != line.c_str() + space || !plainName(name) || !isPicture(name)) continue;
            std::error_code ec;
            const fs::path path = fs::path(folder) / name;
            std::string detail;
            if (!fs::is_regular_file(path, ec)) {
                detail = "missing";
            } else if (const auto actual = fs::file_size(path, ec); ec || actual != size) {
                // A size that cannot be read is reported as 0 bytes.
                detail = std::to_string(ec ? 0 : actual) + " of " + std::to_string(size) + " bytes";
            } else {
                continue;
            }
            // Every damaged picture is counted, but only the first one is described.
            if (damage.count++ == 0) {
                damage.first = name;
                damage.detail = detail;
                damage.folder = folder;
            }
        }
    }
    return damage;
}

}  // namespace vantile
