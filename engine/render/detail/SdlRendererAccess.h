#pragma once
// Internal: the SDL side of SdlRenderer, for the backends. No compatibility promise.

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/SdlRenderer.h"
#include "engine/render/detail/RasterBands.h"
#include "engine/render/detail/SdlDraw.h"

namespace engine::detail {

struct SdlRendererState {
    SDL_Renderer* renderer = nullptr;  // window or software mode
    SDL_Surface* target = nullptr;     // raster mode when set
    SDL_Rect clipPixels{0, 0, 0, 0};
    Letterbox box;
    GeometryBatch batch;
    std::vector<SDL_Vertex> scratch;
    // Raster mode: the frame is recorded, then drawn at its end (in bands on several threads),
    // so that what a later opaque picture hides is not drawn and partial redraws can compare.
    std::unique_ptr<RasterWorkers> workers;
    RasterWorkers inlineWorkers{0};  // one thread
    RasterFrame frame;
    bool framePending = false;  // a recorded frame waits to be drawn
    // Drawing through SDL: a digest of the frame's drawing, against the last frame's.
    uint64_t digest = 0;
    uint64_t lastDigest = 0;
    bool digestChanged = true;
};

struct SdlRendererAccess {
    // Draws through an SDL_Renderer the caller owns (and destroys after the result).
    static std::unique_ptr<SdlRenderer> createForRenderer(SDL_Renderer* renderer);
    // Draws with the engine's own rasteriser straight into an RGBA32 surface the caller owns
    // (the headless backend: much faster than SDL's software renderer).
    static std::unique_ptr<SdlRenderer> createForSurface(SDL_Surface* target);
    [[nodiscard]] static SdlRendererState& state(SdlRenderer& renderer) { return *renderer.state_; }
};

}  // namespace engine::detail
