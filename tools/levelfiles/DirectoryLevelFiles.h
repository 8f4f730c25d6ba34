#pragma once

#include <filesystem>
#include <string>

#include "board/LevelFiles.h"

namespace vantile {

// LevelFiles over a folder of the local file system: relative paths such as
// "levels/level_001.txt" are looked up under the root folder. Paths that are
// absolute, climb out of the root ("..") or lead outside it through a link
// are refused (they do not exist).
// MD5 digests come from libmd. Use from one thread at a time.
class DirectoryLevelFiles : public LevelFiles {
public:
    explicit DirectoryLevelFiles(std::filesystem::path root);

    [[nodiscard]] bool exists(const std::string& path) override;
    [[nodiscard]] std::string wholeText(const std::string& path) override;
    [[nodiscard]] std::string md5Hex(const std::string& path) override;

    // The folder the paths are relative to.
    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

    // MD5 of a byte string as 32 lower-case hex digits (libmd).
    [[nodiscard]] static std::string md5OfText(const std::string& bytes);

private:
    // The full path for a relative one, or empty when it is refused.
    [[nodiscard]] std::filesystem::path resolve(const std::string& path) const;
    [[nodiscard]] std::filesystem::path resolveUncached(const std::string& path) const;

    std::filesystem::path root_;
    std::filesystem::path realRoot_;  // the root with links resolved, empty when unknown
    mutable std::string lastPath_;    // the last path resolved and its result
    mutable std::filesystem::path lastFull_;
};

}  // namespace vantile
