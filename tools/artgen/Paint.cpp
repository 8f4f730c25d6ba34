/*
 * Wraps cairo for painting small pictures: colour arithmetic, an image that owns its surface, a
 * repeatable random generator, shape paths and finished effects such as panels, glows and outlined
 * text. paintImage() creates the image, lends a drawing context to the painter callback and
 * returns the result. The path functions only add an outline to the context; a fill or stroke
 * helper then paints it and keeps it, so several can be applied in turn. The larger effects clear
 * the path when they finish. Here y points down, as usual in cairo.
 */
#include "tools/artgen/Paint.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/core/Math.h"

namespace artgen {

// Takes 0xRRGGBB and ignores higher bits; 0xff8000 becomes red 1, green about 0.5, blue 0.
Rgba hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// Blends all four channels; t = 0 gives a and t = 1 gives b. t is not limited, so values outside
// 0..1 overshoot.
Rgba mix(Rgba a, Rgba b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The white target carries the colour's own alpha, so only the brightness changes: a channel of
// 0.2 with t = 0.45 becomes 0.56.
Rgba lighter(Rgba c, double t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
Rgba darker(Rgba c, double t) {
    return mix(c, {0, 0, 0, c.a}, t);
}
Rgba withAlpha(Rgba c, double alpha) {
    return {c.r, c.g, c.b, alpha};
}

void setColor(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// A size below 1 is raised to 1, so the real width and height can differ from those asked for. A
// new surface starts fully transparent.
Image::Image(int w, int h)
    : s_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1))),
      w_(std::max(w, 1)),
      h_(std::max(h, 1)) {
    assert(cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS &&
           "cairo could not allocate the image: check the requested size");
}

// Takes over the caller's reference without adding one; the destructor releases it, so the caller
// must not.
Image::Image(cairo_surface_t* adopted)
    : s_(adopted),
      w_(cairo_image_surface_get_width(adopted)),
      h_(cairo_image_surface_get_height(adopted)) {}

Image::~Image() {
    if (s_) cairo_surface_destroy(s_);
}

Image::Image(Image&& o) noexcept : s_(o.s_), w_(o.w_), h_(o.h_) {
    // Leaves the source without a surface, so that only one of the two images releases it.
    o.s_ = nullptr;
    o.w_ = o.h_ = 0;
}

Image& Image::operator=(Image&& o) noexcept {
    // Without this test, assigning an image to itself would destroy the surface it is about to
    // keep.
    if (this != &o) {
        if (s_) cairo_surface_destroy(s_);
        s_ = o.s_;
        w_ = o.w_;
        h_ = o.h_;
        o.s_ = nullptr;
        o.w_ = o.h_ = 0;
    }
    return *this;
}

// y must be within 0..height - 1; it is not checked. Pixels of an ARGB32 surface are 32-bit values
// with colour already multiplied by alpha. The flush finishes pending drawing before memory is
// read, and the stride is used because rows may be padded.
const uint32_t* Image::row(int y) const {
    cairo_surface_flush(s_);
    const unsigned char* data = cairo_image_surface_get_data(s_);
    int stride = cairo_image_surface_get_stride(s_);
    return reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
}

Image Image::crop(int x, int y, int w, int h) const {
    Image out(w, h);
    cairo_t* cr = cairo_create(out.surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Shifts the source so that its pixel (x, y) lands on (0, 0). Parts of the rectangle outside
    // the source come out transparent.
    cairo_set_source_surface(cr, s_, -x, -y);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

bool Image::writePng(const std::string& path) const {
    return cairo_surface_write_to_png(s_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

Image paintImage(int w, int h, const Painter& painter) {
    Image img(w, h);
    cairo_t* cr = cairo_create(img.surface());
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    // Passes the image's actual size, which is at least 1 x 1 even if less was requested.
    painter(cr, img.width(), img.height());
    cairo_destroy(cr);
    cairo_surface_flush(img.surface());
    return img;
}

// A SplitMix64 step: the state moves on by a constant and the result is a scrambled copy, so equal
// seeds give equal sequences.
uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result is
    // at least 0 and always below 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::range(double lo, double hi) {
    return lo + (hi - lo) * uniform();
}

// Both ends are included: between(3, 6) takes the remainder by 4 and returns 3 to 6. hi must not
// be below lo, since hi = lo - 1 would divide by zero.
int Rng::between(int lo, int hi) {
    return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, so the corner arcs cannot overlap: a 100 x 40
    // box with r = 30 gets 20 and becomes a pill.
    r = std::min({r, w / 2, h / 2});
    // Keeps cairo from drawing a line from an earlier point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -engine::kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, engine::kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, engine::kPi / 2, engine::kPi);
    cairo_arc(cr, x + r, y + r, r, engine::kPi, 3 * engine::kPi / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Subtracting a quarter turn puts the first tip straight up when rotation is 0. Tips and
        // notches alternate, so five points make ten corners, 36 degrees apart.
        double a = rotation - engine::kPi / 2 + i * engine::kPi / points;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, double cx, double cy, double radius, int sides, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        double a = rotation - engine::kPi / 2 + i * 2 * engine::kPi / sides;
        double x = cx + radius * std::cos(a), y = cy + radius * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    // Starts at the bottom tip, runs up the left side to the notch and returns down the right side
    // with mirrored control points.
    cairo_move_to(cr, cx, cy + s * 0.85);
    cairo_curve_to(cr, cx - s * 1.25, cy + s * 0.05, cx - s * 0.95, cy - s * 1.0, cx,
                   cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.95, cy - s * 1.0, cx + s * 1.25, cy + s * 0.05, cx,
                   cy + s * 0.85);
    cairo_close_path(cr);
}

void dropPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - s);
    cairo_curve_to(cr, cx + s * 0.35, cy - s * 0.45, cx + s * 0.8, cy - s * 0.05, cx + s * 0.8,
                   cy + s * 0.3);
    // The half circle starts where the right curve ended and finishes where the left one begins,
    // so the outline has no extra edges. The drop reaches from cy - s to cy + 1.1 s.
    cairo_arc(cr, cx, cy + s * 0.3, s * 0.8, 0, engine::kPi);
    cairo_curve_to(cr, cx - s * 0.8, cy - s * 0.05, cx - s * 0.35, cy - s * 0.45, cx, cy - s);
    cairo_close_path(cr);
}

// Fills the current path and keeps it for a following stroke. Outside y0..y1 the end colours
// continue.
void fillVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// The line is centred on the path, so half its width lies outside the shape. Width, join and cap
// remain set on the context.
void strokeKeep(cairo_t* cr, double width, Rgba c) {
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, c);
    cairo_stroke_preserve(cr);
}

// Needs the shape as the current path and uses it up. cx, cy and radius only place the light, so
// they should roughly match the shape. An outline of 0 or less draws none.
void glossyFill(cairo_t* cr, double cx, double cy, double radius, Rgba base, double outline) {
    cairo_path_t* path = cairo_copy_path(cr);
    // Body: lit from the upper left.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4,
                                                     radius * 0.05, cx, cy, radius * 1.15);
    Rgba hi = lighter(base, 0.45), mid = base, lo = darker(base, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, hi.a);
    cairo_pattern_add_color_stop_rgba(p, 0.55, mid.r, mid.g, mid.b, mid.a);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, lo.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    if (outline > 0) strokeKeep(cr, outline, darker(base, 0.65));
    cairo_new_path(cr);
    // Highlight: the top part of the shape, clipped, faded white.
    cairo_save(cr);
    cairo_append_path(cr, path);
    cairo_clip(cr);
    cairo_new_path(cr);
    // The scale turns a unit circle into an ellipse. Restoring before the fill is possible because
    // cairo keeps the path apart from the saved state; the gradient below then works in normal
    // coordinates.
    cairo_save(cr);
    cairo_translate(cr, cx - radius * 0.18, cy - radius * 0.5);
    cairo_scale(cr, radius * 0.62, radius * 0.34);
    cairo_arc(cr, 0, 0, 1, 0, 2 * engine::kPi);
    cairo_restore(cr);
    cairo_pattern_t* h = cairo_pattern_create_linear(0, cy - radius * 0.85, 0, cy - radius * 0.15);
    cairo_pattern_add_color_stop_rgba(h, 0, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(h, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, h);
    cairo_fill(cr);
    cairo_pattern_destroy(h);
    cairo_restore(cr);
    cairo_path_destroy(path);
}

// The rim is centred on the box edge and the shadow drops 1.2 rim widths, so the caller must leave
// room around the box.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgba top, Rgba bottom,
           Rgba rim, double rimWidth) {
    // Shadow.
    roundedRect(cr, x + rimWidth * 0.3, y + rimWidth * 1.2, w, h, r);
    cairo_set_source_rgba(cr, 0.02, 0.0, 0.12, 0.45);
    cairo_fill(cr);
    // Body.
    roundedRect(cr, x, y, w, h, r);
    fillVertical(cr, y, y + h, top, bottom);
    strokeKeep(cr, rimWidth, rim);
    // The helpers above keep the path; without clearing it, the next rectangle would be added to
    // this one.
    cairo_new_path(cr);
    // Inner light line.
    double in = rimWidth * 0.9;
    roundedRect(cr, x + in, y + in, w - 2 * in, h - 2 * in, std::max(r - in, 2.0));
    strokeKeep(cr, std::max(rimWidth * 0.25, 1.5), withAlpha(lighter(top, 0.6), 0.55));
    cairo_new_path(cr);
    // Gloss band on the upper part.
    cairo_save(cr);
    roundedRect(cr, x + in, y + in, w - 2 * in, h - 2 * in, std::max(r - in, 2.0));
    cairo_clip(cr);
    // The gloss fades out over 45 percent of the height but at most 260: a panel 200 high gets 90,
    // one 600 high gets 260.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + std::min(h * 0.45, 260.0));
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.28);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// The middle stop drops the alpha to 45 percent at about a third of the radius, giving a bright
// core and a soft edge. Call it with no path pending, because the circle would be joined to it.
void glow(cairo_t* cr, double cx, double cy, double r, Rgba c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, c.a * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * engine::kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void selectDisplayFont(cairo_t* cr) {
    cairo_select_font_face(cr, "Comfortaa", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
}

// Centres the text on (cx, cy), shrinks it to fit maxW and returns the size finally used. The
// outline is not counted in the fit and adds outlineWidth on each side.
double outlinedText(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                    double maxW, Rgba top, Rgba bottom, Rgba outline, double outlineWidth) {
    selectDisplayFont(cr);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    if (ext.width > maxW && ext.width > 0) {
        // Scales in proportion: text 800 wide with maxW 600 goes from size 100 to 75. It is then
        // measured again, as the position depends on the new extents.
        size *= maxW / ext.width;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &ext);
    }
    // Centres the visible ink, not the pen position: with width 200, bearing 5 and cx 796 the pen
    // starts at 691 and the ink covers 696..896.
    double x = cx - ext.width / 2 - ext.x_bearing;
    double y = cy - ext.height / 2 - ext.y_bearing;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    cairo_path_t* path = cairo_copy_path(cr);
    // Shadow.
    cairo_save(cr);
    // The copied path is added after the shift, so the shadow is the same lettering moved right
    // and down.
    cairo_translate(cr, outlineWidth * 0.35, outlineWidth * 0.6);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    strokeKeep(cr, outlineWidth * 2.2, withAlpha(darker(outline, 0.4), 0.6));
    cairo_new_path(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    // Drawn at double width before the fill, which then covers the inner half and leaves
    // outlineWidth visible around the letters.
    strokeKeep(cr, outlineWidth * 2, outline);
    fillVertical(cr, y + ext.y_bearing, y + ext.y_bearing + ext.height, top, bottom);
    cairo_new_path(cr);
    // Gloss on the upper half of the letters.
    cairo_save(cr);
    cairo_append_path(cr, path);
    cairo_clip(cr);
    cairo_rectangle(cr, x - 10, y + ext.y_bearing, ext.width + 20, ext.height * 0.45);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_path_destroy(path);
    cairo_new_path(cr);
    return size;
}

}  // namespace artgen
