// Sprite frames and atlases in the game's atlas format: a frame is a trimmed image with
// its offset from the centre of the untrimmed image (x right, y up); an atlas packs frames
// into one PNG texture and describes them in an XML property list beside it.
#pragma once

#include <plist/plist.h>

#include <string>
#include <vector>

#include "tools/artgen/Layout.h"
#include "tools/artgen/Paint.h"

namespace artgen {

struct Frame {
    std::string name;
    Image image;      // the trimmed pixels
    int sourceW = 0;  // untrimmed size
    int sourceH = 0;
    double offsetX = 0;  // trimmed centre minus untrimmed centre, pixels, y up
    double offsetY = 0;
};

// The transparent border of an image: the smallest rectangle holding every pixel whose
// alpha is above zero. An empty image gives a 1 x 1 rectangle in its centre.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};
Rect opaqueBounds(const Image& img);
Rect unite(Rect a, Rect b);

// A free-standing frame (a piece, an icon): painted on a w x h canvas, trimmed, its offset
// taken from the canvas centre.
Frame makeFrame(const std::string& name, int w, int h, const Painter& painter);

// A frame cut out of a full-screen mock-up: the element's box (design coordinates, y up)
// is painted, trimmed, and the frame keeps the 1592 x 2816 untrimmed size and its offset
// from the mock-up's centre.
// centred keeps the trimmed rectangle centred on the box (trimming equally on both sides),
// for pictures that code shows on positions of its own.
Frame makeUiFrame(const Element& e, const Painter& painter, bool centred = false);
// Two frames cut with one common rectangle (a button and its pressed twin), so that both
// keep the same position after the screens clear their offsets.
std::pair<Frame, Frame> makeUiTwins(const Element& released, const Element& pressed,
                                    const Painter& paintReleased, const Painter& paintPressed);
// The same for free-standing twins.
std::pair<Frame, Frame> makeTwins(const std::string& a, const std::string& b, int w, int h,
                                  const Painter& pa, const Painter& pb);

// Figures of one written atlas.
struct AtlasStats {
    std::string plistPath;
    int width = 0, height = 0, frames = 0;
    [[nodiscard]] double textureBytes() const { return 4.0 * width * height; }
};

// Packs the frames into one texture (rows by height, 2 px gaps), writes
// <outDir>/<plistPath> and the PNG beside it (same base name). textureName overrides the
// PNG name written into the metadata (used for an alias plist that shares a texture).
// Returns false when the frames do not fit into maxSide x maxSide or a file cannot be
// written.
bool writeAtlas(const std::string& outDir, const std::string& plistPath,
                const std::vector<Frame>& frames, AtlasStats& stats, int maxSide = 4096);

// Writes a property list alias of an atlas written before: same frames, its texture path
// given relative to the alias's folder.
bool writeAtlasAlias(const std::string& outDir, const std::string& aliasPath,
                     const std::string& atlasPath, const std::string& textureRelative);

// Builds the atlas plist for frames placed at the given rectangles.
plist_t atlasPlist(const std::vector<const Frame*>& frames, const std::vector<Rect>& rects,
                   const std::string& textureName, int texW, int texH);

// An integer node (signed values are stored two's complement, as libplist keeps them).
inline plist_t plistInt(int64_t v) {
    return plist_new_uint(static_cast<uint64_t>(v));
}

// Writes a plist as XML; false on failure.
bool writePlistXml(plist_t root, const std::string& path);

// Creates every missing folder of the path's parent.
void ensureParentDir(const std::string& path);

}  // namespace artgen
