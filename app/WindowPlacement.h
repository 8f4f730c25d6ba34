#pragma once
// Where the window was when the game last ended: its size and place out of fullscreen, and
// whether it was fullscreen. Kept in a small file of the data folder, apart from the profile
// (a lost or damaged one costs nothing but the place), written atomically.

#include <optional>
#include <string>

namespace vantile {

struct WindowPlacement {
    static constexpr const char* kFileName = "window.plist";
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;

    // The placement in the file, or nothing: a missing file silently, a damaged one (not a
    // property list, a size or place out of range) with one log line.
    [[nodiscard]] static std::optional<WindowPlacement> load(const std::string& path);
    // Writes it (atomically, through the engine's file helpers); false, logged, when it
    // cannot be.
    [[nodiscard]] bool save(const std::string& path) const;
};

}  // namespace vantile
