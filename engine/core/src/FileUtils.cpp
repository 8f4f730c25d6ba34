/*
 * Finds, reads and writes the game's files. Relative names are looked up in the search paths for
 * reading and placed under the writable folder for writing; both ways refuse '..' in them, while
 * absolute paths are used as given. File contents are read through readLimited(), which bounds the
 * size and accepts regular files only, and written through atomicWrite(), which replaces a file in
 * one step. Writes, renames and removals that succeed end in changed(), which calls the change
 * listener.
 */
#include "engine/core/FileUtils.h"

#include <fcntl.h>
#include <md5.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/FileOps.h"
#include "engine/core/Log.h"
#include "engine/core/Plist.h"

#ifndef VANTILE_ASSETS_DIR
#define VANTILE_ASSETS_DIR ""
#endif
#ifndef VANTILE_GENERATED_ASSETS_DIR
#define VANTILE_GENERATED_ASSETS_DIR ""
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

// Compares whole path components: "a/../b" has a parent reference, "a..b" does not.
bool hasParentReference(const std::string& path) {
    for (const auto& part : fs::path(path))
        if (part == "..") return true;
    return false;
}

// stat() follows symbolic links, so a link to a regular file counts as one.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Folders end in a slash so that a name can simply be appended. An empty path stays empty, since a
// slash alone would turn it into the root folder.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// Reads a whole file of at most maxBytes. Non-blocking open, so that a pipe in the file's place
// cannot hang the game; the size is checked before and while reading (the file may grow).
// With onlyStart, a longer file is not refused: its first maxBytes bytes are kept.
FileUtils::ReadStatus readLimited(const std::string& path, std::vector<uint8_t>& out,
                                  size_t maxBytes, int& error, bool onlyStart = false) {
    using Status = FileUtils::ReadStatus;
    out.clear();
    error = 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        // ENOTDIR means that a parent in the path is not a folder, so the file is as absent as
        // with ENOENT.
        return error == ENOENT || error == ENOTDIR ? Status::Missing : Status::Failed;
    }
    auto finish = [fd](Status status) {
        ::close(fd);
        return status;
    };
    struct stat st {};
    // Asks about the open descriptor and not the path, so the file checked is the one that is
    // read, even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = errno;
        return finish(Status::Failed);
    }
    // error stays 0 here and for TooLarge, because no system call has failed.
    if (!S_ISREG(st.st_mode)) return finish(Status::NotAFile);
    if (st.st_size < 0 || (!onlyStart && static_cast<uint64_t>(st.st_size) > maxBytes))
        return finish(Status::TooLarge);
    out.reserve(std::min(static_cast<size_t>(st.st_size), maxBytes));
    uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            out.clear();
            return finish(Status::Failed);
        }
        if (n == 0) break;
        // Takes only what still fits. With maxBytes at 100000 and 65536 bytes already read, the
        // next full buffer contributes 34464 bytes and the loop ends.
        if (onlyStart && static_cast<size_t>(n) >= maxBytes - out.size()) {
            out.insert(out.end(), buffer, buffer + (maxBytes - out.size()));
            break;
        }
        // A file of exactly maxBytes passes. The subtraction cannot wrap, because out never grows
        // beyond maxBytes.
        if (static_cast<size_t>(n) > maxBytes - out.size()) {
            out.clear();
            return finish(Status::TooLarge);
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    return finish(Status::Ok);
}

// A whole file of at most kMaxAssetBytes; false (and one log line naming why) otherwise.
bool readWhole(const std::string& path, std::vector<uint8_t>& out, const char* tag,
               const std::string& name) {
    int error = 0;
    const FileUtils::ReadStatus status = readLimited(path, out, FileUtils::kMaxAssetBytes, error);
    if (status == FileUtils::ReadStatus::Ok) return true;
    log(LogLevel::Warn, "%s: cannot read %s: %s", tag, name.c_str(),
        FileUtils::describe(status, error, FileUtils::kMaxAssetBytes).c_str());
    return false;
}

