#pragma once
// Internal: the SDL_Renderer side of drawing. Batches textured triangles so that runs of
// the same texture and blend mode become one SDL_RenderGeometry call, maps design space to
// the letterboxed viewport, and reads the frame back for screenshots.

#include <SDL.h>

#include <string>
#include <vector>

namespace engine::detail {

// Where the design area lands inside an output of outW x outH pixels under the show-all
// policy: the whole design area visible, aspect kept, centred, bars on the sides.
struct Letterbox {
    float scale = 1.f;    // output pixels per design point
    float offsetX = 0.f;  // pixels from the output's left edge to the design area's left
    float offsetY = 0.f;  // pixels from the output's top edge to the design area's top
    float designW = 1.f;
    float designH = 1.f;

    static Letterbox showAll(float designW, float designH, int outW, int outH);

    // Design point (y up) to output pixel (y down).
    [[nodiscard]] SDL_FPoint toPixel(float x, float y) const {
        return {offsetX + x * scale, offsetY + (designH - y) * scale};
    }
    // Output pixel (y down) to design point (y up).
    [[nodiscard]] SDL_FPoint toDesign(float px, float py) const {
        return {(px - offsetX) / scale, designH - (py - offsetY) / scale};
    }
};

// Collects triangles and hands them to SDL in as few calls as the order allows.
class GeometryBatch {
public:
    // Adds count vertices (a multiple of 3). A change of texture or blend mode flushes.
    void add(SDL_Renderer* renderer, SDL_Texture* texture, SDL_BlendMode mode,
             const SDL_Vertex* vertices, int count);
    // Sends what is pending.
    void flush(SDL_Renderer* renderer);
    // SDL_RenderGeometry calls made since the last resetStats.
    [[nodiscard]] int drawCalls() const { return drawCalls_; }
    [[nodiscard]] int triangles() const { return triangles_; }
    void resetStats() { drawCalls_ = 0, triangles_ = 0; }

private:
    std::vector<SDL_Vertex> vertices_;
    SDL_Texture* texture_ = nullptr;
    SDL_BlendMode mode_ = SDL_BLENDMODE_BLEND;
    int drawCalls_ = 0;
    int triangles_ = 0;
};

// Reads the renderer's current output into a PNG file. Returns false (and logs one line)
// when the read or the write fails.
bool saveRendererToPng(SDL_Renderer* renderer, const std::string& path);

// Writes an RGBA32 surface to a PNG file as an opaque picture; false (logged) on failure.
bool saveSurfaceToPng(SDL_Surface* surface, const std::string& path);

// The blend mode for additive drawing with straight alpha: dst += src * srcAlpha.
SDL_BlendMode additiveBlendMode();

}  // namespace engine::detail
