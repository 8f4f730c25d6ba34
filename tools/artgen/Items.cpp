/*
 * Paints the game's pieces, blockers, floor tiles, walkers and overlays as cairo vector shapes.
 * drawItem is the entry for a plain kind number and passes it to the routine of its family; bombs,
 * aliens and line overlays have entries of their own and reuse the colour pieces' shapes or
 * colours. Item sizes are fractions of the size or radius given, with y growing downwards, so the
 * same code serves different resolutions. The context's current path is shared state: strokeKeep,
 * fillRadial and fillVertical leave it in place, so cairo_new_path must follow before the next
 * shape begins. Irregular details use fixed seeds, which makes the pictures repeatable.
 */
#include "tools/artgen/Items.h"

#include <cmath>

#include "engine/core/Math.h"

namespace artgen {

// One source for the piece colours: a change here also reaches the bombs, the aliens, the swirl of
// kind 10, walkers 15 to 17 and the explosion tints in the configuration. Kinds outside 1 to 6 get
// a neutral grey-blue.
Rgba pieceColour(int kind) {
    switch (kind) {
        case 1:
            return hex(0xe8383d);  // red sphere
        case 2:
            return hex(0xffc21a);  // yellow star
        case 3:
            return hex(0x3fcf4a);  // green triangle
        case 4:
            return hex(0x2f8cff);  // blue diamond
        case 5:
            return hex(0xa64dff);  // purple hexagon
        case 6:
            return hex(0xff8a1f);  // orange rounded square
        default:
            return hex(0x9aa4c8);
    }
}

namespace {

// The six shapes, so that pieces differ without colour: circle, star, triangle, diamond,
// hexagon, rounded square.
void pieceShape(cairo_t* cr, int kind, double cx, double cy, double r) {
    // Lays down the path and paints nothing, so the caller decides how to fill it: glossy on a
    // piece, plain white on a bomb.
    switch (kind) {
        case 1:
            // Starts a fresh sub-path; otherwise cairo would join the current point to the start
            // of the arc with a line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, r * 0.86, 0, 2 * engine::kPi);
            break;
        case 2:
            starPath(cr, cx, cy + r * 0.06, r * 1.02, r * 0.52, 5);
            break;
        case 3: {
            // Rounded triangle.
            cairo_new_sub_path(cr);
            double rr = r * 1.0;
            for (int i = 0; i < 3; ++i) {
                // The first corner points straight up, as y grows downwards; the others follow 120
                // degrees apart.
                double a0 = -engine::kPi / 2 + i * 2 * engine::kPi / 3;
                // The shift of 0.12 r balances the triangle: the top ends 0.88 r above the centre
                // and the base 0.72 r below it.
                double x = cx + rr * std::cos(a0), y = cy + r * 0.12 + rr * std::sin(a0);
                // The corner's circle is pulled in by its own radius, so its outermost point stays
                // at rr: for 50, the circle's centre is 40 out and its radius 10. Sixty degrees to
                // either side is where the edges touch the circle, so the lines cairo draws
                // between the arcs join smoothly.
                cairo_arc(cr, x - 0.2 * rr * std::cos(a0), y - 0.2 * rr * std::sin(a0), rr * 0.2,
                          a0 - engine::kPi / 3, a0 + engine::kPi / 3);
            }
            cairo_close_path(cr);
            break;
        }
        case 4:
            polygonPath(cr, cx, cy, r * 1.0, 4, 0);
            break;
        case 5:
            polygonPath(cr, cx, cy, r * 0.92, 6, engine::kPi / 6);
            break;
        case 6:
            roundedRect(cr, cx - r * 0.78, cy - r * 0.78, r * 1.56, r * 1.56, r * 0.32);
            break;
        default:
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, r * 0.85, 0, 2 * engine::kPi);
            break;
    }
}

// The engraved emblem inside each piece repeats its shape language in light.
void pieceEmblem(cairo_t* cr, int kind, double cx, double cy, double r, Rgba c) {
    cairo_save(cr);
    Rgba light = withAlpha(lighter(c, 0.7), 0.55);
    switch (kind) {
        case 1:  // a ring around the sphere, a little planet
            cairo_save(cr);
            cairo_translate(cr, cx, cy + r * 0.05);
            cairo_rotate(cr, -0.35);
            cairo_scale(cr, 1.0, 0.32);
            cairo_arc(cr, 0, 0, r * 0.98, 0, 2 * engine::kPi);
            // The transform is undone before the stroke. The path keeps its flattened shape, but
            // the pen stays round; under the 0.32 scale the ring would be much thinner along its
            // flat sides.
            cairo_restore(cr);
            strokeKeep(cr, r * 0.1, withAlpha(lighter(c, 0.8), 0.8));
            cairo_new_path(cr);
            break;
        case 2:
            starPath(cr, cx, cy + r * 0.08, r * 0.42, r * 0.2, 5);
            break;
        case 3:
            polygonPath(cr, cx, cy + r * 0.2, r * 0.36, 3, 0);
            break;
        case 4:
            polygonPath(cr, cx, cy, r * 0.45, 4, 0);
            break;
        case 5:
            polygonPath(cr, cx, cy, r * 0.42, 6, engine::kPi / 6);
            break;
        case 6:
            roundedRect(cr, cx - r * 0.36, cy - r * 0.36, r * 0.72, r * 0.72, r * 0.14);
            break;
        default:
            break;
    }
    // The ring of kind 1 has been stroked and cleared already. The other emblems have only laid
    // down a path so far and are filled here.
    if (kind != 1) {
        setColor(cr, light);
        cairo_fill(cr);
    }
    // A small sparkle on the upper left.
    starPath(cr, cx - r * 0.42, cy - r * 0.42, r * 0.2, r * 0.05, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws a unit circle under a scale to get an ellipse. cairo_restore brings back the transform but
// not the path, so the ellipse is still there to fill. rx and ry must not be zero, because cairo
// rejects a scale that cannot be inverted, and the path must be empty on entry or the arc would be
// joined to it.
void shadowUnder(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * engine::kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.02, 0, 0.1, 0.35);
    cairo_fill(cr);
}

// Painted from back to front: shadow, body, emblem. The shadow ends at 0.82 r + 0.16 r = 0.98 r
// below the centre, so it stays within the radius.
void drawColourPiece(cairo_t* cr, int kind, double cx, double cy, double r) {
    shadowUnder(cr, cx, cy + r * 0.82, r * 0.7, r * 0.16);
    Rgba c = pieceColour(kind);
    pieceShape(cr, kind, cx, cy, r);
    glossyFill(cr, cx, cy, r, c, r * 0.07);
    pieceEmblem(cr, kind, cx, cy, r, c);
}

void drawMagic(cairo_t* cr, double cx, double cy, double r) {
    glow(cr, cx, cy, r * 1.1, hex(0xffffff, 0.5));
    // A swirl of the six colours.
    for (int i = 0; i < 6; ++i) {
        // Six wedges of 60 degrees; i + 1 runs through the piece kinds 1 to 6.
        double a0 = i * engine::kPi / 3, a1 = a0 + engine::kPi / 3;
        cairo_move_to(cr, cx, cy);
        // With the current point at the centre, the arc first draws a line out to its start, and
        // closing the path brings it back: a pie slice.
        cairo_arc(cr, cx, cy, r * 0.82, a0, a1);
        cairo_close_path(cr);
        setColor(cr, pieceColour(i + 1));
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, r * 0.82, 0, 2 * engine::kPi);
    // The white here is mostly transparent, so the wedges show through and get one common gloss
    // and outline.
    glossyFill(cr, cx, cy, r * 0.82, hex(0xffffff, 0.25), r * 0.06);
    cairo_arc(cr, cx, cy, r * 0.3, 0, 2 * engine::kPi);
    fillRadial(cr, cx, cy, r * 0.3, hex(0xffffff), hex(0xfff2b0, 0.6));
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        // The sparkles sit on the diagonals and reach 0.95 r + 0.16 r = 1.11 r. Called from
        // drawItem with size 100, r is 40 and they end 44.4 from the centre, inside the cell's
        // half of 50.
        double a = i * engine::kPi / 2 + engine::kPi / 4;
        starPath(cr, cx + r * 0.95 * std::cos(a), cy + r * 0.95 * std::sin(a), r * 0.16, r * 0.04,
                 4);
        cairo_set_source_rgba(cr, 1, 1, 0.9, 1);
        cairo_fill(cr);
    }
}

// r is the radius of one eye and spacing the distance from cx to each eye's centre, so the eyes
// stand two spacings apart.
void eyes(cairo_t* cr, double cx, double cy, double r, double spacing, bool happy) {
    for (int s = -1; s <= 1; s += 2) {
        double ex = cx + s * spacing;
        cairo_arc(cr, ex, cy, r, 0, 2 * engine::kPi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The path is kept so that the outline follows the same circle.
        cairo_fill_preserve(cr);
        strokeKeep(cr, r * 0.18, hex(0x1a1030));
        cairo_new_path(cr);
        if (happy) {
            // Angles run clockwise on screen because y grows downwards. From 1.1 to 1.9 pi the arc
            // passes over the top and gives an eye closed in a smile.
            cairo_arc(cr, ex, cy + r * 0.15, r * 0.55, engine::kPi * 1.1, engine::kPi * 1.9);
            strokeKeep(cr, r * 0.3, hex(0x1a1030));
            cairo_new_path(cr);
        } else {
            // The pupil is shifted right and down but remains inside the white: its far edge is
            // about 0.70 r from the eye's centre.
            cairo_arc(cr, ex + r * 0.15, cy + r * 0.1, r * 0.52, 0, 2 * engine::kPi);
            cairo_set_source_rgb(cr, 0.1, 0.06, 0.2);
            cairo_fill(cr);
            cairo_arc(cr, ex + r * 0.3, cy - r * 0.12, r * 0.18, 0, 2 * engine::kPi);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        }
    }
}

// Special pieces: kinds 7, 8, 11, 12, 52 and 100.
void drawSpecial(cairo_t* cr, int kind, double cx, double cy, double r) {
    // The shadow is drawn before the switch, so a kind without a case here would show a shadow and
    // nothing else.
    shadowUnder(cr, cx, cy + r * 0.82, r * 0.7, r * 0.16);
    switch (kind) {
        case 7: {  // meteor rock
            // A fixed seed gives the rock the same outline each time it is painted. Eleven points
            // at equal angles get a radius between 0.72 r and 0.9 r.
            Rng rng(77);
            cairo_new_sub_path(cr);
            for (int i = 0; i < 11; ++i) {
                double a = i * 2 * engine::kPi / 11, rr = r * rng.range(0.72, 0.9);
                // Without a current point cairo treats the first line_to as a move_to, so the loop
                // needs no special first step.
                cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
            }
            cairo_close_path(cr);
            glossyFill(cr, cx, cy, r, hex(0x9a7b63), r * 0.07);
            for (int i = 0; i < 4; ++i) {
                // The craters move outwards and shrink together: distances 0.2, 0.3, 0.4 and 0.5 r
                // with radii 0.16, 0.14, 0.12 and 0.10 r. The last ends at 0.6 r, inside the
                // rock's smallest radius.
                double a = i * 1.7 + 0.4, d = r * (0.2 + 0.1 * i);
                cairo_arc(cr, cx + d * std::cos(a), cy + d * std::sin(a), r * (0.16 - 0.02 * i), 0,
                          2 * engine::kPi);
                fillRadial(cr, cx + d * std::cos(a), cy + d * std::sin(a), r * 0.16,
                           hex(0x4d3a2d, 0.9), hex(0x7a604c, 0.6));
                cairo_new_path(cr);
            }
            break;
        }
        case 8: {  // ice crystal cluster
            // Each row holds the x and y of a crystal's centre, its half width and its height
            // factor, as fractions of r. The tall middle crystal comes first, so the two side ones
            // overlap it.
            const double parts[3][4] = {
                {0, -0.1, 0.36, 0.95}, {-0.38, 0.18, 0.26, 0.7}, {0.38, 0.2, 0.26, 0.66}};
            for (auto& p : parts) {
                double x = cx + p[0] * r, y = cy + p[1] * r, w = p[2] * r, h = p[3] * r;
                cairo_move_to(cr, x, y - h);
                cairo_line_to(cr, x + w, y - h * 0.45);
                cairo_line_to(cr, x + w * 0.8, y + h * 0.55);
                cairo_line_to(cr, x - w * 0.8, y + h * 0.55);
                cairo_line_to(cr, x - w, y - h * 0.45);
                cairo_close_path(cr);
                glossyFill(cr, x, y, w * 1.6, hex(0x7fe8ff), r * 0.05);
            }
            break;
        }
        case 11: {  // satellite dish
            // Mast, foot, bowl and red tip are painted in this order, and later parts cover the
            // joints of earlier ones.
            cairo_rectangle(cr, cx - r * 0.08, cy - r * 0.1, r * 0.16, r * 0.7);
            glossyFill(cr, cx, cy + r * 0.2, r * 0.4, hex(0x8c96b0), r * 0.04);
            cairo_move_to(cr, cx - r * 0.5, cy + r * 0.72);
            cairo_line_to(cr, cx + r * 0.5, cy + r * 0.72);
            cairo_line_to(cr, cx + r * 0.3, cy + r * 0.5);
            cairo_line_to(cr, cx - r * 0.3, cy + r * 0.5);
            cairo_close_path(cr);
            glossyFill(cr, cx, cy + r * 0.6, r * 0.5, hex(0x6b7590), r * 0.04);
            cairo_save(cr);
            cairo_translate(cr, cx, cy - r * 0.22);
            cairo_rotate(cr, -0.5);
            cairo_scale(cr, 1, 0.55);
            // From 0 to pi is the lower half of the circle, closed by a straight rim; the
            // transform above flattens and tilts it into a bowl. It is restored before the fill so
            // that outline and gloss are not squashed as well.
            cairo_arc(cr, 0, 0, r * 0.75, 0, engine::kPi);
            cairo_close_path(cr);
            cairo_restore(cr);
            glossyFill(cr, cx, cy - r * 0.22, r * 0.75, hex(0xe6ecff), r * 0.06);
            cairo_arc(cr, cx + r * 0.22, cy - r * 0.62, r * 0.11, 0, 2 * engine::kPi);
            glossyFill(cr, cx + r * 0.22, cy - r * 0.62, r * 0.11, hex(0xff4f6a), r * 0.03);
            break;
        }
        case 12: {  // alien egg, spotted
            cairo_save(cr);
            cairo_translate(cr, cx, cy + r * 0.05);
            cairo_scale(cr, 0.72, 0.9);
            cairo_arc(cr, 0, 0, r, 0, 2 * engine::kPi);
            cairo_restore(cr);
            glossyFill(cr, cx, cy, r, hex(0xb8f06a), r * 0.07);
            // Each row is a spot's x, y and radius in fractions of r.
            const double spots[4][3] = {
                {-0.25, -0.3, 0.14}, {0.22, -0.05, 0.18}, {-0.15, 0.35, 0.12}, {0.3, 0.45, 0.1}};
            for (auto& s : spots) {
                cairo_arc(cr, cx + s[0] * r, cy + s[1] * r, s[2] * r, 0, 2 * engine::kPi);
                cairo_set_source_rgba(cr, 0.3, 0.55, 0.1, 0.7);
                cairo_fill(cr);
            }
            break;
        }
        case 52: {  // fuel canister
            roundedRect(cr, cx - r * 0.5, cy - r * 0.7, r * 1.0, r * 1.45, r * 0.22);
            glossyFill(cr, cx, cy, r * 0.9, hex(0xe84a4a), r * 0.06);
            // The white band is exactly as wide as the body, and the small orange mark goes on top
            // of it.
            cairo_rectangle(cr, cx - r * 0.5, cy - r * 0.18, r * 1.0, r * 0.36);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
            cairo_fill(cr);
            cairo_move_to(cr, cx - r * 0.12, cy - r * 0.12);
            cairo_line_to(cr, cx + r * 0.12, cy - r * 0.12);
            cairo_line_to(cr, cx - r * 0.02, cy + r * 0.14);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.9, 0.3, 0.1);
            cairo_fill(cr);
            // The cap is painted last. It runs from 0.92 r to 0.66 r above the centre and so
            // overlaps the body, whose top is at 0.7 r.
            roundedRect(cr, cx - r * 0.2, cy - r * 0.92, r * 0.4, r * 0.26, r * 0.06);
            glossyFill(cr, cx, cy - r * 0.8, r * 0.25, hex(0x5c6378), r * 0.04);
            break;
        }
        case 100: {  // mystery box
            roundedRect(cr, cx - r * 0.72, cy - r * 0.72, r * 1.44, r * 1.44, r * 0.2);
            glossyFill(cr, cx, cy, r, hex(0x6a5acd), r * 0.07);
            outlinedText(cr, "?", cx, cy + r * 0.04, r * 1.2, r * 1.2, hex(0xffffff), hex(0xffe27a),
                         hex(0x2a1a60), r * 0.06);
            break;
        }
        default:
            break;
    }
}

// Walkers: kind 13 lays eggs, 14 leaves goo, 15-18 leave pieces of their colour, 19 leaves
// dust; 51 is the capsule carried down to the bottom row.
Rgba walkerColour(int kind) {
    // Walkers 15, 16 and 17 follow piece kinds 1, 6 and 5 and change with them. Kind 18 has a
    // lighter orange of its own that has to be changed here.
    switch (kind) {
        case 13:
            return hex(0x7bd34a);
        case 14:
            return hex(0xc65bd6);
        case 15:
            return pieceColour(1);
        case 16:
            return pieceColour(6);
        case 17:
            return pieceColour(5);
        case 18:
            return hex(0xffb347);
        case 19:
            return hex(0xa08870);
        default:
            return hex(0xdfe6ff);
    }
}

}  // namespace

