#pragma once
// Files: packaged assets found through search paths, the writable directory for the
// player's data, whole-file reads, MD5 digests, property lists, and atomic writes.
//
// Search paths default to the repository's assets/ and the build's generated assets
// folder (VANTILE_ASSET_PATH, colon-separated, replaces them; the program points them at an
// installed game's share/vantile itself).
// The writable directory is $XDG_DATA_HOME/<name>, else ~/.local/share/<name>, where the
// program gives the name at start-up (ApplicationOptions::dataFolderName); it is created the
// first time it is asked for.
//
// Every write is atomic: the data goes to a temporary file in the same folder, is flushed
// to disk, renamed over the target, and the folder is flushed; a crash leaves either the
// old or the new file. A failed step returns false and leaves the old file untouched.
// The files object ignores SIGXFSZ for the process: past a file-size limit a write fails
// (EFBIG) and takes the failed-write path, as on a full disk.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Appends (or, with front, prepends) a folder to the search paths; a relative folder is
    // taken from the working folder and kept as an absolute path.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    [[nodiscard]] const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Restores the compile-time default search paths (or VANTILE_ASSET_PATH).
    void resetSearchPaths();

    // Absolute path of a packaged file, or "" when no search path has it. An absolute
    // name is returned as it is when the file exists. Names with ".." are refused.
    [[nodiscard]] std::string fullPathForFilename(const std::string& filename) const;
    // True for a packaged name found on the search paths or an existing absolute path.
    [[nodiscard]] bool isFileExist(const std::string& filename) const;
    [[nodiscard]] bool isDirectoryExist(const std::string& path) const;
    // Creates the folder and its parents; true when it exists afterwards.
    bool createDirectory(const std::string& path) const;

    // How a whole-file read ended.
    enum class ReadStatus {
        Ok,
        Missing,   // no such file (or a packaged name that no search path has)
        NotAFile,  // a folder, a pipe or a device is in its place
        TooLarge,  // more bytes than the limit: nothing is kept
        Failed,    // it is there but cannot be read (permission, I/O error): see the error
    };
    // Reads a whole file (a packaged name or a full path) of at most maxBytes bytes into out
    // (empty unless Ok). No log line: the caller says what each outcome means. error, when
    // given, receives the errno of a Failed read (0 otherwise).
    ReadStatus readFile(const std::string& filename, std::vector<uint8_t>& out, size_t maxBytes,
                        int* error = nullptr) const;
    // The same, as text.
    ReadStatus readText(const std::string& filename, std::string& out, size_t maxBytes,
                        int* error = nullptr) const;
    // The first maxBytes bytes of a regular file (all of a shorter one), for a look at a
    // header: a longer file is not refused.
    ReadStatus readStart(const std::string& filename, std::vector<uint8_t>& out, size_t maxBytes,
                         int* error = nullptr) const;
    // A short English reason for a read that was not Ok ("not a regular file", "longer than
    // 1048576 bytes", "Permission denied"), for the caller's log line or message.
    [[nodiscard]] static std::string describe(ReadStatus status, int error, size_t maxBytes);

    // The limit of every whole-file read that names none (assets, their property lists, fonts,
    // sounds, images): bigger than any file the game ships, small enough to hold in memory.
    static constexpr size_t kMaxAssetBytes = size_t{64} << 20;

    // Whole file as text / bytes, read as readFile does with kMaxAssetBytes; empty (and one log
    // line) when missing, unreadable, not a regular file or too large.
    [[nodiscard]] std::string getStringFromFile(const std::string& filename) const;
    [[nodiscard]] std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    // Size in bytes, or -1 when missing.
    [[nodiscard]] int64_t getFileSize(const std::string& filename) const;
    // Lower-case hex MD5 digest of the file's bytes, "" when it cannot be read.
    [[nodiscard]] std::string getFileMD5(const std::string& filename) const;
    // The same digest of bytes already read.
    [[nodiscard]] static std::string md5Of(const void* data, size_t size);

    // The name of the program's own folder in the user's data directory. A plain folder name:
    // one with '/' or "..", or "." alone, is refused with one log line (the old name stays).
    // "" forgets it.
    void setDataFolderName(const std::string& name);
    [[nodiscard]] const std::string& getDataFolderName() const { return dataFolderName_; }

    // The player's data folder, ending with '/'; created on demand. Asserts that a data
    // folder name or a writable path was set (without one, a folder in the system's
    // temporary directory, and one log line).
    [[nodiscard]] std::string getWritablePath() const;
    // Overrides the writable folder (tests point it into a temporary folder); "" restores.
    void setWritablePath(const std::string& path);

    // Atomic writes. A relative path is taken inside the writable folder and may not
    // contain "..". Return true only when the new content is safely on disk. A failure logs
    // one line; with error given it logs nothing and puts the errno there instead (EINVAL
    // for a refused path or a value that has no property-list form), for a caller that
    // reports failures its own way.
    bool writeStringToFile(const std::string& data, const std::string& path,
                           int* error = nullptr) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const;

    // Property lists: a packaged name or a full path. Missing or malformed: empty + one line.
    [[nodiscard]] ValueMap getValueMapFromFile(const std::string& filename) const;
    [[nodiscard]] ValueVector getValueVectorFromFile(const std::string& filename) const;
    // Writes an XML plist atomically.
    bool writeValueMapToFile(const ValueMap& map, const std::string& path,
                             int* error = nullptr) const;
    bool writeValueVectorToFile(const ValueVector& vector, const std::string& path) const;

    // Removes the temporaries that writes cut short by a crash or a power cut left in a folder
    // (full path): the atomic writes' ".<name>.tmp-XXXXXX", and "<prefix>XXXXXX" for each
    // prefix given (another writer's). Only regular files untouched for minAgeSeconds go, so
    // that a write running now in another process keeps its file. How many went.
    int removeStaleTemporaries(const std::string& folder,
                               const std::vector<std::string>& prefixes = {},
                               double minAgeSeconds = 60.0) const;

    // Renames a file (full paths, or relative to the writable folder); true on success.
    bool renameFile(const std::string& oldPath, const std::string& newPath) const;
    // Removes a file; true when it is gone afterwards.
    bool removeFile(const std::string& path) const;

    // Called after every write, rename or removal that succeeded (the browser build then
    // flushes the data folder to the browser's storage); nullptr removes it.
    void setChangeListener(std::function<void()> listener) {
        changeListener_ = std::move(listener);
    }

private:
    FileUtils();
    // Resolves a path for writing; "" when refused.
    [[nodiscard]] std::string writeTarget(const std::string& path) const;
    // Full path for reading: packaged lookup, or the path itself when absolute.
    [[nodiscard]] std::string readTarget(const std::string& filename) const;

    // The change listener, called when listener given; returns ok.
    bool changed(bool ok) const;

    std::function<void()> changeListener_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;    // "" means the default location
    std::string dataFolderName_;  // the default location's last part
};

}  // namespace engine
