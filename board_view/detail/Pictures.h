#pragma once
// Helpers the board's views share: picture names and sprites that fall back to an empty
// sprite when the art is missing, so that animations and their reports still run.

#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace vantile::detail {

// A name pattern filled with one or two numbers ("obj_%02d.png").
[[nodiscard]] std::string pictureName(const char* pattern, int a);
[[nodiscard]] std::string pictureName(const char* pattern, int a, int b);

// A frame-name pattern from data (config.plist's explosion "frames") filled with n. The
// pattern is data, never a format string: it may hold "%%" and exactly one integer field
// ("%d", "%i", "%u" with an optional "0" or "-" flag and up to two width digits); any other
// pattern gives false and leaves `out` empty.
[[nodiscard]] bool numberedName(const std::string& pattern, int n, std::string& out);

// A sprite of the named frame, scaled by the content scale; an empty sprite (drawing
// nothing) when the frame cache lacks the name, which it logs once per name.
[[nodiscard]] engine::Sprite* frameSprite(const std::string& frameName);

// The skeleton of an item kind ("items/animations/obj_%02d.json" with its atlas), centred
// on its position, unscaled; null when the files are missing or unusable (the skeleton
// loader logs once per file).
[[nodiscard]] engine::Node* itemSkeleton(int kind);

}  // namespace vantile::detail
