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

#include "app/icon/IconArt.h"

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

int icon(const std::string& atlas, const std::string& frame, int side, const std::string& out) {
    std::string error;
    cairo_surface_t* target = vantile::drawIcon(atlas, frame, side, error);
    if (target == nullptr) return fail(error);
    const bool ok = savePng(target, out);
    cairo_surface_destroy(target);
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
