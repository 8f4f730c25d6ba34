// Painters of the board: pieces in six colours that also differ in shape, special pieces,
// walkers, blockers with their crack stages, floor tiles, buried items, power-up overlays
// and goal icons. Each draws one item centred on (cx, cy) at the given cell size.
#pragma once

#include <cairo.h>

#include "tools/artgen/Paint.h"

namespace artgen {

// The colour of a coloured piece kind 1..6 (also used by tints and walkers).
[[nodiscard]] Rgba pieceColour(int kind);

// Draws the item of that kind; stage is the crack stage of multi-layer items (1 = intact).
// size is the cell size the item is designed for (168 on the board).
void drawItem(cairo_t* cr, int kind, int stage, double cx, double cy, double size);

// A coloured piece as a round bomb with a lit fuse.
void drawBombPiece(cairo_t* cr, int kind, double cx, double cy, double size);
// A coloured piece dressed as a little alien (antennae and eyes).
void drawAlienPiece(cairo_t* cr, int kind, double cx, double cy, double size);
// Line power-up overlays: 'v', 'h' or 'x'.
void drawLineOverlay(cairo_t* cr, char dir, double cx, double cy, double size);

// Walker and creature kit: a round body in the colour with eyes, drawn without feet (the
// skeletons animate the feet separately).
void drawWalkerBody(cairo_t* cr, int kind, double cx, double cy, double size);
void drawWalkerFoot(cairo_t* cr, int kind, double cx, double cy, double size);

// The board cell background and the arrow under the bottom row.
void drawCellBase(cairo_t* cr, double w, double h);
void drawArrowDown(cairo_t* cr, double w, double h);

// The outline path of the kind-55 cocoon (half = half its height).
void podOutline(cairo_t* cr, double cx, double cy, double half);

// Cracks over a square item: more and longer with each stage above 1.
void drawCracks(cairo_t* cr, double cx, double cy, double size, int stage, int maxStage,
                uint64_t seed, Rgba dark, double width = 0.028);

}  // namespace artgen
