/*
 * Paints the full-screen pictures and encodes them as JPG with libjpeg. Each painter hands
 * paintImage() a lambda that works from back to front: spaceBase() covers the canvas with an
 * opaque gradient, starfield() and softBlob() add the sky, and planets, hills, items or text go on
 * top. Cairo's y axis points down here, unlike the mock-up coordinates in Layout.h, so h * 0.12 is
 * near the top. Random positions come from fixed or name-based seeds, so an extra draw shifts what
 * the same generator places after it.
 */
#include "tools/artgen/Screens.h"

#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Math.h"
#include "tools/artgen/Atlas.h"
#include "tools/artgen/Items.h"
#include "tools/artgen/Layout.h"
#include "tools/artgen/Ui.h"

namespace artgen {

bool writeJpeg(const Image& img, const std::string& path, int quality) {
    ensureParentDir(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    // The error manager must be in place before this call, since libjpeg reports through it.
    // jpeg_set_defaults() needs the colour space set first and resets the quantisation tables, so
    // jpeg_set_quality() has to follow it.
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(img.width());
    c.image_height = static_cast<JDIMENSION>(img.height());
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(img.width()) * 3);
    for (int y = 0; y < img.height(); ++y) {
        const uint32_t* px = img.row(y);
        for (int x = 0; x < img.width(); ++x) {
            // Premultiplied over black is the colour itself.
            row[x * 3 + 0] = static_cast<unsigned char>((px[x] >> 16) & 0xff);
            row[x * 3 + 1] = static_cast<unsigned char>((px[x] >> 8) & 0xff);
            row[x * 3 + 2] = static_cast<unsigned char>(px[x] & 0xff);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // libjpeg leaves the file open and stdio may still hold unwritten bytes, so a full disk may
    // show up first in the result of this fclose().
    return std::fclose(f) == 0;
}

namespace {

// Stars scattered over the picture; with wrap, every star near an edge is drawn again on
// the other side so the picture tiles vertically.
void starfield(cairo_t* cr, double w, double h, uint64_t seed, int count, bool wrap) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(0.8, 3.2);
        double a = rng.range(0.35, 1.0);
        Rgba c = rng.uniform() < 0.3 ? hex(0xbfe4ff, a)
                                     : (rng.uniform() < 0.3 ? hex(0xfff2b0, a) : hex(0xffffff, a));
        // With h = 2816, a star at y = 2815 with radius 3 reaches past the bottom edge, and its
        // copy at y = -1 paints the rest at the top. Without wrap only dy = 0 is drawn.
        for (double dy : {0.0, h, -h}) {
            if (!wrap && dy != 0) continue;
            if (r > 2.4) glow(cr, x, y + dy, r * 5, withAlpha(c, 0.25));
            cairo_arc(cr, x, y + dy, r, 0, 2 * engine::kPi);
            setColor(cr, c);
            cairo_fill(cr);
        }
    }
}

// Draws a unit circle under a scaled matrix, so the round gradient becomes an ellipse that fades
// to nothing at rx and ry. Both must be non-zero, or cairo cannot invert the matrix. cairo_save()
// does not cover the path, so callers must start with an empty one.
void softBlob(cairo_t* cr, double x, double y, double rx, double ry, Rgba c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * engine::kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void spaceBase(cairo_t* cr, double, double h, Rgba top, Rgba mid, Rgba bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

Image paintMapSpace() {
    return paintImage(kDesignWidth, kDesignHeight, [](cairo_t* cr, double w, double h) {
        // Same colour at the top and the bottom edge: pages stack seamlessly.
        spaceBase(cr, w, h, hex(0x120a3a), hex(0x1c1058), hex(0x120a3a));
        Rng rng(5);
        for (int i = 0; i < 9; ++i) {
            double x = rng.range(0, w), y = rng.range(0, h);
            Rgba c = i % 2 ? hex(0x5a2a9a, 0.35) : hex(0x1a4a9a, 0.3);
            for (double dy : {0.0, h, -h}) softBlob(cr, x, y + dy, rng.range(300, 600), 380, c);
        }
        starfield(cr, w, h, 6, 900, true);
    });
}

Image paintPlanetBackground(const std::string& planet) {
    PlanetPalette pal = planetPalette(planet);
    return paintImage(kDesignWidth, kDesignHeight, [pal, planet](cairo_t* cr, double w, double h) {
        spaceBase(cr, w, h, hex(0x0c0830), mix(hex(0x1c1058), pal.dark, 0.35),
                  mix(hex(0x120a3a), pal.dark, 0.7));
        // The seed depends on the length of the name alone: four letters give 4 * 7 + 1 = 29.
        // Planets with names of equal length share their star positions and differ by palette.
        starfield(cr, w, h, planet.size() * 7 + 1, 600, false);
        // A big planet rising behind the heads-up display.
        double cx = w * 0.78, cy = h * 0.12, r = w * 0.34;
        glow(cr, cx, cy, r * 1.4, withAlpha(pal.light, 0.35));
        cairo_arc(cr, cx, cy, r, 0, 2 * engine::kPi);
        glossyFill(cr, cx, cy, r, pal.base, 0);
        // glossyFill() used up the disc's path, so it is built again as a clip that keeps the
        // blotches and the shadow inside the planet. cairo_restore() must lift the clip before the
        // hills are drawn.
        cairo_save(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * engine::kPi);
        cairo_clip(cr);
        Rng rng(planet.size() * 13 + 3);
        for (int i = 0; i < 10; ++i)
            softBlob(cr, cx + rng.range(-r, r), cy + rng.range(-r, r), rng.range(40, 120),
                     rng.range(20, 60), withAlpha(i % 2 ? pal.dark : pal.light, 0.45));
        // The shadow disc is larger than the planet and its centre is shifted about 0.67 r to the
        // lower right. It therefore reaches only 1.15 r - 0.67 r = 0.48 r towards the upper left
        // and leaves a lit crescent there.
        cairo_arc(cr, cx + r * 0.5, cy + r * 0.45, r * 1.15, 0, 2 * engine::kPi);
        cairo_set_source_rgba(cr, 0.03, 0, 0.12, 0.45);
        cairo_fill(cr);
        cairo_restore(cr);
        // The planet's surface at the bottom: rolling hills in its colours.
        for (int layer = 0; layer < 3; ++layer) {
            double base = h - 330 + layer * 110;
            cairo_move_to(cr, 0, h);
            for (int x = 0; x <= static_cast<int>(w); x += 16) {
                double y = base - 40 * std::sin(x * 0.004 + layer * 1.7) -
                           18 * std::sin(x * 0.013 + layer);
                cairo_line_to(cr, x, y);
            }
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            Rgba c = mix(pal.dark, pal.base, 0.25 + 0.25 * layer);
            // The two sines add up to at most 58, so a gradient starting 60 above the base takes
            // in the highest crest. fillVertical() keeps the path; without cairo_new_path() the
            // next fill would include this hill again.
            fillVertical(cr, base - 60, h, c, darker(c, 0.5));
            cairo_new_path(cr);
        }
        // A soft glow where the board sits, so the pieces read well.
        softBlob(cr, w / 2, h - 1176, w * 0.6, 900, hex(0x6a5bd8, 0.18));
    });
}

// The six items are centred from 0.12 w to 0.12 w + 5 * 0.152 w = 0.88 w, which leaves equal
// margins on both sides. Another item would need a smaller step.
Image paintSplash() {
    return paintImage(kDesignWidth, kDesignHeight, [](cairo_t* cr, double w, double h) {
        spaceBase(cr, w, h, hex(0x0c0830), hex(0x2a1470), hex(0x4a1a7a));
        starfield(cr, w, h, 21, 800, false);
        softBlob(cr, w * 0.3, h * 0.35, 700, 500, hex(0xff4fa8, 0.25));
        softBlob(cr, w * 0.7, h * 0.55, 700, 500, hex(0x3fd0ff, 0.2));
        // A ringed planet below the title and a small moon.
        drawPlanet(cr, "splash", w * 0.5, h * 0.56, 330);
        drawPlanet(cr, "moon", w * 0.18, h * 0.44, 90);
        // The title.
        outlinedText(cr, "VANTILE", w / 2, h * 0.22, 300, w * 0.9, hex(0xfff27a), hex(0xff8a1f),
                     hex(0x2a0c5a), 16);
        // The six pieces in a row under the title.
        for (int i = 0; i < 6; ++i) drawItem(cr, i + 1, 1, w * (0.12 + 0.152 * i), h * 0.33, 200);
    });
}

Image paintCredits() {
    return paintImage(kDesignWidth, kDesignHeight, [](cairo_t* cr, double w, double h) {
        spaceBase(cr, w, h, hex(0x0c0830), hex(0x1c1058), hex(0x120a3a));
        starfield(cr, w, h, 33, 700, false);
        outlinedText(cr, "VANTILE", w / 2, h * 0.18, 240, w * 0.8, hex(0xfff27a), hex(0xff8a1f),
                     hex(0x2a0c5a), 12);
        const char* lines[] = {"A space puzzle",
                               "",
                               "Game, art, sound and music",
                               "made by the vantile team",
                               "",
                               "Fonts: Comfortaa (SIL OFL 1.1)",
                               "and Open Sans (Apache 2.0)",
                               "",
                               "Thank you for playing!"};
        double y = h * 0.34;
        for (const char* line : lines) {
            // An empty string draws nothing but y still moves on by 120, which makes the gap
            // between paragraphs.
            if (*line)
                outlinedText(cr, line, w / 2, y, 78, w * 0.86, hex(0xffffff), hex(0xbfe4ff),
                             hex(0x1a0c4a), 5);
            y += 120;
        }
    });
}

}  // namespace artgen