// One write() may take only part of the data, so the rest is offered again from where it stopped.
// A result of 0 counts as a failure, which keeps the loop from spinning without progress.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = fileOps().write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Temporary files of earlier writes of this target that were cut short by a crash; one written
// in the last minute may be another running copy's write, and stays.
void removeStaleTemporaries(const std::string& folder, const std::string& filename,
                            const std::string& justUsed) {
    std::string prefix = "." + filename + ".tmp-";
    const time_t oldest = ::time(nullptr) - 60;
    std::error_code ec;
    // The error_code forms make an unreadable folder end the walk quietly instead of throwing, as
    // this cleanup is optional.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        struct stat st {};
        // The 6 is the length of the random ending. For "save.dat" the prefix ".save.dat.tmp-" has
        // 14 characters, so only names of 20 match. lstat() does not follow links, so a symbolic
        // link is left alone.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            it->path().string() != justUsed && ::lstat(it->path().c_str(), &st) == 0 &&
            S_ISREG(st.st_mode) && st.st_mtime <= oldest)
            fileOps().unlink(it->path().c_str());
    }
}

// Temporary file in the target's folder, flushed, renamed over the target, folder flushed.
// With error given, a failure is not logged: its errno goes there for the caller to report.
bool atomicWrite(const std::string& target, const uint8_t* data, size_t size, int* error) {
    fs::path path(target);
    // The temporary file must share the target's folder, because rename() cannot move a file
    // between file systems. "/data/save.dat" gives the pattern "/data/.save.dat.tmp-XXXXXX".
    std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
    std::string pattern = folder + "/." + path.filename().string() + ".tmp-XXXXXX";
    // makeTemporary() writes the chosen name into the buffer, so it needs a writable copy that
    // ends in a zero. The later rename and unlink use that name.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    FileOps& ops = fileOps();
    // The file starts out accessible to its owner only; the fchmod() below sets 0644 before it
    // gets its final name.
    int fd = ops.makeTemporary(name.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error != nullptr)
            *error = errno;
        else
            log(LogLevel::Error, "FILES: cannot create a temporary file for %s: %s", target.c_str(),
                std::strerror(errno));
        return false;
    }
    // Data flushed before the rename, the folder after it: whenever the power goes, the name
    // holds the old file or the whole new one.
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, data, size) && ops.flush(fd) == 0;
    // Kept now, because close() and unlink() may change errno before the failure is reported.
    int savedErrno = errno;
    if (ops.close(fd) != 0) ok = false;
    if (ok && ops.rename(name.data(), target.c_str()) != 0) {
        savedErrno = errno;
        ok = false;
    }
    if (!ok) {
        // The target has not been touched at this point, so a failed write leaves the old content
        // in place.
        ops.unlink(name.data());
        if (error != nullptr)
            *error = savedErrno;
        else
            log(LogLevel::Error, "FILES: writing %s failed: %s", target.c_str(),
                std::strerror(savedErrno));
        return false;
    }
    removeStaleTemporaries(folder, path.filename().string(), name.data());
    // The new name is in place; a failed folder flush only weakens durability.
    if (ops.flushFolder(folder.c_str()) != 0)
        log(LogLevel::Warn, "FILES: flushing folder %s failed", folder.c_str());
    return true;
}

// The system's temporary folder, "/tmp" when it cannot be told.
std::string temporaryFolder() {
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec);
    return ec ? std::string("/tmp") : folder.string();
}

