#pragma once
// SdlTexture: the engine's texture on SDL. It holds the decoded pixels until the first draw
// uploads them to the renderer that draws it; a texture loaded from a file can be uploaded
// again for a new renderer (a window recreated, a second headless backend in a test).
// TextureCache owns the file textures; labels own their text textures. The SDL side lives
// in detail/SdlTextureAccess.h, for the module's own drawing code.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Renderer.h"

namespace engine {

namespace detail {
struct SdlTextureState;
struct SdlTextureAccess;
}  // namespace detail

class SdlTexture : public Texture {
public:
    // Decodes a PNG or JPG file (full path). nullptr and one log line when it cannot.
    static SdlTexture* createWithFile(const std::string& fullPath);
    // A texture of width x height pixels copied from straight-alpha RGBA bytes (4 per pixel,
    // rows top-down, no padding). nullptr for an empty size or no pixels.
    static SdlTexture* createWithPixels(int width, int height, const uint8_t* rgba);

    ~SdlTexture() override;

    [[nodiscard]] int getPixelsWide() const override { return width_; }
    [[nodiscard]] int getPixelsHigh() const override { return height_; }

    // Reads one pixel of the decoded image (tests and hit checks); false when the pixels
    // were released after upload and the texture has no file to read again.
    bool readPixel(int x, int y, Color4B& out);

    [[nodiscard]] std::string getPath() const override { return path_; }

    // Drops every uploaded copy that belongs to that renderer. A renderer calls this before
    // it is destroyed (SDL frees its textures with it).
    static void forgetRenderer(unsigned rendererId);

private:
    friend struct detail::SdlTextureAccess;
    SdlTexture();
    bool ensurePixels();

    std::unique_ptr<detail::SdlTextureState> state_;  // decoded pixels and the upload
    std::string path_;  // file it came from, empty for generated textures
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
