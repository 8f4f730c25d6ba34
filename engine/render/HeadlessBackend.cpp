/*
 * Draws scenes into an SDL surface in memory and reads pixels back from it. The constructor makes
 * the surface, then a renderer on top of it; if either fails, renderer_ stays null and drawing is
 * skipped. A frame runs through pollEvents, beginFrame, the scene and endFrame, and renderFrame
 * does all of this in one call.
 */
#include "engine/render/HeadlessBackend.h"

#include <SDL.h>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/detail/RenderLog.h"
#include "engine/render/detail/SdlRendererAccess.h"

namespace engine {

namespace detail {
// Both pointers are owned by the HeadlessBackend and freed in its destructor. renderer stays null
// in Raster mode, which endFrame checks.
struct HeadlessState {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;  // SDL's software renderer in that drawing mode
};
}  // namespace detail

HeadlessBackend::HeadlessBackend(int width, int height, Drawing drawing)
    : width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      sdl_(std::make_unique<detail::HeadlessState>()) {
    SDL_Surface*& surface = sdl_->surface;
    // This format puts the bytes in memory as r, g, b, a on any byte order, and readPixel relies
    // on that.
    surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        detail::renderWarn("HEADLESS: cannot make a %d x %d image: %s", width_, height_,
                           SDL_GetError());
        return;
    }
    if (drawing == Drawing::Raster) {
        renderer_ = detail::SdlRendererAccess::createForSurface(surface);
    } else {
        sdl_->renderer = SDL_CreateSoftwareRenderer(surface);
        if (!sdl_->renderer) {
            detail::renderWarn("HEADLESS: no software renderer: %s", SDL_GetError());
            return;
        }
        renderer_ = detail::SdlRendererAccess::createForRenderer(sdl_->renderer);
    }
    auto* director = Director::getInstance();
    renderer_->setDesignSize(director->getDesignResolutionSize());
}

HeadlessBackend::~HeadlessBackend() {
    auto* director = Director::getInstance();
    // The director must not keep a pointer to a renderer about to be destroyed; one that belongs
    // to someone else is left in place.
    if (renderer_ && director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
    renderer_.reset();  // drops the uploads before SDL frees them
    // The SDL renderer draws into the surface, so it has to go first.
    if (sdl_->renderer) SDL_DestroyRenderer(sdl_->renderer);
    if (sdl_->surface) SDL_FreeSurface(sdl_->surface);
}

void HeadlessBackend::pollEvents(Director& director) {
    Size frame = director.getFrameSize();
    if (frame.width != float(width_) || frame.height != float(height_)) {
        director.setFrameSize(float(width_), float(height_));
    }
}

Renderer* HeadlessBackend::beginFrame() {
    if (!renderer_) return nullptr;
    // Read again for each frame, so a changed design resolution takes effect with the next one.
    renderer_->setDesignSize(Director::getInstance()->getDesignResolutionSize());
    return renderer_.get();
}

void HeadlessBackend::endFrame() {
    if (sdl_->renderer) SDL_RenderPresent(sdl_->renderer);
}

void HeadlessBackend::waitForNextFrame(double interval, double frameElapsed) {
    if (clock_) {
        // No real time is waited: with an interval of 1/60 s, 60 frames move the clock by one
        // second however long they took to draw.
        clock_->advance(interval);
        return;
    }
    Backend::waitForNextFrame(interval, frameElapsed);
}

void HeadlessBackend::renderFrame() {
    if (!renderer_) return;
    auto* director = Director::getInstance();
    pollEvents(*director);
    Renderer* previous = director->getRenderer();
    director->setRenderer(beginFrame());
    director->drawScene();
    director->setRenderer(previous);
    endFrame();
}

bool HeadlessBackend::saveScreenshot(const std::string& path) {
    return renderer_ && renderer_->saveScreenshot(path);
}

Color4B HeadlessBackend::readPixel(int x, int y) const {
    const SDL_Surface* surface = sdl_->surface;
    if (!surface || x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    // pitch is the length of a row in bytes and may include padding, so it is used instead of
    // width x 4. Pixel (3, 2) starts at 2 x pitch + 12.
    const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

Color4B HeadlessBackend::readDesignPixel(const Vec2& designPoint) const {
    if (!renderer_) return Color4B(0, 0, 0, 0);
    Vec2 p = renderer_->toPixel(designPoint);
    return readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

}  // namespace engine