// Leaves an upright ellipse, 0.82 as wide as it is high, as the current path and paints nothing.
// The cocoon needs it twice, once to fill and once to clip.
void podOutline(cairo_t* cr, double cx, double cy, double half) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 0.82, 1.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, half, 0, 2 * engine::kPi);
    cairo_restore(cr);
}

// Paints the body without shadow or feet; drawWalker adds those around it. The capsule, kind 51,
// has a drawing of its own and returns early, and the other kinds share a round body with extras
// before or after it.
void drawWalkerBody(cairo_t* cr, int kind, double cx, double cy, double size) {
    // The same 0.36 appears in drawWalkerFoot and drawWalker. The three must agree, or the feet
    // and the shadow no longer meet the body.
    double r = size * 0.36;
    Rgba c = walkerColour(kind);
    if (kind == 51) {  // capsule with a porthole and little fins
        // Both fins go into one path and are filled together. The hull comes after them and hides
        // their inner edges.
        cairo_move_to(cr, cx - r * 0.95, cy + r * 0.7);
        cairo_line_to(cr, cx - r * 0.55, cy + r * 0.2);
        cairo_line_to(cr, cx - r * 0.55, cy + r * 0.75);
        cairo_close_path(cr);
        cairo_move_to(cr, cx + r * 0.95, cy + r * 0.7);
        cairo_line_to(cr, cx + r * 0.55, cy + r * 0.2);
        cairo_line_to(cr, cx + r * 0.55, cy + r * 0.75);
        cairo_close_path(cr);
        glossyFill(cr, cx, cy + r * 0.5, r * 0.9, hex(0xe8453c), r * 0.06);
        cairo_move_to(cr, cx, cy - r * 1.05);
        // The hull is two mirrored curves from the nose to the base, so a changed control point
        // needs the same change with the opposite sign in the second curve.
        cairo_curve_to(cr, cx + r * 0.8, cy - r * 0.6, cx + r * 0.7, cy + r * 0.6, cx + r * 0.55,
                       cy + r * 0.85);
        cairo_line_to(cr, cx - r * 0.55, cy + r * 0.85);
        cairo_curve_to(cr, cx - r * 0.7, cy + r * 0.6, cx - r * 0.8, cy - r * 0.6, cx,
                       cy - r * 1.05);
        cairo_close_path(cr);
        glossyFill(cr, cx, cy, r, hex(0xeef2ff), r * 0.07);
        cairo_arc(cr, cx, cy - r * 0.05, r * 0.34, 0, 2 * engine::kPi);
        glossyFill(cr, cx, cy - r * 0.05, r * 0.34, hex(0x3aa0ff), r * 0.07);
        eyes(cr, cx, cy - r * 0.05, r * 0.09, r * 0.12, false);
        return;
    }
    // Round body with a face; kind 19 is knobbly, 14 has a drip, 13 has antennae.
    if (kind == 13) {
        // The antennae are painted before the body. Their roots, 0.7 r above the centre, lie
        // inside the body's outline and are covered by it.
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, cx + s * r * 0.3, cy - r * 0.7);
            cairo_line_to(cr, cx + s * r * 0.55, cy - r * 1.25);
            strokeKeep(cr, r * 0.08, darker(c, 0.5));
            cairo_new_path(cr);
            cairo_arc(cr, cx + s * r * 0.55, cy - r * 1.25, r * 0.14, 0, 2 * engine::kPi);
            glossyFill(cr, cx + s * r * 0.55, cy - r * 1.25, r * 0.14, hex(0xffe14a), r * 0.03);
        }
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, 0.9);
    cairo_arc(cr, 0, 0, r, 0, 2 * engine::kPi);
    cairo_restore(cr);
    glossyFill(cr, cx, cy, r, c, r * 0.08);
    if (kind == 19) {
        for (int i = 0; i < 5; ++i) {
            // Five knobs from -162 to -18 degrees in steps of 36, which is the upper rim, since
            // negative angles point upwards here.
            double a = -engine::kPi * 0.9 + i * engine::kPi * 0.2;
            cairo_arc(cr, cx + r * 0.9 * std::cos(a), cy + r * 0.8 * std::sin(a), r * 0.14, 0,
                      2 * engine::kPi);
            glossyFill(cr, cx, cy, r * 0.3, darker(c, 0.2), r * 0.04);
        }
    }
    if (kind == 14) {
        dropPath(cr, cx + r * 0.55, cy + r * 0.55, r * 0.22);
        glossyFill(cr, cx + r * 0.55, cy + r * 0.55, r * 0.22, lighter(c, 0.2), r * 0.03);
    }
    eyes(cr, cx, cy - r * 0.15, r * 0.22, r * 0.3, false);
    // Angles between 0 and pi lie below the centre, so this arc is a smile.
    cairo_arc(cr, cx, cy + r * 0.28, r * 0.22, 0.15 * engine::kPi, 0.85 * engine::kPi);
    strokeKeep(cr, r * 0.08, hex(0x1a1030));
    cairo_new_path(cr);
}

