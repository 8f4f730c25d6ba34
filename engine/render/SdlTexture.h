#pragma once
// SdlTexture: the engine's texture on SDL. It holds the decoded pixels until the first draw
// uploads them to the renderer that draws it; a texture loaded from a file can be uploaded
// again for a new renderer (a window recreated, a second headless backend in a test).
// TextureCache owns the file textures; labels own their text textures. The SDL side lives
// in detail/SdlTextureAccess.h, for the module's own drawing code.
//
// A file texture may keep fewer pixels than its image has (TextureDetail.h): it is decoded,
// resampled and stored at half or a quarter of the size, while getPixelsWide / High still give
// the image's own size, so frame rectangles and sprite sizes do not change.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Renderer.h"
#include "engine/render/TextureDetail.h"

namespace engine {

namespace detail {
struct SdlTextureState;
struct SdlTextureAccess;
}  // namespace detail

class SdlTexture : public Texture {
public:
    // Decodes a PNG or JPG file (full path) and keeps it at that detail. nullptr and one log
    // line when it cannot.
    static SdlTexture* createWithFile(const std::string& fullPath,
                                      TextureDetail detail = TextureDetail::Full);
    // A file texture that reads only the image's size now (from a PNG or JPG header) and
    // decodes the pixels when it is first drawn or read, so images loaded ahead of a screen
    // take no memory until the screen shows them. nullptr when the header cannot be read
    // (not a PNG or JPG, a damaged start): createWithFile then says why. A file whose pixels
    // turn out unreadable logs one line at its first use and draws nothing.
    static SdlTexture* createWithFileOnFirstUse(const std::string& fullPath,
                                                TextureDetail detail = TextureDetail::Full);
    // A texture of width x height pixels copied from straight-alpha RGBA bytes (4 per pixel,
    // rows top-down, no padding). nullptr for an empty size or no pixels.
    static SdlTexture* createWithPixels(int width, int height, const uint8_t* rgba);

    ~SdlTexture() override;

    [[nodiscard]] int getPixelsWide() const override { return width_; }
    [[nodiscard]] int getPixelsHigh() const override { return height_; }

    // Reads one pixel of the decoded image (tests and hit checks), x and y in the image's own
    // pixels (at a lower detail, the stored pixel that covers it); false when the pixels were
    // released after upload and the texture has no file to read again.
    bool readPixel(int x, int y, Color4B& out);

    [[nodiscard]] TextureDetail getDetail() const { return detail_; }
    // Keeps that much of a file texture's resolution from now on: the stored pixels and every
    // upload go, and the file is decoded again at the new detail when the texture is next
    // drawn or read. Generated textures (no file) keep their pixels and stay Full. Call it
    // between frames.
    void setDetail(TextureDetail detail);
    // The size of the stored image, pixels: the image's own size at Full, smaller below.
    [[nodiscard]] int getStoredPixelsWide() const { return storedSide(width_, detail_); }
    [[nodiscard]] int getStoredPixelsHigh() const { return storedSide(height_, detail_); }
    // Whether the pixels are decoded now (not yet, or released after an upload).
    [[nodiscard]] bool hasPixels() const;
    // Bytes the stored image takes (4 per stored pixel) once decoded or uploaded.
    [[nodiscard]] size_t getStoredBytes() const {
        return static_cast<size_t>(getStoredPixelsWide()) *
               static_cast<size_t>(getStoredPixelsHigh()) * 4;
    }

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
    int width_ = 0;     // the image's own size, whatever is stored
    int height_ = 0;
    TextureDetail detail_ = TextureDetail::Full;
};

}  // namespace engine
