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
    // Raster mode on several threads: the frame is recorded, then drawn in bands.
    std::unique_ptr<RasterWorkers> workers;
    RasterFrame frame;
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
