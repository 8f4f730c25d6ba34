#include "engine/render/SdlTexture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/render/detail/RenderLog.h"
#include "engine/render/detail/SdlTextureAccess.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {
// Hands the pages of freed images back to the system. A decoded image is tens of megabytes and
// lives in the heap between smaller blocks, so when it is freed (after a resample or an upload)
// the allocator would otherwise keep its pages: the process would hold every image twice.
void returnFreedPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Every live texture, so that a renderer going away can take its uploads with it. Never
// destroyed: caches that release textures while the process exits still find it.
std::unordered_set<SdlTexture*>& liveTextures() {
    static auto* set = new std::unordered_set<SdlTexture*>();
    return *set;
}
}  // namespace

namespace detail {

SdlTextureState::~SdlTextureState() {
    if (texture) SDL_DestroyTexture(texture);
    if (surface) SDL_FreeSurface(surface);
}

SDL_Surface* SdlTextureAccess::loadSurface(const std::string& fullPath, TextureDetail detail,
                                           int& imageW, int& imageH) {
    // Through the engine's bounded reader: a pipe, a device or a huge file in an image's place
    // is refused before any byte reaches the decoder.
    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* raw = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
    if (!raw) return nullptr;
    // PNGs with alpha decode to RGBA32 already; only the others need a converted copy.
    SDL_Surface* rgba = raw;
    if (raw->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
    }
    if (!rgba) return nullptr;
    imageW = rgba->w;
    imageH = rgba->h;
    if (detail == TextureDetail::Full) return rgba;
    const int w = storedSide(rgba->w, detail), h = storedSide(rgba->h, detail);
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (small) {
        downscaleImage(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch,
                       static_cast<uint8_t*>(small->pixels), w, h, small->pitch);
    }
    SDL_FreeSurface(rgba);
    returnFreedPages();
    return small;
}

SdlTexture* SdlTextureAccess::createWithSurface(SDL_Surface* surface,
                                                const std::string& reloadPath) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = rgba;
        if (!surface) return nullptr;
    }
    auto* t = new SdlTexture();
    t->state_->surface = surface;
    t->path_ = reloadPath;
    t->width_ = surface->w;
    t->height_ = surface->h;
    liveTextures().insert(t);
    t->autorelease();
    return t;
}

