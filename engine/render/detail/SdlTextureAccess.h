#pragma once
// Internal: the SDL side of SdlTexture, for the rendering module's own code (the renderer,
// labels). No compatibility promise.

#include <SDL.h>

#include <string>

#include "engine/render/SdlTexture.h"
#include "engine/render/detail/SoftRaster.h"

namespace engine::detail {

struct SdlTextureState {
    SDL_Surface* surface = nullptr;  // decoded pixels, released after upload when reloadable
    SDL_Texture* texture = nullptr;  // uploaded copy for rendererId
    unsigned rendererId = 0;
    ~SdlTextureState();
};

struct SdlTextureAccess {
    // Takes ownership of a surface (converted to RGBA32 when it is not); reloadPath (may be
    // empty) is read again when a different renderer needs the texture after the pixels
    // were released. nullptr when the surface is null or cannot be converted.
    static SdlTexture* createWithSurface(SDL_Surface* surface, const std::string& reloadPath = {});
    // Decodes a file into a fresh RGBA32 surface (caller owns) at that detail (resampled from
    // the decoded image), or nullptr. imageW x imageH is the image's own size.
    static SDL_Surface* loadSurface(const std::string& fullPath, TextureDetail detail, int& imageW,
                                    int& imageH);
    // The SDL texture for this renderer, uploaded on first use. rendererId tells renderers
    // apart even when SDL reuses a pointer. nullptr when the pixels are gone for good.
    static SDL_Texture* textureFor(SdlTexture& texture, SDL_Renderer* renderer,
                                   unsigned rendererId);
    // The decoded pixels for the engine's own rasteriser (kept from now on); false when
    // there are none.
    static bool rasterImage(SdlTexture& texture, RasterImage& out);
};

}  // namespace engine::detail
