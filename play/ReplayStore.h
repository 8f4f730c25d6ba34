#pragma once
// The folder of recorded plays: "replays/" in the writable folder. Each play gets a file
// "NNNNNN-levelLLL.replay" (a sequence number that only grows, and the level number) when it
// is written (the recorder writes each play once, at its end; a name written again is
// replaced).
// Every write goes through the engine's atomic write, and after it only the newest kKeep
// files are kept. Files of other names in the folder are never touched.

#include <string>
#include <vector>

#include "play/Replay.h"

namespace vantile {

class ReplayStore {
public:
    static constexpr const char* kFolder = "replays";
    static constexpr int kKeep = 50;

    // The folder inside the writable folder (by default "replays").
    explicit ReplayStore(std::string folder = kFolder);

    // A name for a new play of the level: one above the highest sequence number in the
    // folder. Nothing is written yet.
    [[nodiscard]] std::string reserveName(int level) const;
    // Writes the record under the name (atomically), then keeps the newest kKeep replays.
    // False (with one log line) when the folder or the file cannot be written.
    bool write(const std::string& name, const ReplayRecord& record) const;
    // Removes all but the `keep` replays with the highest sequence numbers.
    void prune(int keep = kKeep) const;
    // The replay files of the folder, oldest first.
    [[nodiscard]] std::vector<std::string> list() const;
    // The full path of a replay name.
    [[nodiscard]] std::string pathOf(const std::string& name) const;
    // The sequence number of a replay file name, or -1 when the name is not one.
    [[nodiscard]] static long long sequenceOf(const std::string& name);

private:
    std::string folder_;  // relative to the writable folder
};

// Reads a replay file from any path. A file that cannot be read, is too large or is
// refused by readReplayText gives the refusal (with the reason).
[[nodiscard]] ReplayReadResult loadReplayFile(const std::string& path, ReplayRecord& record);

}  // namespace vantile