// cx and cy are the centre of the foot itself, while size is still that of the whole walker. At
// size 100 r is 36, and the foot is an ellipse with half axes of 10.8 and 6.5.
void drawWalkerFoot(cairo_t* cr, int kind, double cx, double cy, double size) {
    double r = size * 0.36;
    Rgba c = kind == 51 ? hex(0x6b7590) : darker(walkerColour(kind), 0.25);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, 0.6);
    cairo_arc(cr, 0, 0, r * 0.3, 0, 2 * engine::kPi);
    cairo_restore(cr);
    glossyFill(cr, cx, cy, r * 0.3, c, r * 0.05);
}

namespace {

void drawWalker(cairo_t* cr, int kind, double cx, double cy, double size) {
    double r = size * 0.36;
    shadowUnder(cr, cx, cy + r * 0.95, r * 0.75, r * 0.15);
    if (kind == 51) {
        // The capsule has a flame glow below it in place of feet.
        glow(cr, cx, cy + r * 1.0, r * 0.5, hex(0xffb13a, 0.8));
    } else {
        // The feet are painted before the body. At 0.45 r to the side the body ends about 0.80 r
        // below the centre and a foot spans 0.67 r to 1.03 r, so the top is hidden and the lower
        // part shows.
        drawWalkerFoot(cr, kind, cx - r * 0.45, cy + r * 0.85, size);
        drawWalkerFoot(cr, kind, cx + r * 0.45, cy + r * 0.85, size);
    }
    drawWalkerBody(cr, kind, cx, cy, size);
}

// Blockers.
void drawBlocker(cairo_t* cr, int kind, int stage, double cx, double cy, double size) {
    // At size 100 this is 47, which leaves 3 free on each side of the cell. The stage changes the
    // picture of kinds 22 to 25 and 55 and has no effect on 21, 26 and 27.
    double h = size * 0.47;  // half side
    switch (kind) {
        case 21: {  // glass dome over the piece: translucent bubble
            cairo_arc(cr, cx, cy, h * 0.98, 0, 2 * engine::kPi);
            // The fill is translucent so that the piece under the dome stays visible. Its centre
            // is moved to the upper left, the side where the highlight arc below is drawn.
            fillRadial(cr, cx - h * 0.3, cy - h * 0.3, h * 1.4, hex(0xdff6ff, 0.25),
                       hex(0x7fc8ff, 0.45));
            strokeKeep(cr, h * 0.06, hex(0xbfeaff, 0.9));
            cairo_new_path(cr);
            cairo_arc(cr, cx - h * 0.2, cy - h * 0.3, h * 0.55, engine::kPi * 1.05,
                      engine::kPi * 1.5);
            strokeKeep(cr, h * 0.12, hex(0xffffff, 0.8));
            cairo_new_path(cr);
            return;
        }
        case 22: {  // ice block
            roundedRect(cr, cx - h, cy - h, 2 * h, 2 * h, h * 0.22);
            fillVertical(cr, cy - h, cy + h, hex(0xe4fbff, 0.88), hex(0x73c6f0, 0.88));
            strokeKeep(cr, h * 0.06, hex(0x3d8fc4));
            cairo_new_path(cr);
            cairo_move_to(cr, cx - h * 0.7, cy - h * 0.1);
            cairo_line_to(cr, cx - h * 0.1, cy - h * 0.7);
            strokeKeep(cr, h * 0.1, hex(0xffffff, 0.8));
            cairo_new_path(cr);
            // Ice, crate and boulder break over three stages, the crystal and the cocoon over
            // five. The kind serves as the seed, so each has its own crack pattern.
            drawCracks(cr, cx, cy, size, stage, 3, 22, hex(0x2b6f9e));
            return;
        }
        case 23: {  // metal crate
            roundedRect(cr, cx - h, cy - h, 2 * h, 2 * h, h * 0.12);
            fillVertical(cr, cy - h, cy + h, hex(0xb8c2d8), hex(0x6c7892));
            strokeKeep(cr, h * 0.07, hex(0x363e52));
            cairo_new_path(cr);
            roundedRect(cr, cx - h * 0.78, cy - h * 0.78, h * 1.56, h * 1.56, h * 0.08);
            strokeKeep(cr, h * 0.06, hex(0x4b556c));
            cairo_new_path(cr);
            // Both diagonals are collected in one path and stroked in one go.
            cairo_move_to(cr, cx - h * 0.78, cy - h * 0.78);
            cairo_line_to(cr, cx + h * 0.78, cy + h * 0.78);
            cairo_move_to(cr, cx + h * 0.78, cy - h * 0.78);
            cairo_line_to(cr, cx - h * 0.78, cy + h * 0.78);
            strokeKeep(cr, h * 0.1, hex(0x58627a));
            cairo_new_path(cr);
            for (int i = 0; i < 4; ++i) {
                // i % 2 chooses left or right and i / 2 top or bottom, which visits the four
                // corners. At 0.86 h the rivets sit between the inner frame at 0.78 h and the
                // edge.
                double x = cx + (i % 2 ? 0.86 : -0.86) * h, y = cy + (i / 2 ? 0.86 : -0.86) * h;
                cairo_arc(cr, x, y, h * 0.07, 0, 2 * engine::kPi);
                cairo_set_source_rgb(cr, 0.85, 0.88, 0.95);
                cairo_fill(cr);
            }
            drawCracks(cr, cx, cy, size, stage, 3, 23, hex(0x20242f));
            return;
        }
        case 24: {  // asteroid boulder
            Rng rng(24);
            cairo_new_sub_path(cr);
            for (int i = 0; i < 13; ++i) {
                // The radius reaches at most 1.05 h, which is 0.4935 of the size, so the boulder
                // stays within its cell.
                double a = i * 2 * engine::kPi / 13, rr = h * rng.range(0.9, 1.05);
                cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
            }
            cairo_close_path(cr);
            glossyFill(cr, cx, cy, h * 1.1, hex(0x8a7f9c), h * 0.07);
            for (int i = 0; i < 5; ++i) {
                // The generator's values are used in the order of these statements. Adding,
                // removing or swapping a draw changes every crater that comes after it.
                double a = i * 1.3 + 0.2, d = h * rng.range(0.2, 0.6);
                double x = cx + d * std::cos(a), y = cy + d * std::sin(a),
                       rr = h * rng.range(0.1, 0.2);
                cairo_arc(cr, x, y, rr, 0, 2 * engine::kPi);
                fillRadial(cr, x + rr * 0.3, y + rr * 0.3, rr, hex(0x5a4f6c), hex(0x7a6f8c));
                cairo_new_path(cr);
            }
            drawCracks(cr, cx, cy, size, stage, 3, 24, hex(0x2d2538));
            return;
        }
        case 25: {  // armoured force-field crystal, five layers
            // The turn by pi / 8 makes the octagon lie with flat sides towards the cell's edges
            // instead of corners.
            polygonPath(cr, cx, cy, h * 1.08, 8, engine::kPi / 8);
            glossyFill(cr, cx, cy, h, hex(0xff5fa8), h * 0.07);
            polygonPath(cr, cx, cy, h * 0.7, 8, engine::kPi / 8);
            fillRadial(cr, cx, cy, h * 0.7, hex(0xffd6ea, 0.9), hex(0xff7fbf, 0.6));
            cairo_new_path(cr);
            // Shield rings: one fewer for every stage.
            for (int i = 0; i < 5 - stage; ++i) {
                polygonPath(cr, cx, cy, h * (0.35 + 0.09 * i), 8, engine::kPi / 8);
                strokeKeep(cr, h * 0.04, hex(0xffffff, 0.7));
                cairo_new_path(cr);
            }
            drawCracks(cr, cx, cy, size, stage, 5, 25, hex(0x7a1045));
            return;
        }
        case 26:    // growing alien vine (eats pieces)
        case 27: {  // growing crystal moss
            bool vine = kind == 26;
            Rgba c = vine ? hex(0x2fbf71) : hex(0x55d8e8);
            // Seeding with the kind gives vine and moss different layouts. The moss also draws one
            // extra number per blob for its rotation.
            Rng rng(kind);
            for (int i = 0; i < 9; ++i) {
                double x = cx + rng.range(-0.7, 0.7) * h, y = cy + rng.range(-0.7, 0.7) * h;
                double rr = h * rng.range(0.32, 0.5);
                if (vine) {
                    cairo_arc(cr, x, y, rr, 0, 2 * engine::kPi);
                } else {
                    polygonPath(cr, x, y, rr, 6, rng.range(0, 1));
                }
                // Mixing in up to a fifth of white varies the tone, which keeps overlapping blobs
                // apart.
                glossyFill(cr, x, y, rr, mix(c, hex(0xffffff), rng.range(0, 0.2)), h * 0.05);
            }
            if (vine) {
                eyes(cr, cx, cy - h * 0.05, h * 0.2, h * 0.28, false);
                cairo_arc(cr, cx, cy + h * 0.3, h * 0.25, 0.1 * engine::kPi, 0.9 * engine::kPi);
                strokeKeep(cr, h * 0.08, hex(0x103a20));
                cairo_new_path(cr);
            }
            return;
        }
        case 55: {  // alien cocoon (also drawn by its skeleton)
            podOutline(cr, cx, cy, h);
            glossyFill(cr, cx, cy, h, hex(0x9b59d0), h * 0.07);
            for (int i = -2; i <= 2; ++i) {
                // The ribs start at multiples of 0.28 h and bulge to 0.4 h in the middle, which
                // follows the pod's roundness; the centre one, with i = 0, is straight.
                cairo_move_to(cr, cx + i * h * 0.28, cy - h * 0.85);
                cairo_curve_to(cr, cx + i * h * 0.4, cy - h * 0.2, cx + i * h * 0.4, cy + h * 0.2,
                               cx + i * h * 0.28, cy + h * 0.85);
                strokeKeep(cr, h * 0.05, hex(0x5f2a8a, 0.8));
                cairo_new_path(cr);
            }
            glow(cr, cx, cy, h * 0.45, hex(0xfff07a, 0.7));
            cairo_save(cr);
            // The pod is narrower than the circle to which drawCracks clips. With this clip set
            // first the two intersect, so the cracks end at the pod's edge.
            podOutline(cr, cx, cy, h);
            cairo_clip(cr);
            // Seed and stage are the same in both calls, so the same cracks are drawn twice: a
            // wide dark line and a thin yellow one on top, which looks like light from inside.
            drawCracks(cr, cx, cy, size, stage, 5, 55, hex(0x24063a), 0.05);
            drawCracks(cr, cx, cy, size, stage, 5, 55, hex(0xfff07a), 0.02);
            cairo_restore(cr);
            return;
        }
        default:
            return;
    }
}

// Floor tiles under the pieces: they fill the cell.
void drawBottom(cairo_t* cr, int kind, int stage, double cx, double cy, double size) {
    // Slightly larger than a blocker's half side: at size 100 a tile spans 96 of the cell.
    double h = size * 0.48;
    switch (kind) {
        case 31: {  // moon dust
            roundedRect(cr, cx - h, cy - h, 2 * h, 2 * h, h * 0.25);
            fillVertical(cr, cy - h, cy + h, hex(0xd9cfb8, 0.95), hex(0xb0a284, 0.95));
            strokeKeep(cr, h * 0.05, hex(0x7d7058));
            cairo_new_path(cr);
            Rng rng(31);
            for (int i = 0; i < 14; ++i) {
                // Specks lie within 0.8 h of the centre on each axis and have a radius of up to
                // 0.09 h, so they stay off the tile's straight edges.
                double x = cx + rng.range(-0.8, 0.8) * h, y = cy + rng.range(-0.8, 0.8) * h;
                cairo_arc(cr, x, y, h * rng.range(0.03, 0.09), 0, 2 * engine::kPi);
                cairo_set_source_rgba(cr, 0.45, 0.38, 0.28, 0.6);
                cairo_fill(cr);
            }
            return;
        }
        case 32: {  // alien goo
            cairo_new_sub_path(cr);
            for (int i = 0; i <= 16; ++i) {
                // The wavy edge comes from a sine and needs no generator: the radius varies
                // between 0.88 h and 1.02 h.
                double a = i * 2 * engine::kPi / 16, rr = h * (0.95 + 0.07 * std::sin(i * 2.3));
                cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
            }
            cairo_close_path(cr);
            fillRadial(cr, cx, cy, h * 1.2, hex(0xe68bf0, 0.9), hex(0x8a2e9c, 0.9));
            strokeKeep(cr, h * 0.05, hex(0x5d1a6a));
            cairo_new_path(cr);
            for (int i = 0; i < 5; ++i) {
                double a = i * 1.25, d = h * 0.55;
                cairo_arc(cr, cx + d * std::cos(a), cy + d * std::sin(a), h * 0.1, 0,
                          2 * engine::kPi);
                cairo_set_source_rgba(cr, 1, 0.85, 1, 0.55);
                cairo_fill(cr);
            }
            return;
        }
        case 34: {  // metal floor plate, dents and cracks with each stage
            roundedRect(cr, cx - h, cy - h, 2 * h, 2 * h, h * 0.12);
            // Stage 1 is plain steel; stages 2 and 3 move 0.3 and 0.6 of the way to brown. The
            // stage has to be at least 1, or the factor becomes negative.
            Rgba top = mix(hex(0xc9d3e6), hex(0x8c6e58), (stage - 1) * 0.3);
            fillVertical(cr, cy - h, cy + h, top, darker(top, 0.35));
            strokeKeep(cr, h * 0.05, hex(0x3a4254));
            cairo_new_path(cr);
            for (int i = 0; i < 4; ++i) {
                double x = cx + (i % 2 ? 0.78 : -0.78) * h, y = cy + (i / 2 ? 0.78 : -0.78) * h;
                cairo_arc(cr, x, y, h * 0.08, 0, 2 * engine::kPi);
                glossyFill(cr, x, y, h * 0.08, hex(0xe0e6f2), h * 0.02);
            }
            drawCracks(cr, cx, cy, size, stage, 3, 34, hex(0x2a2f3b));
            return;
        }
        case 35: {  // lava crust, glowing more as it breaks
            roundedRect(cr, cx - h, cy - h, 2 * h, 2 * h, h * 0.18);
            fillRadial(cr, cx, cy, h * 1.4, hex(0x5a3b30), hex(0x2e1d18));
            strokeKeep(cr, h * 0.05, hex(0x1a0f0c));
            cairo_new_path(cr);
            // The stage is part of the seed, so each stage has its own set of seams and does not
            // extend the previous one.
            Rng rng(35 + stage);
            // Gives 4, 6 and 8 seams for stages 1, 2 and 3.
            int seams = 2 + stage * 2;
            for (int i = 0; i < seams; ++i) {
                double x = cx + rng.range(-0.8, 0.8) * h, y = cy + rng.range(-0.8, 0.8) * h;
                cairo_move_to(cr, x, y);
                for (int j = 0; j < 3; ++j) {
                    x += rng.range(-0.35, 0.35) * h;
                    y += rng.range(-0.35, 0.35) * h;
                    cairo_line_to(cr, x, y);
                }
                // The same path is stroked twice: a broad orange line that widens with the stage,
                // 0.07 h at stage 1 and 0.11 h at stage 3, and then a thin yellow core.
                strokeKeep(cr, h * (0.05 + 0.02 * stage), hex(0xff7b1a, 0.9));
                strokeKeep(cr, h * 0.025, hex(0xffe07a));
                cairo_new_path(cr);
            }
            return;
        }
        default:
            return;
    }
}

// The buried relic: a golden space idol spanning two by two cells.
void drawHidden(cairo_t* cr, double cx, double cy, double size) {
    // size is the side of the whole relic, not of one cell. The arms reach furthest to the sides,
    // to 1.1 r or 0.462 of the size, and only the glow goes beyond them.
    double r = size * 0.42;
    glow(cr, cx, cy, r * 1.3, hex(0xffe27a, 0.45));
    roundedRect(cr, cx - r * 0.7, cy - r * 0.85, r * 1.4, r * 1.7, r * 0.5);
    glossyFill(cr, cx, cy, r, hex(0xf2b630), r * 0.05);
    cairo_arc(cr, cx, cy - r * 0.25, r * 0.35, 0, 2 * engine::kPi);
    glossyFill(cr, cx, cy - r * 0.25, r * 0.35, hex(0x39d3c8), r * 0.03);
    for (int s = -1; s <= 1; s += 2) {
        roundedRect(cr, cx + s * r * 0.95 - r * 0.15, cy - r * 0.1, r * 0.3, r * 0.7, r * 0.12);
        glossyFill(cr, cx + s * r * 0.95, cy + r * 0.25, r * 0.35, hex(0xd99a20), r * 0.04);
    }
    starPath(cr, cx, cy + r * 0.45, r * 0.22, r * 0.1, 5);
    setColor(cr, hex(0xfff6c8));
    cairo_fill(cr);
}

}  // namespace

