/*
 * Turns painted images into trimmed sprite frames and packs them into a PNG texture with a
 * property list that describes it. A painter fills a canvas, the canvas is cut to its visible
 * pixels, and the offset from the canvas centre is kept so the picture can be put back where it
 * stood. UI frames are then re-expressed against the whole design area instead of their own box.
 * The atlas writer tries many packings, draws the smallest one and writes the texture before its
 * plist. An alias can be made only after that, because it is read back from the plist on disk.
 */
#include "tools/artgen/Atlas.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

namespace artgen {

namespace fs = std::filesystem;

// Finds the smallest rectangle holding every pixel whose alpha, the top byte, is not zero. A fully
// transparent image gives one pixel at the middle, so later steps do not get an empty rectangle.
Rect opaqueBounds(const Image& img) {
    int minX = img.width(), minY = img.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < img.height(); ++y) {
        const uint32_t* row = img.row(y);
        for (int x = 0; x < img.width(); ++x) {
            if ((row[x] >> 24) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) return {img.width() / 2, img.height() / 2, 1, 1};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// Smallest rectangle that covers both. It works on the right and bottom edges, then turns them
// back into sizes.
Rect unite(Rect a, Rect b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// Image rows count downwards but offsets count upwards, hence the reversed subtraction for y. On a
// 100 x 100 canvas, the rectangle at (10, 20) of size 30 x 40 has its centre at (25, 40) and gets
// the offset (-25, 10).
Frame cut(const std::string& name, const Image& canvas, Rect r) {
    Frame f;
    f.name = name;
    f.image = canvas.crop(r.x, r.y, r.w, r.h);
    f.sourceW = canvas.width();
    f.sourceH = canvas.height();
    f.offsetX = (r.x + r.w / 2.0) - canvas.width() / 2.0;
    f.offsetY = canvas.height() / 2.0 - (r.y + r.h / 2.0);
    return f;
}

// Re-expresses a frame cut from an element's box as a frame of the full mock-up.
Frame toMockup(Frame f, const Element& e) {
    // The element's position is the centre of its box with y upwards, so the top is y plus half
    // the height. A 100 x 40 box at (300, 500) has its left edge at 250 and its top at 520.
    double boxLeft = e.x - e.w / 2.0, boxTop = e.y + e.h / 2.0;
    // Centre of the trimmed rectangle in design coordinates.
    double cx = boxLeft + f.sourceW / 2.0 + f.offsetX;
    double cy = boxTop - f.sourceH / 2.0 + f.offsetY;
    // Overwrite the source size only now: the centre above is worked out from the size of the
    // element's own canvas.
    f.sourceW = kDesignWidth;
    f.sourceH = kDesignHeight;
    f.offsetX = cx - kDesignWidth / 2.0;
    f.offsetY = cy - kDesignHeight / 2.0;
    return f;
}

}  // namespace

Frame makeFrame(const std::string& name, int w, int h, const Painter& painter) {
    Image canvas = paintImage(w, h, painter);
    return cut(name, canvas, opaqueBounds(canvas));
}

// Cuts both canvases with the union of their bounds, so the two frames have equal size and offset
// and the picture does not jump when one replaces the other, even if one is painted smaller.
std::pair<Frame, Frame> makeTwins(const std::string& a, const std::string& b, int w, int h,
                                  const Painter& pa, const Painter& pb) {
    Image ca = paintImage(w, h, pa), cb = paintImage(w, h, pb);
    Rect r = unite(opaqueBounds(ca), opaqueBounds(cb));
    return {cut(a, ca, r), cut(b, cb, r)};
}

Frame makeUiFrame(const Element& e, const Painter& painter, bool centred) {
    if (!centred)
        return toMockup(makeFrame(e.name, static_cast<int>(e.w), static_cast<int>(e.h), painter),
                        e);
    Image canvas = paintImage(static_cast<int>(e.w), static_cast<int>(e.h), painter);
    Rect r = opaqueBounds(canvas);
    // Trims equal margins from opposite sides, taking the smaller one so nothing visible is lost.
    // With 10 free pixels on the left and 30 on the right of a 100-pixel canvas, both sides lose
    // 10 and the frame is 80 wide. The cut stays centred on the canvas.
    int mx = std::min(r.x, canvas.width() - (r.x + r.w));
    int my = std::min(r.y, canvas.height() - (r.y + r.h));
    Rect sym{mx, my, canvas.width() - 2 * mx, canvas.height() - 2 * my};
    return toMockup(cut(e.name, canvas, sym), e);
}

// Both images are painted at the released element's size and share one cut, but each is placed by
// its own element, so a pressed state may stand elsewhere in the mock-up.
std::pair<Frame, Frame> makeUiTwins(const Element& released, const Element& pressed,
                                    const Painter& paintReleased, const Painter& paintPressed) {
    auto twins = makeTwins(released.name, pressed.name, static_cast<int>(released.w),
                           static_cast<int>(released.h), paintReleased, paintPressed);
    return {toMockup(std::move(twins.first), released), toMockup(std::move(twins.second), pressed)};
}

void ensureParentDir(const std::string& path) {
    fs::path p(path);
    if (p.has_parent_path()) {
        std::error_code ec;
        // An error is not reported here; it shows when the caller fails to open its file.
        fs::create_directories(p.parent_path(), ec);
    }
}

// The caller keeps ownership of the tree; only the XML text is freed here.
bool writePlistXml(plist_t root, const std::string& path) {
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(root, &xml, &len);
    if (!xml) return false;
    ensureParentDir(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(xml, 1, len, f) == len;
    // Closing flushes buffered data and can itself fail, so its result counts. It comes first in
    // the expression so that the file is closed even after a failed write.
    if (f) ok = (std::fclose(f) == 0) && ok;
    std::free(xml);
    return ok;
}

// Frames and rectangles are matched by index, so both must be in the packed order. Each item set
// in a dictionary belongs to it from then on, and the caller frees the whole tree through the
// returned root.
plist_t atlasPlist(const std::vector<const Frame*>& frames, const std::vector<Rect>& rects,
                   const std::string& textureName, int texW, int texH) {
    plist_t root = plist_new_dict();
    plist_t dict = plist_new_dict();
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = *frames[i];
        plist_t fd = plist_new_dict();
        plist_dict_set_item(fd, "x", plist_new_uint(static_cast<uint64_t>(rects[i].x)));
        plist_dict_set_item(fd, "y", plist_new_uint(static_cast<uint64_t>(rects[i].y)));
        plist_dict_set_item(fd, "w", plist_new_uint(static_cast<uint64_t>(rects[i].w)));
        plist_dict_set_item(fd, "h", plist_new_uint(static_cast<uint64_t>(rects[i].h)));
        plist_dict_set_item(fd, "rotated", plist_new_bool(0));
        plist_dict_set_item(fd, "offsetX", plist_new_real(f.offsetX));
        plist_dict_set_item(fd, "offsetY", plist_new_real(f.offsetY));
        plist_dict_set_item(fd, "sourceW", plist_new_uint(static_cast<uint64_t>(f.sourceW)));
        plist_dict_set_item(fd, "sourceH", plist_new_uint(static_cast<uint64_t>(f.sourceH)));
        plist_dict_set_item(dict, f.name.c_str(), fd);
    }
    plist_dict_set_item(root, "frames", dict);
    plist_t meta = plist_new_dict();
    plist_dict_set_item(meta, "texture", plist_new_string(textureName.c_str()));
    plist_dict_set_item(meta, "width", plist_new_uint(static_cast<uint64_t>(texW)));
    plist_dict_set_item(meta, "height", plist_new_uint(static_cast<uint64_t>(texH)));
    plist_dict_set_item(meta, "version", plist_new_uint(1));
    plist_dict_set_item(root, "metadata", meta);
    return root;
}

namespace {

// Empty pixels kept to the right of and below each frame. Sizes inside the packer include them,
// while the rectangles it hands out do not.
constexpr int kGap = 2;

// Skyline packing: each frame goes where its top edge ends lowest (then leftmost) along
// the current skyline of the given width.
bool packSkyline(const std::vector<const Frame*>& sorted, int width, std::vector<Rect>& rects,
                 int& usedH) {
    struct Seg {
        int x, y, w;
    };
    // The segments run from left to right without holes and cover the full width; y is the first
    // free row below what is already placed.
    std::vector<Seg> sky = {{0, 0, width}};
    rects.assign(sorted.size(), {});
    usedH = 0;
    for (size_t n = 0; n < sorted.size(); ++n) {
        int w = sorted[n]->image.width() + kGap, h = sorted[n]->image.height() + kGap;
        if (w - kGap > width) return false;
        int bestY = INT32_MAX, bestX = 0;
        size_t bestI = 0;
        for (size_t i = 0; i < sky.size(); ++i) {
            int x = sky[i].x;
            // The gap may hang over the right edge, the image may not. Segments are in order of x,
            // so the later ones cannot fit either.
            if (x + w - kGap > width) break;
            int y = 0, covered = 0;
            // A frame rests on the deepest segment it spans. At width 100, a 30 x 20 frame leaves
            // depth 22 over the first 32 columns; a 50 x 10 frame would end at 34 there but at 12
            // from x = 32, so it goes to (32, 0).
            for (size_t j = i; j < sky.size() && covered < w; ++j) {
                y = std::max(y, sky[j].y);
                covered += sky[j].w;
            }
            if (y + h < bestY || (y + h == bestY && x < bestX)) {
                bestY = y + h;
                bestX = x;
                bestI = i;
            }
        }
        if (bestY == INT32_MAX) return false;
        int y = bestY - h;
        rects[n] = {bestX, y, w - kGap, h - kGap};
        usedH = std::max(usedH, y + h - kGap);
        // Raise the skyline over [bestX, bestX + w).
        std::vector<Seg> next(sky.begin(), sky.begin() + static_cast<long>(bestI));
        next.push_back({bestX, bestY, std::min(w, width - bestX)});
        int right = bestX + w;
        for (size_t j = bestI; j < sky.size(); ++j) {
            int segRight = sky[j].x + sky[j].w;
            // Segments wholly under the new frame vanish, and one that sticks out keeps only the
            // part to its right.
            if (segRight <= right) continue;
            int x0 = std::max(sky[j].x, right);
            next.push_back({x0, sky[j].y, segRight - x0});
        }
        // Merge neighbours of equal height.
        sky.clear();
        for (const Seg& sg : next) {
            if (sg.w <= 0) continue;
            if (!sky.empty() && sky.back().y == sg.y)
                sky.back().w += sg.w;
            else
                sky.push_back(sg);
        }
    }
    return true;
}

}  // namespace

// Returns false if no tried width fits within maxSide or a file cannot be written. The stats are
// filled only once the texture has been written.
bool writeAtlas(const std::string& outDir, const std::string& plistPath,
                const std::vector<Frame>& frames, AtlasStats& stats, int maxSide) {
    std::vector<const Frame*> sorted;
    for (const Frame& f : frames) sorted.push_back(&f);
    int widest = 1;
    double area = 0;
    for (const Frame* f : sorted) {
        widest = std::max(widest, f->image.width());
        area += double(f->image.width() + kGap) * (f->image.height() + kGap);
    }
    // Several orders (tallest, widest, largest first) and every width: the smallest texture
    // wins. Ties keep the earlier order, so the result does not depend on timing.
    using Less = bool (*)(const Frame*, const Frame*);
    // Equal sizes are ordered by name, so with distinct names the packing does not depend on the
    // order in which the frames arrive.
    const Less orders[] = {
        [](const Frame* x, const Frame* y) {
            if (x->image.height() != y->image.height())
                return x->image.height() > y->image.height();
            return x->name < y->name;
        },
        [](const Frame* x, const Frame* y) {
            if (x->image.width() != y->image.width()) return x->image.width() > y->image.width();
            return x->name < y->name;
        },
        [](const Frame* x, const Frame* y) {
            long ax = long(x->image.width()) * x->image.height(),
                 ay = long(y->image.width()) * y->image.height();
            if (ax != ay) return ax > ay;
            return x->name < y->name;
        },
    };
    std::vector<Rect> best;
    std::vector<const Frame*> bestOrder;
    int bestW = 0, bestH = 0;
    double bestArea = 1e300;
    for (Less order : orders) {
        std::vector<const Frame*> candidate = sorted;
        std::stable_sort(candidate.begin(), candidate.end(), order);
        for (int w = std::max(widest, 64); w <= maxSide; w += 8) {
            // Skips widths at which even a texture of full height has less room than the frames
            // with their gaps. For an area of 500000 and a maxSide of 1024, that is every width
            // below 489.
            if (double(w) * maxSide < area) continue;
            std::vector<Rect> rects;
            int h = 0;
            if (!packSkyline(candidate, w, rects, h) || h > maxSide) continue;
            double a = double(w) * h;
            if (a < bestArea) {
                bestArea = a;
                best = rects;
                bestOrder = candidate;
                bestW = w;
                bestH = h;
            }
        }
    }
    // The rectangles are indexed in the winning order, so drawing and the plist must use that
    // order too.
    if (!bestOrder.empty()) sorted = bestOrder;
    if (best.empty() && !sorted.empty()) {
        std::fprintf(stderr, "ARTGEN: atlas %s does not fit into %d x %d\n", plistPath.c_str(),
                     maxSide, maxSide);
        return false;
    }
    bestW = std::max(bestW, 1);
    // With no frames the packing succeeds at height 0; the texture still needs one row.
    bestH = std::max(bestH, 1);
    Image tex(bestW, bestH);
    cairo_t* cr = cairo_create(tex.surface());
    // Copies pixels with their alpha instead of blending them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (size_t i = 0; i < sorted.size(); ++i) {
        cairo_set_source_surface(cr, sorted[i]->image.surface(), best[i].x, best[i].y);
        // The fill is confined to the frame's own rectangle: with the source operator, painting
        // the whole surface would clear the frames already drawn.
        cairo_rectangle(cr, best[i].x, best[i].y, best[i].w, best[i].h);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    fs::path plist = fs::path(outDir) / plistPath;
    std::string pngName = plist.stem().string() + ".png";
    fs::path png = plist.parent_path() / pngName;
    ensureParentDir(png.string());
    if (!tex.writePng(png.string())) return false;
    plist_t root = atlasPlist(sorted, best, pngName, bestW, bestH);
    bool ok = writePlistXml(root, plist.string());
    plist_free(root);
    stats.plistPath = plistPath;
    stats.width = bestW;
    stats.height = bestH;
    stats.frames = static_cast<int>(sorted.size());
    return ok;
}

// Writes a second plist with the same frames that points to another texture path. The atlas plist
// must already exist, as a missing or unreadable one gives false.
bool writeAtlasAlias(const std::string& outDir, const std::string& aliasPath,
                     const std::string& atlasPath, const std::string& textureRelative) {
    fs::path src = fs::path(outDir) / atlasPath;
    std::ifstream in(src, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    plist_t root = nullptr;
    if (!xml.empty()) plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    if (!root) return false;
    // Still owned by the root, so it is not freed separately.
    plist_t meta = plist_dict_get_item(root, "metadata");
    if (meta) plist_dict_set_item(meta, "texture", plist_new_string(textureRelative.c_str()));
    bool ok = writePlistXml(root, (fs::path(outDir) / aliasPath).string());
    plist_free(root);
    return ok;
}

}  // namespace artgen
