#pragma once
// SdlRenderer: the engine's Renderer over an SDL_Renderer (a window's or a software one).
// It maps design space onto the output with the show-all policy (the whole design area
// visible, aspect kept, letterboxed), batches consecutive triangles of one texture and blend
// mode into one SDL_RenderGeometry call, clips with a scissor stack, and reads the frame
// back into a PNG. The backends own one each.

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Renderer.h"
#include "engine/render/detail/SdlDraw.h"

namespace engine {

class SdlRenderer : public Renderer {
public:
    // Wraps a renderer the caller owns (and destroys after this object).
    explicit SdlRenderer(SDL_Renderer* renderer);
    // Draws with the engine's own rasteriser straight into an RGBA32 surface the caller
    // owns (the headless backend: much faster than SDL's software renderer).
    explicit SdlRenderer(SDL_Surface* target);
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
    [[nodiscard]] float getPixelsPerPoint() const { return box_.scale; }
    [[nodiscard]] const detail::Letterbox& getLetterbox() const { return box_; }
    // Output pixel (y down) to design point (y up), for mouse input.
    [[nodiscard]] Vec2 toDesign(float px, float py) const;

    // Writes what has been drawn so far (the last frame once it ended) to a PNG file.
    bool saveScreenshot(const std::string& path);

    // SDL_RenderGeometry calls and triangles of the last finished frame.
    [[nodiscard]] int getDrawCalls() const { return lastCalls_; }
    [[nodiscard]] int getTriangles() const { return lastTriangles_; }

    [[nodiscard]] SDL_Renderer* getSdlRenderer() const { return renderer_; }
    [[nodiscard]] SDL_Surface* getTargetSurface() const { return target_; }
    [[nodiscard]] unsigned getId() const { return id_; }

private:
    void updateLetterbox();
    void applyClip();
    static void avoidRectShortcut(SDL_Vertex* vertices, int count);

    void outputSize(int& w, int& h) const;
    void countCall(Texture* texture, BlendMode blend);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // raster mode when set
    SDL_Rect clipPixels_{0, 0, 0, 0};
    Texture* lastTexture_ = nullptr;  // for counting calls in raster mode
    BlendMode lastBlend_ = BlendMode::Alpha;
    bool callOpen_ = false;
    int rasterCalls_ = 0;
    int rasterTriangles_ = 0;
    unsigned id_ = 0;        // tells renderers apart for texture uploads
    bool software_ = false;  // SDL's software renderer (see avoidRectShortcut)
    Size design_{1592, 2816};
    Color4B clear_{0, 0, 0, 255};
    detail::Letterbox box_;
    detail::GeometryBatch batch_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<Rect> scissors_;  // design-space rectangles, already intersected
    int lastCalls_ = 0;
    int lastTriangles_ = 0;
};

}  // namespace engine