void drawCracks(cairo_t* cr, double cx, double cy, double size, int stage, int maxStage,
                uint64_t seed, Rgba dark, double width) {
    // Stage 1 is the undamaged item, so callers may pass their stage without checking it.
    if (stage <= 1) return;
    // Cracks stay on the item: clipped to its round outline.
    cairo_save(cr);
    // Clears any path left by the caller, which would otherwise become part of the clip area.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, size * 0.47, 0, 2 * engine::kPi);
    cairo_clip(cr);
    // The seed does not depend on the stage, so the first crack starts in the same direction at
    // each stage. The number of steps does depend on it, so the cracks after the first draw other
    // values and move.
    Rng rng(seed * 31 + 7);
    double h = size * 0.45;
    // For three stages this gives 3 and then 6 cracks, for five stages 2, 4, 6 and 8.
    int cracks = (stage - 1) * (maxStage >= 5 ? 2 : 3);
    // The reach grows from stage to stage up to 0.9: with three stages it is 0.625 at stage 2 and
    // 0.9 at stage 3. The max avoids a division by zero for an item with a single stage.
    double reach = 0.35 + 0.55 * (stage - 1) / std::max(1, maxStage - 1);
    for (int i = 0; i < cracks; ++i) {
        double a = rng.range(0, 2 * engine::kPi);
        // Cracks begin a tenth of h away from the centre and wander outwards, turning by at most
        // 0.6 radians per step.
        double x = cx + std::cos(a) * h * 0.1, y = cy + std::sin(a) * h * 0.1;
        cairo_move_to(cr, x, y);
        int steps = 3 + stage;
        for (int j = 0; j < steps; ++j) {
            a += rng.range(-0.6, 0.6);
            // Step lengths vary and are stretched by 1.6, so a crack can run further than the
            // reach suggests; the clip circle cuts off what would leave the item.
            double len = h * reach / steps * rng.range(0.8, 1.4);
            x += std::cos(a) * len * 1.6;
            y += std::sin(a) * len * 1.6;
            cairo_line_to(cr, x, y);
        }
        strokeKeep(cr, size * width, withAlpha(dark, 0.9));
        cairo_new_path(cr);
    }
    // Chipped corners on the last stages.
    if (stage >= maxStage) {
        for (int i = 0; i < 3; ++i) {
            double a = rng.range(0, 2 * engine::kPi);
            double x = cx + std::cos(a) * h * 0.8, y = cy + std::sin(a) * h * 0.8;
            polygonPath(cr, x, y, h * 0.16, 3, a);
            setColor(cr, withAlpha(dark, 0.55));
            cairo_fill(cr);
        }
    }
    // Removes the clip; without this, whatever the caller paints next would be cut to the circle
    // as well.
    cairo_restore(cr);
}

