#pragma once
// Power cuts, in a model. While a FileTrace is installed, every file operation the engine's
// writes make (engine/core/FileOps.h) is done for real and recorded in order: files created,
// bytes written, files flushed, renames, folders flushed, folders made, names removed. A test
// marks the moments the game was told a write is safe (acknowledge).
//
// CrashStates then replays every prefix of the trace in a model of a disk that keeps only what
// was flushed, the way a journaling file system may be found after the power went:
//   strict    names as of each folder's last flush, contents as of each file's last flush;
//   names     every name change kept, contents only as flushed (data written late);
//   all       everything kept (the process died, the system did not).
// Each crash point gives these states (identical ones once); the test checks each.
//
//   engine::testing::FileTrace trace(dir.path());
//   ... saves ...; trace.acknowledge(profilePath);
//   engine::testing::forEachCrashState(trace, 1, [&](const engine::testing::CrashState& s) {
//       check(s.file(profilePath), s.acknowledged);
//   });

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/FileOps.h"

namespace engine::testing {

struct FileOp {
    enum class Kind { Create, Write, Flush, Rename, FlushFolder, MakeFolder, Unlink, Acknowledge };
    Kind kind;
    std::string path;   // full path (the file written or flushed, the folder flushed)
    std::string other;  // the new name of a rename
    std::string bytes;  // what a write wrote; what the acknowledged file held
};

class FileTrace : public FileOps {
public:
    // Records the operations under the folder (full path) from now on: what the folder holds
    // now is the disk's state before the first of them, all of it on the disk.
    explicit FileTrace(const std::string& folder);
    ~FileTrace() override;
    FileTrace(const FileTrace&) = delete;
    FileTrace& operator=(const FileTrace&) = delete;

    // The game was told the file is safe: from here on a crash must leave these bytes (or a
    // later acknowledged version).
    void acknowledge(const std::string& path);

    [[nodiscard]] const std::vector<FileOp>& ops() const { return ops_; }
    [[nodiscard]] const std::string& folder() const { return folder_; }
    // The files and folders under the folder when recording began (relative names; a folder
    // is listed with no content).
    [[nodiscard]] const std::map<std::string, std::optional<std::string>>& before() const {
        return before_;
    }

    int makeTemporary(char* pattern, int flags) override;
    ssize_t write(int fd, const void* data, size_t size) override;
    int flush(int fd) override;
    int close(int fd) override;
    int rename(const char* from, const char* to) override;
    int flushFolder(const char* folder) override;
    int makeFolder(const char* path, mode_t mode) override;
    int unlink(const char* path) override;

private:
    void record(FileOp op);
    std::string folder_;
    std::map<std::string, std::optional<std::string>> before_;
    std::vector<FileOp> ops_;
    std::unordered_map<int, std::string> openFiles_;
};

// One disk as found after a power cut.
struct CrashState {
    size_t point = 0;        // operations done before the cut
    const char* model = "";  // "strict", "names" or "all"
    int acknowledged = 0;    // acknowledgements among those operations
    std::map<std::string, std::optional<std::string>> entries;  // full path -> content

    // The content of the file, or nothing when there is no such file.
    [[nodiscard]] std::optional<std::string> file(const std::string& path) const;
};

// Replays every prefix of the trace (from none to all of its operations; with every > 1 only
// every every-th prefix and the last) and hands each crash state of it to visit; states of one
// prefix that are the same are handed once. The number of crash points.
size_t forEachCrashState(const FileTrace& trace, size_t every,
                         const std::function<void(const CrashState&)>& visit);

}  // namespace engine::testing
