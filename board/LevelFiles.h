#pragma once

#include <string>

namespace vantile {

// The three file operations the level loader needs, so that board/ depends on
// no engine. DirectoryLevelFiles (tools/levelfiles) reads a folder; the game's
// engine supplies its own implementation over the packaged assets.
class LevelFiles {
public:
    virtual ~LevelFiles() = default;
    // Whether the file at the relative path exists and is a regular file.
    [[nodiscard]] virtual bool exists(const std::string& path) = 0;
    // The whole file as text; empty when it cannot be read.
    [[nodiscard]] virtual std::string wholeText(const std::string& path) = 0;
    // The MD5 digest of the file as 32 lower-case hex digits; empty on failure.
    [[nodiscard]] virtual std::string md5Hex(const std::string& path) = 0;
};

}  // namespace vantile
