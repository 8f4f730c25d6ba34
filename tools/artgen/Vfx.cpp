/*
 * Draws the effect pictures with cairo, each function painting one picture into a w x h canvas.
 * The animated ones turn the frame number into a progress t that drives size, distance, colour or
 * opacity, so a frame can be drawn without the ones before it. Scattered pieces come from an Rng
 * with a fixed seed: where all frames share the seed, a piece stays on its path, while the ray's
 * seed changes with the frame and makes it jump. No state is kept between calls; main.cpp turns
 * the results into atlas frames and particle textures.
 */
#include "tools/artgen/Vfx.h"

#include <cmath>
#include <cstring>

#include "engine/core/Math.h"

namespace artgen {

void drawLineBeam(cairo_t* cr, double w, double h) {
    // The sprite hangs from its right end (the cell) and grows leftwards: a bright head on
    // the left, a tail fading towards the cell.
    double cy = h / 2;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.15, 1, 0.95, 0.6, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.7, 0.2, 0.2);
    // Three nested bars share one gradient, widest and faintest first: with h = 76 they are 68.4,
    // 37.6 and 15 high, at alpha 0.35, 0.6 and 1.
    for (double f : {1.0, 0.55, 0.22}) {
        roundedRect(cr, 4, cy - h * 0.45 * f, w - 8, h * 0.9 * f, h * 0.45 * f);
        cairo_set_source(cr, p);
        // cairo_fill takes no alpha, so the bar is filled into a group and the group is painted
        // with one. The path set above survives the push.
        cairo_push_group(cr);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, f == 1.0 ? 0.35 : (f > 0.5 ? 0.6 : 1.0));
    }
    cairo_pattern_destroy(p);
    glow(cr, h * 0.5, cy, h * 0.5, hex(0xffffff, 0.9));
}

void drawBombFrame(cairo_t* cr, int frame, int frames, double w, double h) {
    // frames must be at least 2, as the divisor is frames - 1. With 8 frames, frame 4 gives t =
    // 3/7, about 0.43, the first to pass the smoke's 0.4.
    double t = (frame - 1.0) / (frames - 1.0);  // 0..1
    double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2;
    double fade = 1.0 - std::pow(t, 1.5);
    // Fireball.
    glow(cr, cx, cy, R * (0.35 + 0.6 * t), hex(0xffb13a, 0.95 * fade));
    glow(cr, cx, cy, R * (0.2 + 0.35 * t), hex(0xfff2b0, fade));
    // Shock ring.
    cairo_arc(cr, cx, cy, R * (0.25 + 0.7 * t), 0, 2 * engine::kPi);
    strokeKeep(cr, R * 0.1 * (1 - t) + 2, hex(0xffffff, 0.8 * fade));
    cairo_new_path(cr);
    // Sparks flying out.
    Rng rng(8);
    // The seed does not depend on the frame, so a spark keeps its angle and relative reach while t
    // carries it outwards.
    for (int i = 0; i < 14; ++i) {
        double a = rng.range(0, 2 * engine::kPi), d = R * (0.2 + 0.75 * t) * rng.range(0.7, 1.0);
        starPath(cr, cx + d * std::cos(a), cy + d * std::sin(a), R * 0.08 * (1 - t * 0.6),
                 R * 0.025, 4, a);
        setColor(cr, hex(0xfff27a, fade));
        cairo_fill(cr);
    }
    // Smoke in the late frames.
    if (t > 0.4)
        for (int i = 0; i < 6; ++i) {
            double a = i * engine::kPi / 3 + 0.3, d = R * 0.6 * t;
            glow(cr, cx + d * std::cos(a), cy + d * std::sin(a), R * 0.25,
                 hex(0x6a5a7a, 0.5 * fade));
        }
}

