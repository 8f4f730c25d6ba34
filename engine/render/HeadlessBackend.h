#pragma once
// HeadlessBackend: draws into an offscreen image, with the engine's own rasteriser or SDL's
// software renderer. Needs no display (works with SDL_VIDEODRIVER=dummy or no video at all), takes
// no input of its own (tests inject touches through the director), and advances a virtual clock by
// one frame interval per frame when given one, so a run is exactly repeatable.

#include <memory>
#include <string>

#include "engine/core/Backend.h"
#include "engine/core/Math.h"

namespace engine {

class SdlRenderer;
class VirtualClock;

namespace detail {
struct HeadlessState;
}

class HeadlessBackend : public Backend {
public:
    enum class Drawing {
        Raster,       // the engine's own rasteriser (default: fast)
        SdlSoftware,  // SDL's software renderer, the same path as a window (slower)
    };

    // An offscreen frame of width x height pixels.
    HeadlessBackend(int width, int height, Drawing drawing = Drawing::Raster);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // False when the offscreen image or its renderer could not be made (logged).
    [[nodiscard]] bool isValid() const { return renderer_ != nullptr; }

    // When set, waitForNextFrame advances this clock by the frame interval instead of
    // sleeping. Not owned.
    void setVirtualClock(VirtualClock* clock) { clock_ = clock; }

    void pollEvents(Director& director) override;
    Renderer* beginFrame() override;
    void endFrame() override;
    void waitForNextFrame(double interval, double frameElapsed) override;

    // Draws the director's running scene into the offscreen image now (without advancing
    // time), whatever renderer the director had; the old renderer is put back.
    void renderFrame();

    // Writes the last drawn frame to a PNG file; false (logged) on failure.
    bool saveScreenshot(const std::string& path);

    // One pixel of the last drawn frame (x right, y down, pixels); transparent black
    // outside the image.
    [[nodiscard]] Color4B readPixel(int x, int y) const;
    // The pixel under a design-space point (y up).
    [[nodiscard]] Color4B readDesignPixel(const Vec2& designPoint) const;

    [[nodiscard]] int getWidth() const { return width_; }
    [[nodiscard]] int getHeight() const { return height_; }
    [[nodiscard]] SdlRenderer* getRenderer() const { return renderer_.get(); }

private:
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<detail::HeadlessState> sdl_;  // the offscreen image and SDL's renderer
    std::unique_ptr<SdlRenderer> renderer_;
    VirtualClock* clock_ = nullptr;
};

}  // namespace engine
