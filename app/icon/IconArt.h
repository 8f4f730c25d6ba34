#pragma once
// The game's icon: a board piece of the generated art centred on a rounded square of the
// night sky. vantile-icon writes it at the desktop's sizes; the window shows it too.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantile {

// The atlas frame the icon shows: the ringed red planet piece.
inline constexpr const char* kIconAtlas = "items/items.plist";
inline constexpr const char* kIconFrame = "obj_01.png";

// The icon, side x side pixels, from the frame of the atlas (a property list beside its
// sheet); nullptr with the reason in error when the atlas or the frame cannot be read.
[[nodiscard]] cairo_surface_t* drawIcon(const std::string& atlas, const std::string& frame,
                                        int side, std::string& error);
// The icon around the piece at (x, y, w, h) of the sheet (cairo's ARGB32).
[[nodiscard]] cairo_surface_t* drawIconFrom(cairo_surface_t* sheet, int x, int y, int w, int h,
                                            int side);
// A square cairo picture as straight-alpha RGBA rows.
[[nodiscard]] std::vector<uint8_t> iconRgba(cairo_surface_t* icon);
// The icon around a piece given as w x h straight-alpha RGBA pixels (the game's own, already
// in memory), as straight-alpha RGBA rows; empty when it cannot be drawn.
[[nodiscard]] std::vector<uint8_t> iconPixels(const uint8_t* piece, int w, int h, int side);

}  // namespace vantile