void drawMagicRay(cairo_t* cr, int frame, int frames, double w, double h) {
    // A zig-zag bolt from the left end (the magic piece) to the right end (the target).
    Rng rng(100 + frame);
    double cy = h / 2;
    double t = static_cast<double>(frame) / frames;
    // The generator runs on through both passes, so the white core gets a zig-zag of its own
    // inside the coloured band.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, 0, cy);
        int segs = 10;
        for (int i = 1; i <= segs; ++i) {
            double x = w * i / segs;
            // The last point returns to the middle, where the target is. With h = 64 the others
            // stray at most 24.3, leaving room for half of the 14-wide coloured stroke.
            double y = i == segs ? cy : cy + rng.range(-0.38, 0.38) * h;
            cairo_line_to(cr, x, y);
        }
        Rgba c = pass == 0 ? mix(hex(0xff6ad8), hex(0x6ac8ff), t) : hex(0xffffff);
        strokeKeep(cr, pass == 0 ? h * 0.22 : h * 0.08, withAlpha(c, pass == 0 ? 0.6 : 1.0));
        cairo_new_path(cr);
    }
}

void drawMagicGlow(cairo_t* cr, double w, double h) {
    glow(cr, w / 2, h / 2, w / 2, hex(0xffffff, 0.95));
    starPath(cr, w / 2, h / 2, w * 0.48, w * 0.06, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
    (void)h;
}

void drawBurst(cairo_t* cr, const char* style, int frame, int frames, double w, double h) {
    // The max covers a burst of one frame, which would otherwise divide by zero; its t is 0.
    double t = (frame - 1.0) / std::max(1, frames - 1);
    double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2;
    double fade = 1.0 - t * 0.85;
    Rng rng(static_cast<uint64_t>(std::strlen(style)) * 7 + 3);
    if (std::strcmp(style, "pop") == 0) {
        cairo_arc(cr, cx, cy, R * (0.3 + 0.6 * t), 0, 2 * engine::kPi);
        strokeKeep(cr, R * 0.14 * (1 - t) + 3, hex(0xffffff, fade));
        cairo_new_path(cr);
        for (int i = 0; i < 8; ++i) {
            double a = i * engine::kPi / 4 + 0.2, d = R * (0.25 + 0.65 * t);
            cairo_arc(cr, cx + d * std::cos(a), cy + d * std::sin(a), R * 0.09 * (1 - t * 0.7), 0,
                      2 * engine::kPi);
            setColor(cr, hex(0xffffff, fade));
            cairo_fill(cr);
        }
    } else if (std::strcmp(style, "shards") == 0) {
        for (int i = 0; i < 9; ++i) {
            double a = rng.range(0, 2 * engine::kPi), d = R * (0.1 + 0.8 * t) * rng.range(0.6, 1.0);
            polygonPath(cr, cx + d * std::cos(a), cy + d * std::sin(a), R * 0.16 * (1 - 0.5 * t), 3,
                        a + t * 3);
            setColor(cr, hex(0xffffff, fade));
            cairo_fill_preserve(cr);
            strokeKeep(cr, 2, hex(0x8090a0, fade));
            cairo_new_path(cr);
        }
    } else {
        // Any style other than the two above is drawn as dust.
        for (int i = 0; i < 7; ++i) {
            double a = i * 2 * engine::kPi / 7, d = R * (0.15 + 0.55 * t);
            glow(cr, cx + d * std::cos(a), cy + d * std::sin(a), R * (0.2 + 0.15 * t),
                 hex(0xffffff, 0.8 * fade));
        }
    }
}

void drawConfetti(cairo_t* cr, int shape, double w, double h) {
    setColor(cr, hex(0xffffff));
    switch (shape) {
        case 1:
            cairo_rectangle(cr, 2, 2, w - 4, h - 4);
            break;
        case 2:
            cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 2, 0, 2 * engine::kPi);
            break;
        case 3:
            starPath(cr, w / 2, h / 2, std::min(w, h) / 2 - 1, std::min(w, h) / 4.5, 5);
            break;
        // Shape 4, like any number without a case, is a triangle.
        default:
            polygonPath(cr, w / 2, h / 2 + 2, std::min(w, h) / 2 - 1, 3, 0);
            break;
    }
    cairo_fill(cr);
}

void drawSmokePuff(cairo_t* cr, double w, double h) {
    glow(cr, w / 2, h / 2, w / 2, hex(0xffffff, 0.8));
    (void)h;
}

void drawSpark(cairo_t* cr, double w, double h) {
    glow(cr, w / 2, h / 2, w / 2, hex(0xffffff, 0.9));
    starPath(cr, w / 2, h / 2, w * 0.45, w * 0.07, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    (void)h;
}

}  // namespace artgen