// Chooses the folder in this order: an absolute XDG_DATA_HOME, then .local/share under HOME, then
// the temporary folder. With HOME=/home/user and the name "game" the result is
// "/home/user/.local/share/game/". A relative XDG_DATA_HOME is ignored.
std::string defaultWritablePath(const std::string& name) {
    assert(!name.empty() &&
           "FileUtils: no data folder name: pass ApplicationOptions::dataFolderName (or call "
           "setDataFolderName / setWritablePath) before the first write");
    if (name.empty()) {
        // This runs for each relative write while no path is set, so the error is logged only the
        // first time.
        static bool reported = false;
        const std::string fallback = withSlash(temporaryFolder() + "/unnamed");
        if (!reported)
            log(LogLevel::Error, "FILES: no data folder name, using %s", fallback.c_str());
        reported = true;
        return fallback;
    }
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return withSlash(std::string(xdg) + "/" + name);
    const char* home = std::getenv("HOME");
    if (home && *home) return withSlash(std::string(home) + "/.local/share/" + name);
    return withSlash(temporaryFolder() + "/" + name);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() {
    // Past a file-size limit (ulimit -f) a write then fails with EFBIG, which every writer
    // handles as a full disk, instead of the signal ending the game without a word.
    ::signal(SIGXFSZ, SIG_IGN);
    resetSearchPaths();
}

// A non-empty VANTILE_ASSET_PATH replaces the built-in folders instead of adding to them.
void FileUtils::resetSearchPaths() {
    searchPaths_.clear();
    const char* env = std::getenv("VANTILE_ASSET_PATH");
    if (env && *env) {
        std::string list(env);
        size_t start = 0;
        // Splits at colons and skips empty parts. For "a:b" the first round adds "a" and sets
        // start to 2; the second finds no colon, adds "b" and sets start to 4, past the length of
        // 3, which ends the loop.
        while (start <= list.size()) {
            size_t end = list.find(':', start);
            if (end == std::string::npos) end = list.size();
            if (end > start) addSearchPath(list.substr(start, end - start));
            start = end + 1;
        }
        return;
    }
    if (*VANTILE_ASSETS_DIR) addSearchPath(VANTILE_ASSETS_DIR);
    if (*VANTILE_GENERATED_ASSETS_DIR) addSearchPath(VANTILE_GENERATED_ASSETS_DIR);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    // Made absolute now, so that a found file's path is the same wherever it is used later
    // (a relative folder would be resolved against the search paths once more).
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    std::string p = withSlash(ec ? path : absolute.lexically_normal().string());
    // The comparison uses the normalised form, so "assets" and "assets/" are the same entry. A
    // known folder keeps its place unless the front is asked for.
    auto existing = std::find(searchPaths_.begin(), searchPaths_.end(), p);
    if (existing != searchPaths_.end()) {
        if (!front) return;
        searchPaths_.erase(existing);  // moves to the front
    }
    if (front)
        searchPaths_.insert(searchPaths_.begin(), p);
    else
        searchPaths_.push_back(p);
}

// Replaces the whole list. Going through addSearchPath() makes the paths absolute and drops
// duplicates and empty ones.
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& p : paths) addSearchPath(p);
}

// An empty result means that no regular file was found or that the name was refused. Absolute
// paths are checked but not searched for.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    if (filename.front() == '/') return isRegularFile(filename) ? filename : std::string();
    if (hasParentReference(filename)) {
        log(LogLevel::Warn, "FILES: refusing asset name with '..': %s", filename.c_str());
        return {};
    }
    // The first match wins, so a file in an earlier folder hides one of the same name in a later
    // folder.
    for (const auto& folder : searchPaths_) {
        std::string candidate = folder + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    // One folder at a time, each made durable in its parent: a power cut after the first
    // save must not take the folder, and so the save, away.
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec).lexically_normal();
    if (ec) return false;
    fs::path made;
    for (const fs::path& part : full) {
        // A trailing slash yields an empty last component, which would add nothing.
        if (part.empty()) continue;
        const fs::path parent = made.empty() ? fs::path("/") : made;
        // For "/a/b" this takes the values "/", "/a" and "/a/b" in turn, with parent one step
        // behind.
        made /= part;
        if (made == "/" || isDirectoryExist(made.string())) continue;
        // EEXIST is accepted because another process may create the folder between the check and
        // this call. If something other than a folder holds the name, the check at the end returns
        // false.
        if (fileOps().makeFolder(made.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (fileOps().flushFolder(parent.c_str()) != 0)
            log(LogLevel::Warn, "FILES: flushing folder %s failed", parent.c_str());
    }
    return isDirectoryExist(path);
}

std::string FileUtils::readTarget(const std::string& filename) const {
    return fullPathForFilename(filename);
}

// An empty result can mean a failure or an empty file. readFile() tells them apart.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<uint8_t> data;
    std::string path = readTarget(filename);
    if (path.empty()) {
        log(LogLevel::Warn, "FILES: cannot read %s", filename.c_str());
        return {};
    }
    if (!readWhole(path, data, "FILES", filename)) return {};
    return data;
}

FileUtils::ReadStatus FileUtils::readFile(const std::string& filename, std::vector<uint8_t>& out,
                                          size_t maxBytes, int* error) const {
    int code = 0;
    ReadStatus status = ReadStatus::Missing;
    out.clear();
    // An absolute name skips the lookup so that the real cause comes back, such as NotAFile or a
    // permission error. For a relative name, whatever the lookup cannot find as a regular file is
    // reported as Missing.
    if (!filename.empty() && filename.front() == '/') {
        status = readLimited(filename, out, maxBytes, code);
    } else {
        std::string path = readTarget(filename);
        if (!path.empty()) status = readLimited(path, out, maxBytes, code);
    }
    if (error != nullptr) *error = code;
    return status;
}