// Chooses the family for a kind. Pieces and special items receive a radius of 0.4 size, while the
// others take the size and derive their own measure. The stage goes only to blockers and floor
// tiles. An unknown kind paints nothing, so a new one must be added both here and in the switch of
// its family.
void drawItem(cairo_t* cr, int kind, int stage, double cx, double cy, double size) {
    double r = size * 0.4;
    if (kind >= 1 && kind <= 6)
        drawColourPiece(cr, kind, cx, cy, r);
    else if (kind == 10)
        drawMagic(cr, cx, cy, r);
    else if (kind == 7 || kind == 8 || kind == 11 || kind == 12 || kind == 52 || kind == 100)
        drawSpecial(cr, kind, cx, cy, r);
    else if ((kind >= 13 && kind <= 19) || kind == 51)
        drawWalker(cr, kind, cx, cy, size);
    else if ((kind >= 21 && kind <= 27) || kind == 55)
        drawBlocker(cr, kind, stage, cx, cy, size);
    else if (kind == 31 || kind == 32 || kind == 34 || kind == 35)
        drawBottom(cr, kind, stage, cx, cy, size);
    else if (kind == 41)
        drawHidden(cr, cx, cy, size);
}

void drawBombPiece(cairo_t* cr, int kind, double cx, double cy, double size) {
    // Smaller than the 0.4 of a normal piece, which leaves room for the fuse: the spark's star
    // ends 1.35 r above the centre, or 48.6 at size 100.
    double r = size * 0.36;
    Rgba c = pieceColour(kind);
    shadowUnder(cr, cx, cy + r * 1.0, r * 0.75, r * 0.16);
    // Fuse.
    cairo_move_to(cr, cx + r * 0.35, cy - r * 0.72);
    // The fuse is painted first, then the neck, then the ball, so each part hides the lower end of
    // the one before.
    cairo_curve_to(cr, cx + r * 0.6, cy - r * 1.1, cx + r * 0.9, cy - r * 0.9, cx + r * 0.95,
                   cy - r * 1.15);
    strokeKeep(cr, r * 0.1, hex(0x5a4632));
    cairo_new_path(cr);
    glow(cr, cx + r * 0.95, cy - r * 1.15, r * 0.35, hex(0xffd84a, 0.95));
    starPath(cr, cx + r * 0.95, cy - r * 1.15, r * 0.2, r * 0.07, 6);
    cairo_set_source_rgb(cr, 1, 1, 0.85);
    cairo_fill(cr);
    roundedRect(cr, cx + r * 0.15, cy - r * 0.92, r * 0.38, r * 0.3, r * 0.06);
    glossyFill(cr, cx + r * 0.34, cy - r * 0.8, r * 0.2, hex(0x4a5068), r * 0.03);
    cairo_arc(cr, cx, cy + r * 0.05, r * 0.95, 0, 2 * engine::kPi);
    glossyFill(cr, cx, cy, r, c, r * 0.08);
    // The colour's own shape on the bomb, in white, so colour-blind players still see it.
    cairo_save(cr);
    pieceShape(cr, kind, cx, cy + r * 0.08, r * 0.42);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    // The fill keeps the path so that the dark outline follows the same shape.
    cairo_fill_preserve(cr);
    strokeKeep(cr, r * 0.05, darker(c, 0.5));
    cairo_new_path(cr);
    cairo_restore(cr);
}

