// vantile-icon: the desktop icon, cut from the generated art, and small copies of pictures.
//
//   vantile-icon ATLAS.plist FRAME SIZE OUT.png
//       the atlas frame (a board piece) centred on a rounded square of the night sky, SIZE
//       pixels on a side
//   vantile-icon --scale IN.png WIDTH HEIGHT OUT.png
//       the picture scaled to WIDTH x HEIGHT (a smooth filter; for the screenshots of docs/)
//
// Exit status 0, or 1 with one line on standard error.
#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/FileUtils.h"

namespace {

// Bounds the memory a target may take: at 4 bytes per ARGB32 pixel, 4096 x 4096 is 64 MiB. The
// messages in main() spell the number out as text, so change them along with it.
constexpr int kMaxSide = 4096;

// Gives back the exit status 1, so that a caller can report and leave in one return statement.
int fail(const std::string& reason) {
    std::fprintf(stderr, "vantile-icon: %s\n", reason.c_str());
    return 1;
}

// The whole text must be a number: "64px", " 64" and "" fail, and so does 4097 by its range. On
// that last failure out already holds 4097, so use it only after a true result.
bool parseSide(const char* text, int& out) {
    const std::string s(text);
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size() && out >= 1 && out <= kMaxSide;
}

// Cairo reports a failed read through the status of the surface, not with a null pointer; here
// that becomes nullptr. The caller owns a surface it gets and must destroy it.
cairo_surface_t* loadPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

bool savePng(cairo_surface_t* surface, const std::string& path) {
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

int scale(const std::string& in, int width, int height, const std::string& out) {
    cairo_surface_t* source = loadPng(in);
    if (source == nullptr) return fail(in + ": not a readable PNG");
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(target);
    // From here on one unit is one source pixel: 800 wide to 200 gives a factor of 0.25. The two
    // factors are independent, so the proportions may change. The scale must come before the
    // source is set, as cairo fixes a source to the coordinates in force at that moment.
    cairo_scale(cr, double(width) / cairo_image_surface_get_width(source),
                double(height) / cairo_image_surface_get_height(source));
    cairo_set_source_surface(cr, source, 0, 0);
    // The filter belongs to the pattern that the line before has just made, so it cannot be set
    // earlier.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_destroy(cr);
    const bool ok = savePng(target, out);
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
    return ok ? 0 : fail("cannot write " + out);
}

// A missing key gives -1, which the rectangle check in icon() refuses.
int number(const engine::ValueMap& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? -1 : it->second.asInt();
}

// Only builds the path; the caller fills it. With y growing downwards the arcs run clockwise from
// the top right corner, and cairo_arc() joins each to the one before with a straight edge.
void roundedSquare(cairo_t* cr, double side, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, side - radius, radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, side - radius, side - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, radius, side - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, radius, radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

int icon(const std::string& atlas, const std::string& frameName, int side, const std::string& out) {
    engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(atlas);
    auto frames = root.find("frames");
    if (frames == root.end() || frames->second.getType() != engine::Value::Type::Map)
        return fail(atlas + ": no frames");
    const engine::ValueMap& all = frames->second.asValueMap();
    auto frame = all.find(frameName);
    if (frame == all.end() || frame->second.getType() != engine::Value::Type::Map)
        return fail(atlas + ": no frame " + frameName);
    const engine::ValueMap& f = frame->second.asValueMap();
    const int x = number(f, "x"), y = number(f, "y"), w = number(f, "w"), h = number(f, "h");
    // An x or y of 0 is a valid corner, but w and h must be positive because the fit below divides
    // by the larger one.
    if (x < 0 || y < 0 || w <= 0 || h <= 0) return fail(frameName + ": no rectangle");
    // Keeps the last slash: "art/a.plist" gives "art/". Without a slash, npos + 1 wraps to 0 and
    // the folder is empty, so the texture is sought in the current directory.
    const std::string folder = atlas.substr(0, atlas.find_last_of('/') + 1);
    // Stands when the metadata names no texture: the frame name is then taken as the picture's
    // file name.
    std::string texture = frameName;
    if (auto meta = root.find("metadata");
        meta != root.end() && meta->second.getType() == engine::Value::Type::Map) {
        auto t = meta->second.asValueMap().find("texture");
        if (t != meta->second.asValueMap().end()) texture = t->second.asString();
    }
    cairo_surface_t* sheet = loadPng(folder + texture);
    if (sheet == nullptr) return fail(folder + texture + ": not a readable PNG");
    if (x + w > cairo_image_surface_get_width(sheet) ||
        y + h > cairo_image_surface_get_height(sheet)) {
        cairo_surface_destroy(sheet);
        return fail(frameName + ": outside its sheet");
    }

    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(target);
    // The night sky of the map, darker towards the corners.
    roundedSquare(cr, side, side * 0.18);
    // The corners of the full square lie about 0.71 of a side from the centre, within the outer
    // radius of 0.75, so the gradient spans the whole shape.
    cairo_pattern_t* sky = cairo_pattern_create_radial(side * 0.5, side * 0.45, 0, side * 0.5,
                                                       side * 0.5, side * 0.75);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.22, 0.20, 0.55);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.05, 0.05, 0.20);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    // The context holds its own reference to the pattern until another source is set.
    cairo_pattern_destroy(sky);
    // The piece, filling four fifths of the square.
    const double fit = side * 0.8 / std::max(w, h);
    // For a side of 100 and a 40 x 20 frame, fit is 2, the piece is 80 x 40 and the margins are 10
    // and 30. Moving before scaling keeps these margins in target pixels.
    cairo_translate(cr, (side - w * fit) / 2, (side - h * fit) / 2);
    cairo_scale(cr, fit, fit);
    // Shifts the sheet so that the frame's top left corner falls on the origin.
    cairo_set_source_surface(cr, sheet, -x, -y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    // Filling just this rectangle, instead of painting, keeps the neighbouring frames of the sheet
    // out of the icon.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_destroy(cr);
    const bool ok = savePng(target, out);
    cairo_surface_destroy(target);
    cairo_surface_destroy(sheet);
    return ok ? 0 : fail("cannot write " + out);
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0;
    if (argc == 6 && std::string(argv[1]) == "--scale") {
        if (!parseSide(argv[3], width) || !parseSide(argv[4], height))
            return fail("bad size (1 to 4096 each)");
        return scale(argv[2], width, height, argv[5]);
    }
    if (argc == 5) {
        if (!parseSide(argv[3], width)) return fail("bad size (1 to 4096)");
        return icon(argv[1], argv[2], width, argv[4]);
    }
    return fail(
        "usage: vantile-icon ATLAS.plist FRAME SIZE OUT.png | vantile-icon --scale IN.png WIDTH "
        "HEIGHT OUT.png");
}