FileUtils::ReadStatus FileUtils::readText(const std::string& filename, std::string& out,
                                          size_t maxBytes, int* error) const {
    std::vector<uint8_t> bytes;
    const ReadStatus status = readFile(filename, bytes, maxBytes, error);
    // readFile() leaves the bytes empty on failure, so the text is then empty as well.
    out.assign(bytes.begin(), bytes.end());
    return status;
}

FileUtils::ReadStatus FileUtils::readStart(const std::string& filename, std::vector<uint8_t>& out,
                                           size_t maxBytes, int* error) const {
    int code = 0;
    ReadStatus status = ReadStatus::Missing;
    out.clear();
    const std::string path =
        !filename.empty() && filename.front() == '/' ? filename : readTarget(filename);
    // The last argument selects onlyStart: a file longer than maxBytes gives Ok with its first
    // maxBytes bytes instead of TooLarge.
    if (!path.empty()) status = readLimited(path, out, maxBytes, code, true);
    if (error != nullptr) *error = code;
    return status;
}

// maxBytes should be the limit used for the read, since it appears in the TooLarge text. error
// matters only for Failed.
std::string FileUtils::describe(ReadStatus status, int error, size_t maxBytes) {
    switch (status) {
        case ReadStatus::Ok:
            return "read";
        case ReadStatus::Missing:
            return "no such file";
        case ReadStatus::NotAFile:
            return "not a regular file";
        case ReadStatus::TooLarge:
            return "longer than " + std::to_string(maxBytes) + " bytes";
        case ReadStatus::Failed:
            break;
    }
    return error != 0 ? std::strerror(error) : "cannot be read";
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

// Returns -1 when the file is not found or cannot be examined, so that 0 can stand for an empty
// file.
int64_t FileUtils::getFileSize(const std::string& filename) const {
    std::string path = readTarget(filename);
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
    return st.st_size;
}

// Returns an empty string on failure. An empty file still has a digest of 32 characters.
std::string FileUtils::getFileMD5(const std::string& filename) const {
    std::string path = readTarget(filename);
    std::vector<uint8_t> data;
    if (path.empty()) {
        log(LogLevel::Warn, "FILES: cannot read %s for its digest", filename.c_str());
        return {};
    }
    if (!readWhole(path, data, "FILES", filename)) return {};
    return md5Of(data.data(), data.size());
}

std::string FileUtils::md5Of(const void* data, size_t size) {
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, static_cast<const uint8_t*>(data), size);
    uint8_t digest[MD5_DIGEST_LENGTH];
    MD5Final(digest, &context);
    static const char* hex = "0123456789abcdef";
    std::string out;
    // Each byte becomes two digits, the high half first and leading zeros kept: 0x05 gives "05"
    // and 0xAF gives "af". The 16 digest bytes make 32 characters.
    for (uint8_t byte : digest) {
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
    return out;
}

void FileUtils::setDataFolderName(const std::string& name) {
    // The name has to be a single folder directly under the data root, so slashes, "." and ".."
    // are refused. A refused name leaves the previous one in force.
    if (name.find('/') != std::string::npos || name == "." || hasParentReference(name)) {
        log(LogLevel::Error, "FILES: refusing data folder name \"%s\"", name.c_str());
        return;
    }
    dataFolderName_ = name;
}

// A path given to setWritablePath() takes precedence over the one built from the data folder name.
// The folder is created on demand, and the path is returned even when that fails, so the write
// that follows reports its own error.
std::string FileUtils::getWritablePath() const {
    std::string path = writablePath_.empty() ? defaultWritablePath(dataFolderName_) : writablePath_;
    if (!isDirectoryExist(path) && !createDirectory(path))
        log(LogLevel::Error, "FILES: cannot create writable folder %s", path.c_str());
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    // An empty path switches back to the default folder.
    writablePath_ = path.empty() ? std::string() : withSlash(path);
}

// Maps a name to the path to change. An empty result means that it was refused, and callers must
// stop there.
std::string FileUtils::writeTarget(const std::string& path) const {
    if (path.empty()) return {};
    if (path.front() == '/') return path;
    if (hasParentReference(path)) {
        log(LogLevel::Error, "FILES: refusing path with '..': %s", path.c_str());
        return {};
    }
    return getWritablePath() + path;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const {
    std::string target = writeTarget(path);
    if (target.empty()) return false;
    // Without an error pointer atomicWrite() logs a failure itself.
    return changed(atomicWrite(target, data.data(), data.size(), nullptr));
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path,
                                  int* error) const {
    std::string target = writeTarget(path);
    if (target.empty()) {
        // No system call has failed here, so EINVAL stands for the refused or empty path. When
        // error is given, the caller has to report failures, as atomicWrite() then does not log
        // them.
        if (error != nullptr) *error = EINVAL;
        return false;
    }
    return changed(
        atomicWrite(target, reinterpret_cast<const uint8_t*>(data.data()), data.size(), error));
}

// A missing or unreadable file is logged and gives an empty map. The file name is passed on to the
// parser together with the data.
ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    std::string path = readTarget(filename);
    std::vector<uint8_t> data;
    if (path.empty()) {
        log(LogLevel::Warn, "PLIST: %s is missing", filename.c_str());
        return {};
    }
    if (!readWhole(path, data, "PLIST", filename)) return {};
    return plistToValueMap(data, filename);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    std::string path = readTarget(filename);
    std::vector<uint8_t> data;
    if (path.empty()) {
        log(LogLevel::Warn, "PLIST: %s is missing", filename.c_str());
        return {};
    }
    if (!readWhole(path, data, "PLIST", filename)) return {};
    return plistToValueVector(data, filename);
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& path,
                                    int* error) const {
    std::string xml;
    // The XML is built completely before any file is touched, so a value that cannot be converted
    // leaves the existing file as it was.
    if (!valueToPlistXml(Value(map), xml)) {
        if (error != nullptr) *error = EINVAL;
        return false;
    }
    return writeStringToFile(xml, path, error);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vector, const std::string& path) const {
    std::string xml;
    if (!valueToPlistXml(Value(vector), xml)) return false;
    return writeStringToFile(xml, path);
}

// Sweeps a folder for temporary files of any target, whereas the helper of the same name above
// looks for those of one target. Returns how many were deleted.
int FileUtils::removeStaleTemporaries(const std::string& folder,
                                      const std::vector<std::string>& prefixes,
                                      double minAgeSeconds) const {
    constexpr size_t kUnique = 6;  // the XXXXXX of mkstemp
    auto matches = [&](const std::string& name) {
        if (name.size() <= kUnique || name.front() != '.') return false;
        // Cuts off the random ending: ".save.dat.tmp-a1B2c3" leaves ".save.dat.tmp-", which
        // matches by its ending. An entry of prefixes has to equal this whole remainder, including
        // the leading dot.
        const std::string head = name.substr(0, name.size() - kUnique);
        if (head.size() > 5 && head.compare(head.size() - 5, 5, ".tmp-") == 0) return true;
        return std::find(prefixes.begin(), prefixes.end(), head) != prefixes.end();
    };
    const auto now = std::chrono::system_clock::now();
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!matches(name)) continue;
        struct stat st {};
        // lstat() looks at the entry itself, so links and folders with a matching name are kept.
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const double age =
            std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(st.st_mtime))
                .count();
        // A young file may belong to a write still in progress in another process. A modification
        // time in the future gives a negative age, which also keeps the file when the minimum is 0
        // or more.
        if (age < minAgeSeconds) continue;
        if (fileOps().unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed > 0)
        log(LogLevel::Info, "FILES: removed %d temporary file%s left in %s by an earlier run",
            removed, removed == 1 ? "" : "s", folder.c_str());
    return removed;
}

// Both names follow the rules of writeTarget(), so relative ones lie in the writable folder. An
// existing file at the new path is replaced, as rename() does.
bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) const {
    std::string from = writeTarget(oldPath);
    std::string to = writeTarget(newPath);
    if (from.empty() || to.empty()) return false;
    if (fileOps().rename(from.c_str(), to.c_str()) != 0) {
        log(LogLevel::Warn, "FILES: cannot rename %s: %s", from.c_str(), std::strerror(errno));
        return false;
    }
    return changed(true);
}

bool FileUtils::removeFile(const std::string& path) const {
    std::string target = writeTarget(path);
    if (target.empty()) return false;
    // A file that is already absent counts as removed, so the call succeeds and the listener is
    // told in that case too.
    if (fileOps().unlink(target.c_str()) != 0 && errno != ENOENT) {
        log(LogLevel::Warn, "FILES: cannot remove %s: %s", target.c_str(), std::strerror(errno));
        return false;
    }
    return changed(true);
}

// Passes the result through so that callers can return it directly. The listener runs only after a
// success, when the change is already in place.
bool FileUtils::changed(bool ok) const {
    if (ok && changeListener_) changeListener_();
    return ok;
}

}  // namespace engine