void drawAlienPiece(cairo_t* cr, int kind, double cx, double cy, double size) {
    double r = size * 0.38;
    Rgba c = pieceColour(kind);
    for (int s = -1; s <= 1; s += 2) {
        // Antennae come before the piece, which then covers their lower ends. At size 100 r is 38
        // and the balls end 46.7 above the centre.
        cairo_move_to(cr, cx + s * r * 0.3, cy - r * 0.55);
        cairo_line_to(cr, cx + s * r * 0.6, cy - r * 1.1);
        strokeKeep(cr, r * 0.08, darker(c, 0.5));
        cairo_new_path(cr);
        cairo_arc(cr, cx + s * r * 0.6, cy - r * 1.1, r * 0.13, 0, 2 * engine::kPi);
        glossyFill(cr, cx + s * r * 0.6, cy - r * 1.1, r * 0.13, hex(0x9dff6a), r * 0.03);
    }
    // The piece is a little smaller and lower than r and cy would give, which makes room for the
    // antennae; the eyes are painted last, over its emblem.
    drawColourPiece(cr, kind, cx, cy + r * 0.1, r * 0.95);
    eyes(cr, cx, cy + r * 0.05, r * 0.17, r * 0.24, false);
}

// Paints a marking to lay over a piece: 'v' is vertical, 'h' horizontal and 'x' both diagonals.
// With another letter just the glow appears.
void drawLineOverlay(cairo_t* cr, char dir, double cx, double cy, double size) {
    double len = size * 0.42, w = size * 0.12;
    auto arrowPair = [&](double angle) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, angle);
        for (int s = -1; s <= 1; s += 2) {
            // Two mirrored arrows leave the middle open. At size 100 each shaft starts 7.2 from
            // the centre and is 10.8 wide, the head begins at 27.6 with a half width of 12, and
            // the tip is at 42.
            cairo_move_to(cr, 0, s * len);
            cairo_line_to(cr, -w, s * (len - w * 1.2));
            cairo_line_to(cr, -w * 0.45, s * (len - w * 1.2));
            cairo_line_to(cr, -w * 0.45, s * w * 0.6);
            cairo_line_to(cr, w * 0.45, s * w * 0.6);
            cairo_line_to(cr, w * 0.45, s * (len - w * 1.2));
            cairo_line_to(cr, w, s * (len - w * 1.2));
            cairo_close_path(cr);
        }
        // The rotation ends before the fill, so the gradient runs from top to bottom of the
        // picture whatever the arrow's direction.
        cairo_restore(cr);
        fillVertical(cr, cy - len, cy + len, hex(0xffffff, 0.95), hex(0xfff0a0, 0.95));
        strokeKeep(cr, size * 0.02, hex(0x5a3a00, 0.85));
        cairo_new_path(cr);
    };
    glow(cr, cx, cy, size * 0.3, hex(0xffffff, 0.35));
    if (dir == 'v') arrowPair(0);
    if (dir == 'h') arrowPair(engine::kPi / 2);
    if (dir == 'x') {
        arrowPair(engine::kPi / 4);
        arrowPair(-engine::kPi / 4);
    }
}

