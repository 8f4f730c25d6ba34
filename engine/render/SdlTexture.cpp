#include "engine/render/SdlTexture.h"

#include <SDL_image.h>

#include <unordered_set>

#include "engine/render/detail/RenderLog.h"

namespace engine {

namespace {
// Every live texture, so that a renderer going away can take its uploads with it. Never
// destroyed: caches that release textures while the process exits still find it.
std::unordered_set<SdlTexture*>& liveTextures() {
    static auto* set = new std::unordered_set<SdlTexture*>();
    return *set;
}
}  // namespace

SDL_Surface* SdlTexture::loadSurface(const std::string& fullPath) {
    SDL_Surface* raw = IMG_Load(fullPath.c_str());
    if (!raw) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return rgba;
}

SdlTexture* SdlTexture::createWithSurface(SDL_Surface* surface, const std::string& reloadPath) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = rgba;
        if (!surface) return nullptr;
    }
    auto* t = new SdlTexture();
    t->surface_ = surface;
    t->path_ = reloadPath;
    t->width_ = surface->w;
    t->height_ = surface->h;
    liveTextures().insert(t);
    t->autorelease();
    return t;
}

SdlTexture* SdlTexture::createWithFile(const std::string& fullPath) {
    SDL_Surface* s = loadSurface(fullPath);
    if (!s) {
        detail::renderWarn("TEXTURE: cannot load \"%s\": %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    return createWithSurface(s, fullPath);
}

SdlTexture::~SdlTexture() {
    liveTextures().erase(this);
    if (texture_) SDL_DestroyTexture(texture_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlTexture::forgetRenderer(unsigned rendererId) {
    for (SdlTexture* t : liveTextures()) {
        if (t->texture_ && t->rendererId_ == rendererId) {
            SDL_DestroyTexture(t->texture_);
            t->texture_ = nullptr;
            t->rendererId_ = 0;
        }
    }
}

bool SdlTexture::ensurePixels() {
    if (surface_) return true;
    if (path_.empty()) return false;
    surface_ = loadSurface(path_);
    return surface_ != nullptr;
}

SDL_Texture* SdlTexture::textureFor(SDL_Renderer* renderer, unsigned rendererId) {
    if (texture_ && rendererId_ == rendererId) return texture_;
    if (texture_) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (!ensurePixels()) return nullptr;
    texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
    if (!texture_) {
        detail::renderWarn("TEXTURE: cannot upload %d x %d: %s", width_, height_, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    rendererId_ = rendererId;
    // File textures can be read again, so the decoded copy goes; generated ones stay.
    if (!path_.empty()) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    return texture_;
}

bool SdlTexture::rasterImage(detail::RasterImage& out) {
    if (!ensurePixels()) return false;
    out.pixels = static_cast<const uint8_t*>(surface_->pixels);
    out.pitch = surface_->pitch;
    out.width = surface_->w;
    out.height = surface_->h;
    return true;
}

bool SdlTexture::readPixel(int x, int y, SDL_Color& out) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !ensurePixels()) return false;
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    out = SDL_Color{p[0], p[1], p[2], p[3]};
    return true;
}

}  // namespace engine
