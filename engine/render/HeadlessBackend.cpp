#include "engine/render/HeadlessBackend.h"

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/detail/RenderLog.h"

namespace engine {

HeadlessBackend::HeadlessBackend(int width, int height, Drawing drawing)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        detail::renderWarn("HEADLESS: cannot make a %d x %d image: %s", width_, height_,
                           SDL_GetError());
        return;
    }
    if (drawing == Drawing::Raster) {
        renderer_ = std::make_unique<SdlRenderer>(surface_);
    } else {
        sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!sdlRenderer_) {
            detail::renderWarn("HEADLESS: no software renderer: %s", SDL_GetError());
            return;
        }
        renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
    }
    auto* director = Director::getInstance();
    renderer_->setDesignSize(director->getDesignResolutionSize());
}

HeadlessBackend::~HeadlessBackend() {
    auto* director = Director::getInstance();
    if (renderer_ && director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
    renderer_.reset();  // drops the uploads before SDL frees them
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessBackend::pollEvents(Director& director) {
    Size frame = director.getFrameSize();
    if (frame.width != float(width_) || frame.height != float(height_)) {
        director.setFrameSize(float(width_), float(height_));
    }
}

Renderer* HeadlessBackend::beginFrame() {
    if (!renderer_) return nullptr;
    renderer_->setDesignSize(Director::getInstance()->getDesignResolutionSize());
    return renderer_.get();
}

void HeadlessBackend::endFrame() {
    if (sdlRenderer_) SDL_RenderPresent(sdlRenderer_);
}

void HeadlessBackend::waitForNextFrame(double interval, double frameElapsed) {
    if (clock_) {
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

SDL_Color HeadlessBackend::readPixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return SDL_Color{0, 0, 0, 0};
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return SDL_Color{p[0], p[1], p[2], p[3]};
}

SDL_Color HeadlessBackend::readDesignPixel(const Vec2& designPoint) const {
    if (!renderer_) return SDL_Color{0, 0, 0, 0};
    SDL_FPoint p = renderer_->getLetterbox().toPixel(designPoint.x, designPoint.y);
    return readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

}  // namespace engine
