#pragma once

#include <string>
#include <vector>

namespace vantile {

// The text of the gallery's level: every kind of item the board shows (coloured pieces
// with bomb and line marks, a magic piece at (4, 4) beside a kind-4 piece at (5, 4),
// blockers with crack stages, the staged kind-55 blocker, bottom tiles, a hidden item, a
// walker, a kind-51 piece with its goal and arrows, two disabled corners).
[[nodiscard]] std::string galleryLevelText();

// Draws the board's three gallery pictures at 450 x 796 pixels with the engine's own
// rasteriser into `dir` (which must exist): "board_rest.png" (the gallery level settled),
// "board_cascade.png" (half a second after a bomb and a line went off: pieces falling,
// new ones coming in) and "board_magic.png" (0.6 s into the magic swap: rays and glows).
// Needs the generated assets on the search path; loads config.plist when no
// configuration is loaded yet. Returns the files written (empty when the offscreen image
// could not be made).
std::vector<std::string> writeBoardGallery(const std::string& dir);

}  // namespace vantile
