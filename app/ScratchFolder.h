#pragma once

#include <string>

namespace vantile {

// A fresh folder under the system's temporary folder ("<prefix>-XXXXXX"), removed with
// everything in it when this goes; path() is "" when none could be made. The runs that must
// never touch the player's data folder (--replay, --level) write here instead.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace vantile