// Measures from the top-left corner rather than a centre. Insets, radii and line widths are fixed
// pixels that do not scale, so w and h must be greater than 24 for the inner outline to exist. The
// outer line, 3 wide on an edge 3 pixels in, covers 1.5 to 4.5 and is not cut by the canvas.
void drawCellBase(cairo_t* cr, double w, double h) {
    roundedRect(cr, 3, 3, w - 6, h - 6, 22);
    fillVertical(cr, 0, h, hex(0x2a2f7a, 0.72), hex(0x1a1d55, 0.78));
    strokeKeep(cr, 3, hex(0x6f7ee8, 0.55));
    cairo_new_path(cr);
    roundedRect(cr, 12, 12, w - 24, h - 24, 16);
    strokeKeep(cr, 2, hex(0x0c0e33, 0.5));
    cairo_new_path(cr);
}

// Also measures from the top-left corner, and scales width and height separately. On a 100 x 100
// canvas the shaft runs from x 34 to 66 starting at y 10, the head spans 10 to 90 at y 48, and the
// tip is at y 92.
void drawArrowDown(cairo_t* cr, double w, double h) {
    double cx = w / 2;
    glow(cr, cx, h * 0.55, w * 0.45, hex(0x6aff9a, 0.45));
    cairo_move_to(cr, cx, h * 0.92);
    cairo_line_to(cr, cx - w * 0.4, h * 0.48);
    cairo_line_to(cr, cx - w * 0.16, h * 0.48);
    cairo_line_to(cr, cx - w * 0.16, h * 0.1);
    cairo_line_to(cr, cx + w * 0.16, h * 0.1);
    cairo_line_to(cr, cx + w * 0.16, h * 0.48);
    cairo_line_to(cr, cx + w * 0.4, h * 0.48);
    cairo_close_path(cr);
    glossyFill(cr, cx, h * 0.5, w * 0.45, hex(0x3fe07a), 4);
}

}  // namespace artgen
