/*
 * Draws a picture cut from a sheet onto a rounded dark blue square, and converts between cairo's
 * pixels and plain RGBA bytes. There are two ways in: drawIcon finds the picture through a
 * property list and loads its PNG, while iconPixels wraps pixels already in memory in a sheet of
 * its own. Both end in drawIconFrom, which does the painting. iconPixels then passes the result
 * through iconRgba, whereas drawIcon hands back the surface, which its caller must destroy.
 */
#include "app/icon/IconArt.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/core/FileUtils.h"

namespace vantile {

namespace {

cairo_surface_t* loadPng(const std::string& path) {
    // Cairo reports a failed load through the status of the surface it returns, not through a null
    // pointer, so the failed surface is released here and turned into nullptr.
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// A missing key gives -1, which drawIcon's rectangle check refuses for a position and a size
// alike.
int number(const engine::ValueMap& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? -1 : it->second.asInt();
}

// Cairo joins each arc to the end of the one before with a straight line, so four corner arcs,
// clockwise from the top right, also give the sides.
void roundedSquare(cairo_t* cr, double side, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, side - radius, radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, side - radius, side - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, radius, side - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, radius, radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace

// w and h must be positive, since the larger one divides; both callers check this first.
cairo_surface_t* drawIconFrom(cairo_surface_t* sheet, int x, int y, int w, int h, int side) {
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(target);
    // The night sky of the map, darker towards the corners.
    roundedSquare(cr, side, side * 0.18);
    cairo_pattern_t* sky = cairo_pattern_create_radial(side * 0.5, side * 0.45, 0, side * 0.5,
                                                       side * 0.5, side * 0.75);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.22, 0.20, 0.55);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.05, 0.05, 0.20);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // The piece, filling four fifths of the square.
    const double fit = side * 0.8 / std::max(w, h);
    // Moving before scaling keeps the offset in icon pixels. With side 64 and a 100 x 50 piece,
    // fit is 0.512, the piece covers 51.2 x 25.6 and the offset is (6.4, 19.2).
    cairo_translate(cr, (side - w * fit) / 2, (side - h * fit) / 2);
    cairo_scale(cr, fit, fit);
    // The shift brings the piece's corner to the origin, and the rectangle below limits the fill
    // to its w x h. The filter belongs to the current source, so it is set after this call.
    cairo_set_source_surface(cr, sheet, -x, -y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_destroy(cr);
    return target;
}

cairo_surface_t* drawIcon(const std::string& atlas, const std::string& frameName, int side,
                          std::string& error) {
    auto fail = [&error](const std::string& reason) -> cairo_surface_t* {
        error = reason;
        return nullptr;
    };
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
    if (x < 0 || y < 0 || w <= 0 || h <= 0) return fail(frameName + ": no rectangle");
    // "items/items.plist" gives "items/"; without a slash, npos + 1 wraps to 0 and the folder is
    // empty.
    const std::string folder = atlas.substr(0, atlas.find_last_of('/') + 1);
    // Without a texture name in the metadata, the frame's own name is taken as the PNG's.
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

    cairo_surface_t* target = drawIconFrom(sheet, x, y, w, h, side);
    cairo_surface_destroy(sheet);
    return target;
}

std::vector<uint8_t> iconRgba(cairo_surface_t* icon) {
    const int side = cairo_image_surface_get_width(icon);
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(icon);
    const unsigned char* data = cairo_image_surface_get_data(icon);
    // The stride is in bytes and may exceed side * 4, so rows are found by it.
    const int stride = cairo_image_surface_get_stride(icon);
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
    for (int y = 0; y < side; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < side; ++x) {
            // Cairo's pixels are native-endian ARGB with the colour multiplied by alpha.
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint8_t* out = &rgba[(static_cast<size_t>(y) * side + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = (p >> (16 - 8 * c)) & 0xFF;
                // Undoes the multiplication, rounding to nearest: v 64 at alpha 128 gives (16320 +
                // 64) / 128 = 128. Alpha 0 would divide by zero, and the cap stops a colour above
                // its alpha from wrapping in the byte.
                out[c] = a == 0
                             ? 0
                             : static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a));
            }
            out[3] = static_cast<uint8_t>(a);
        }
    }
    return rgba;
}

std::vector<uint8_t> iconPixels(const uint8_t* piece, int w, int h, int side) {
    if (piece == nullptr || w <= 0 || h <= 0 || side <= 0) return {};
    // The piece as cairo's premultiplied native-endian ARGB.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(sheet) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(sheet);
        return {};
    }
    unsigned char* pixels = cairo_image_surface_get_data(sheet);
    const int pitch = cairo_image_surface_get_stride(sheet);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + y * pitch);
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = piece + (static_cast<size_t>(y) * w + x) * 4;
            const uint32_t a = p[3];
            // Rounds to nearest: 200 at alpha 128 becomes 25727 / 255 = 100. A full 255 gives
            // exactly the alpha, so no colour exceeds it.
            auto times = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | times(p[0]) << 16 | times(p[1]) << 8 | times(p[2]);
        }
    }
    // Tells cairo that the pixels were changed behind its back, before it draws from them.
    cairo_surface_mark_dirty(sheet);
    cairo_surface_t* icon = drawIconFrom(sheet, 0, 0, w, h, side);
    cairo_surface_destroy(sheet);
    std::vector<uint8_t> rgba = iconRgba(icon);
    cairo_surface_destroy(icon);
    return rgba;
}

}  // namespace vantile
