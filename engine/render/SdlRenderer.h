#pragma once
// SdlRenderer: the engine's Renderer over SDL (a window's renderer, a software one, or the
// engine's own rasteriser drawing into an offscreen image). It maps design space onto the
// output with the show-all policy (the whole design area visible, aspect kept, letterboxed),
// batches consecutive triangles of one texture and blend mode into one SDL_RenderGeometry
// call, clips with a scissor stack, and reads the frame back into a PNG. The backends own one
// each and make it through detail/SdlRendererAccess.h.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Renderer.h"

namespace engine {

namespace detail {
struct SdlRendererState;
struct SdlRendererAccess;
}  // namespace detail

class SdlRenderer : public Renderer {
public:
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The design area to show (points); the output size is read at each frame start.
    void setDesignSize(const Size& design);
    [[nodiscard]] const Size& getDesignSize() const { return design_; }
    // Colour of the bars and of the cleared frame.
    void setClearColor(const Color4B& color) { clear_ = color; }

    void beginFrame() override;
    void endFrame() override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int count,
                       BlendMode blend) override;
    void pushScissor(const Rect& designRect) override;
    void popScissor() override;

    // Output pixels per design point under the current letterbox.
    [[nodiscard]] float getPixelsPerPoint() const;
    // Output pixel (y down) to design point (y up), for mouse input.
    [[nodiscard]] Vec2 toDesign(float px, float py) const;
    // Design point (y up) to output pixel (y down).
    [[nodiscard]] Vec2 toPixel(const Vec2& design) const;

    // Writes what has been drawn so far (the last frame once it ended) to a PNG file.
    bool saveScreenshot(const std::string& path);

    // SDL_RenderGeometry calls and triangles of the last finished frame.
    [[nodiscard]] int getDrawCalls() const { return lastCalls_; }
    [[nodiscard]] int getTriangles() const { return lastTriangles_; }

    // Drawing with the engine's rasteriser (an offscreen image, a window without a graphics
    // card): 2 or more records each frame and draws it at its end on that many threads, each
    // taking horizontal bands, with the very same pixels as one thread; 1 (the default) draws
    // every triangle at once. No effect when drawing through an SDL renderer.
    void setRasterThreads(int threads);
    [[nodiscard]] int getRasterThreads() const;

    // Raster mode: draws again only the rectangles where the frame differs from the last
    // one, keeping the other pixels (detail/RasterBands.h); the pictures are those of whole
    // frames.
    void setPartialRedraw(bool partial);
    // The next frame is drawn whole (the image's pixels were changed from outside).
    void invalidate();
    // Whether the last finished frame looks different from the one before: in raster mode
    // with partial redraws, whether it drew anything; else, through SDL, whether its drawing
    // (every triangle, texture, blend and clip) differed. True when unknown.
    [[nodiscard]] bool lastFrameChanged() const;
    // A rectangle of output pixels (x right, y down).
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // In raster mode, the rectangles the last frame drew, apart from each other: the whole
    // image without partial redraws.
    [[nodiscard]] std::vector<PixelRect> getChangedRects() const;

    // Tells renderers apart for texture uploads.
    [[nodiscard]] unsigned getId() const { return id_; }

private:
    friend struct detail::SdlRendererAccess;
    explicit SdlRenderer(std::unique_ptr<detail::SdlRendererState> state);

    void updateLetterbox();
    void applyClip();
    void outputSize(int& w, int& h) const;
    void countCall(Texture* texture, BlendMode blend);
    void drawRecorded();

    std::unique_ptr<detail::SdlRendererState> state_;  // the SDL objects and the batch
    Texture* lastTexture_ = nullptr;                   // for counting calls in raster mode
    BlendMode lastBlend_ = BlendMode::Alpha;
    bool callOpen_ = false;
    int rasterCalls_ = 0;
    int rasterTriangles_ = 0;
    unsigned id_ = 0;
    bool software_ = false;  // SDL's software renderer (see avoidRectShortcut)
    Size design_{1, 1};      // until the backend sets the director's design size
    Color4B clear_{0, 0, 0, 255};
    std::vector<Rect> scissors_;  // design-space rectangles, already intersected
    int lastCalls_ = 0;
    int lastTriangles_ = 0;
};

}  // namespace engine