SDL_Texture* SdlTextureAccess::textureFor(SdlTexture& t, SDL_Renderer* renderer,
                                          unsigned rendererId) {
    SdlTextureState& s = *t.state_;
    if (s.texture && s.rendererId == rendererId) return s.texture;
    if (s.texture) {
        SDL_DestroyTexture(s.texture);
        s.texture = nullptr;
    }
    if (!t.ensurePixels()) return nullptr;
    s.texture = SDL_CreateTextureFromSurface(renderer, s.surface);
    if (!s.texture) {
        renderWarn("TEXTURE: cannot upload %d x %d: %s", t.width_, t.height_, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
    s.rendererId = rendererId;
    // File textures can be read again, so the decoded copy goes; generated ones stay.
    if (!t.path_.empty()) {
        SDL_FreeSurface(s.surface);
        s.surface = nullptr;
        returnFreedPages();
    }
    return s.texture;
}

bool SdlTextureAccess::rasterImage(SdlTexture& t, RasterImage& out) {
    if (!t.ensurePixels()) return false;
    const SDL_Surface* surface = t.state_->surface;
    out.pixels = static_cast<const uint8_t*>(surface->pixels);
    out.pitch = surface->pitch;
    out.width = surface->w;
    out.height = surface->h;
    return true;
}

}  // namespace detail

SdlTexture::SdlTexture() : state_(std::make_unique<detail::SdlTextureState>()) {}

SdlTexture* SdlTexture::createWithFile(const std::string& fullPath, TextureDetail detail) {
    int imageW = 0, imageH = 0;
    SDL_Surface* s = detail::SdlTextureAccess::loadSurface(fullPath, detail, imageW, imageH);
    if (!s) {
        detail::renderWarn("TEXTURE: cannot load \"%s\": %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    SdlTexture* t = detail::SdlTextureAccess::createWithSurface(s, fullPath);
    if (t) {
        t->width_ = imageW;
        t->height_ = imageH;
        t->detail_ = detail;
    }
    return t;
}

namespace {

uint32_t bigEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
    return v;
}

// The size a PNG or JPG file declares, read from its first bytes; false when it does not
// look like one.
bool readImageSize(const std::string& path, int& width, int& height) {
    std::vector<uint8_t> head;
    if (FileUtils::getInstance()->readStart(path, head, 64 * 1024) != FileUtils::ReadStatus::Ok)
        return false;
    const size_t n = head.size();
    const unsigned char* p = head.data();
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    uint32_t w = 0, h = 0;
    if (n >= 24 && std::memcmp(p, kPng, 8) == 0 && std::memcmp(p + 12, "IHDR", 4) == 0) {
        w = bigEndian(p + 16, 4);
        h = bigEndian(p + 20, 4);
    } else if (n >= 4 && p[0] == 0xFF && p[1] == 0xD8) {
        // JPEG: walk the segments to the start of frame.
        size_t i = 2;
        while (i + 9 < n && w == 0) {
            if (p[i] != 0xFF) return false;
            const unsigned char marker = p[i + 1];
            if (marker == 0xFF) {  // fill byte
                ++i;
                continue;
            }
            const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                                      marker != 0xC8 && marker != 0xCC;
            if (startOfFrame) {
                h = bigEndian(p + i + 5, 2);
                w = bigEndian(p + i + 7, 2);
                break;
            }
            i += 2 + bigEndian(p + i + 2, 2);
        }
    }
    constexpr uint32_t kMaxSide = 65536;
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

SdlTexture* SdlTexture::createWithFileOnFirstUse(const std::string& fullPath,
                                                 TextureDetail detail) {
    int w = 0, h = 0;
    if (!readImageSize(fullPath, w, h)) return nullptr;
    auto* t = new SdlTexture();
    t->path_ = fullPath;
    t->width_ = w;
    t->height_ = h;
    t->detail_ = detail;
    liveTextures().insert(t);
    t->autorelease();
    return t;
}

bool SdlTexture::hasPixels() const {
    return state_->surface != nullptr;
}

SdlTexture* SdlTexture::createWithPixels(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        detail::renderWarn("TEXTURE: cannot make a %d x %d image: %s", width, height,
                           SDL_GetError());
        return nullptr;
    }
    const auto row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    rgba + static_cast<size_t>(y) * row, row);
    return detail::SdlTextureAccess::createWithSurface(s);
}

SdlTexture::~SdlTexture() {
    liveTextures().erase(this);
}

void SdlTexture::forgetRenderer(unsigned rendererId) {
    for (SdlTexture* t : liveTextures()) {
        detail::SdlTextureState& s = *t->state_;
        if (s.texture && s.rendererId == rendererId) {
            SDL_DestroyTexture(s.texture);
            s.texture = nullptr;
            s.rendererId = 0;
        }
    }
}

bool SdlTexture::ensurePixels() {
    if (state_->surface) return true;
    if (path_.empty()) return false;
    int imageW = 0, imageH = 0;
    SDL_Surface* s = detail::SdlTextureAccess::loadSurface(path_, detail_, imageW, imageH);
    if (!s) {
        // Damaged after its header (a file decoded on first use), or gone since: said once.
        detail::renderWarn("TEXTURE: cannot load \"%s\": %s", path_.c_str(), IMG_GetError());
        path_.clear();
        return false;
    }
    if (imageW != width_ || imageH != height_) {
        // The file was replaced by an image of another size: its frames no longer fit it.
        detail::renderWarn("TEXTURE: \"%s\" changed size (%d x %d, was %d x %d), not reloaded",
                           path_.c_str(), imageW, imageH, width_, height_);
        SDL_FreeSurface(s);
        s = nullptr;
        path_.clear();  // said once: from now on it has no pixels to draw
    }
    state_->surface = s;
    return state_->surface != nullptr;
}

void SdlTexture::setDetail(TextureDetail detail) {
    if (path_.empty() || detail == detail_) return;
    detail_ = detail;
    if (state_->texture) SDL_DestroyTexture(state_->texture);
    state_->texture = nullptr;
    state_->rendererId = 0;
    if (state_->surface) SDL_FreeSurface(state_->surface);
    state_->surface = nullptr;
}

bool SdlTexture::readPixel(int x, int y, Color4B& out) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !ensurePixels()) return false;
    const SDL_Surface* s = state_->surface;
    // The stored pixel whose area holds the image pixel's centre.
    const int sx = std::min(s->w - 1, static_cast<int>((x + 0.5) * s->w / width_));
    const int sy = std::min(s->h - 1, static_cast<int>((y + 0.5) * s->h / height_));
    const auto* p = static_cast<const uint8_t*>(s->pixels) + sy * s->pitch + sx * 4;
    out = Color4B(p[0], p[1], p[2], p[3]);
    return true;
}

}  // namespace engine
