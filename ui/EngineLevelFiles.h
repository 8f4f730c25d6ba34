#pragma once

#include <string>

#include "board/LevelFiles.h"

namespace vantile {

// The level files as the game packages them: names resolved through the engine's
// search paths, read whole, and digested with the engine's MD5 (lower-case hex).
class EngineLevelFiles : public LevelFiles {
public:
    [[nodiscard]] bool exists(const std::string& path) override;
    [[nodiscard]] std::string wholeText(const std::string& path) override;
    [[nodiscard]] std::string md5Hex(const std::string& path) override;
};

}  // namespace vantile
