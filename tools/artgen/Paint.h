// Drawing helpers shared by every painter of the art generator: colours, an owned cairo
// image, a deterministic random source and the game's recurring shapes (glossy blobs,
// rounded panels, stars, outlined text). Everything draws in pixels, one pixel per point.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

namespace artgen {

// A colour with straight (not premultiplied) components 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB to a colour.
Rgba hex(uint32_t rgb, double alpha = 1.0);
// Linear blend, t = 0 gives a, t = 1 gives b (alpha blended too).
Rgba mix(Rgba a, Rgba b, double t);
Rgba lighter(Rgba c, double t);  // towards white
Rgba darker(Rgba c, double t);   // towards black
Rgba withAlpha(Rgba c, double alpha);

void setColor(cairo_t* cr, Rgba c);

// An owned ARGB32 cairo image surface (premultiplied, as cairo keeps it).
class Image {
public:
    Image() = default;
    Image(int w, int h);
    explicit Image(cairo_surface_t* adopted);
    ~Image();
    Image(Image&& o) noexcept;
    Image& operator=(Image&& o) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    [[nodiscard]] int width() const { return w_; }
    [[nodiscard]] int height() const { return h_; }
    [[nodiscard]] cairo_surface_t* surface() const { return s_; }
    [[nodiscard]] bool empty() const { return s_ == nullptr; }
    // Pixel rows of the surface (ARGB32 words, premultiplied).
    [[nodiscard]] const uint32_t* row(int y) const;
    // A copy of the rectangle (x, y, w, h).
    [[nodiscard]] Image crop(int x, int y, int w, int h) const;
    // Writes a PNG; false when cairo reports an error.
    bool writePng(const std::string& path) const;

private:
    cairo_surface_t* s_ = nullptr;
    int w_ = 0, h_ = 0;
};

using Painter = std::function<void(cairo_t* cr, double w, double h)>;

// A new w x h transparent image with the painter run on it.
Image paintImage(int w, int h, const Painter& painter);

// splitmix64: the same numbers on every machine and compiler.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    double uniform();                    // [0, 1)
    double range(double lo, double hi);  // [lo, hi)
    int between(int lo, int hi);         // lo..hi inclusive

private:
    uint64_t state_;
};

// Path helpers (they only build the path).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation = 0);
void polygonPath(cairo_t* cr, double cx, double cy, double radius, int sides, double rotation);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void dropPath(cairo_t* cr, double cx, double cy, double size);

// Fills the current path with a vertical gradient from top to bottom colour, keeps the path.
void fillVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom);
// Fills the current path with a radial gradient, keeps the path.
void fillRadial(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer);
// Strokes the current path (keeps it).
void strokeKeep(cairo_t* cr, double width, Rgba c);

// The house style of solid game objects: the current path is filled with a lit radial
// gradient of the base colour, outlined dark, and given a soft top highlight. The path is
// consumed.
void glossyFill(cairo_t* cr, double cx, double cy, double radius, Rgba base, double outline);

// A rounded panel in the UI style: drop shadow, vertical gradient body, light rim,
// inner glossy band. (x, y) is the top-left corner.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgba top, Rgba bottom,
           Rgba rim, double rimWidth);

// Soft additive-looking glow: radial gradient from colour to transparent.
void glow(cairo_t* cr, double cx, double cy, double r, Rgba c);

// Text in the game's display face, centred on (cx, cy), fitted into maxW, with a dark
// outline and a vertical gradient fill. Returns the font size used.
double outlinedText(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                    double maxW, Rgba top, Rgba bottom, Rgba outline, double outlineWidth);

// The display face name used for painted words (found through fontconfig).
void selectDisplayFont(cairo_t* cr);

}  // namespace artgen
