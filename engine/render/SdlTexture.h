#pragma once
// SdlTexture: the engine's texture on SDL. It holds the decoded pixels until the first draw
// uploads them to the renderer that draws it; a texture loaded from a file can be uploaded
// again for a new renderer (a window recreated, a second headless backend in a test).
// TextureCache owns the file textures; labels own their text textures.

#include <SDL.h>

#include <string>

#include "engine/core/Renderer.h"
#include "engine/render/detail/SoftRaster.h"

namespace engine {

class SdlTexture : public Texture {
public:
    // Takes ownership of an RGBA32 surface; reloadPath (may be empty) is read again when a
    // different renderer needs the texture after the pixels were released.
    static SdlTexture* createWithSurface(SDL_Surface* surface, const std::string& reloadPath = {});
    // Decodes a PNG or JPG file (full path). nullptr and one log line when it cannot.
    static SdlTexture* createWithFile(const std::string& fullPath);

    ~SdlTexture() override;

    [[nodiscard]] int getPixelsWide() const override { return width_; }
    [[nodiscard]] int getPixelsHigh() const override { return height_; }

    // The SDL texture for this renderer, uploaded on first use. rendererId tells renderers
    // apart even when SDL reuses a pointer. nullptr when the pixels are gone for good.
    SDL_Texture* textureFor(SDL_Renderer* renderer, unsigned rendererId);

    // The decoded pixels for the engine's own rasteriser (kept from now on); false when
    // there are none.
    bool rasterImage(detail::RasterImage& out);

    // Reads one pixel of the decoded image (tests and hit checks); false when the pixels
    // were released after upload and the texture has no file to read again.
    bool readPixel(int x, int y, SDL_Color& out);

    [[nodiscard]] std::string getPath() const override { return path_; }

    // Decodes a file into a fresh RGBA32 surface (caller owns), or nullptr.
    static SDL_Surface* loadSurface(const std::string& fullPath);

    // Drops every uploaded copy that belongs to that renderer. A renderer calls this before
    // it is destroyed (SDL frees its textures with it).
    static void forgetRenderer(unsigned rendererId);

private:
    SdlTexture() = default;
    bool ensurePixels();

    SDL_Surface* surface_ = nullptr;  // decoded pixels, released after upload when reloadable
    SDL_Texture* texture_ = nullptr;  // uploaded copy for rendererId_
    unsigned rendererId_ = 0;
    std::string path_;  // file it came from, empty for generated textures
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
