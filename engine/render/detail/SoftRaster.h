#pragma once
// Internal: the headless backend's own triangle rasteriser. SDL's software renderer spends
// most of its time in per-call set-up and scaled blending; this draws affine-textured
// triangles straight into an RGBA32 surface with nearest sampling, one colour per triangle
// (its first vertex's: every engine node colours a shape uniformly), straight-alpha,
// additive, premultiplied or opaque blending, and a clip rectangle. Pixel centres decide
// coverage with the same edge arithmetic on both sides of a shared edge, so the two
// triangles of a quad neither overlap nor leave a gap.

#include <SDL.h>

namespace engine::detail {

struct RasterTarget {
    uint8_t* pixels = nullptr;  // RGBA32 rows
    int pitch = 0;
    int width = 0;
    int height = 0;
    SDL_Rect clip{0, 0, 0, 0};  // pixels outside are never touched
};

struct RasterImage {
    const uint8_t* pixels = nullptr;  // RGBA32 rows, straight alpha
    int pitch = 0;
    int width = 0;
    int height = 0;
};

enum class RasterBlend { Alpha, Additive, Premultiplied, Opaque };

// Draws one triangle (positions in target pixels, texture coordinates 0..1). image may be
// null for a solid colour.
void rasterTriangle(RasterTarget& target, const RasterImage* image, const SDL_Vertex* v,
                    RasterBlend blend);

// Draws count / 3 triangles. Two triangles in a row of one solid colour that make an
// axis-aligned rectangle (a panel, a popup's dimming, a bar) are filled as one rectangle by
// pixman, with the pixels the two triangles would cover; the rest go to rasterTriangle.
void rasterTriangles(RasterTarget& target, const RasterImage* image, const SDL_Vertex* v, int count,
                     RasterBlend blend);

// Fills the rectangle (clipped to the target) with one pixel value of the target's format.
void rasterClear(RasterTarget& target, const SDL_Rect& rect, uint32_t pixel);

// Whether pixman fills rectangles (on by default); off draws them as triangles, the
// rasteriser as it was, for comparing pictures.
void setRasterUsesPixman(bool use);
[[nodiscard]] bool rasterUsesPixman();

}  // namespace engine::detail
