/*
 * Fits a design area into an output of another shape, gathers triangles into as few
 * SDL_RenderGeometry calls as their order allows, and saves a frame or a surface as PNG. Batched
 * vertices reach the renderer only on a flush, which a change of texture or blend mode triggers,
 * so the last group needs an explicit one. Both save paths bring the pixels to RGBA32, force alpha
 * to 255 and share one writer. That writer reports failures through SDL's error string, which the
 * callers then log.
 */
#include "engine/render/detail/SdlDraw.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/detail/RenderLog.h"

namespace engine::detail {

namespace {

// SDL_image writes through a stream whose short writes it does not always see: the picture is
// encoded into memory, then written with every write's result checked (a full disk or a
// file-size limit fails the screenshot instead of leaving a cut file that looks whole).
size_t appendToVector(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    // SDL counts written objects, not bytes, so returning the full count signals success.
    return count;
}

// Frees only the stream; the vector it fills belongs to writePng and is still read after the
// close.
int closeVectorStream(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

bool writePng(SDL_Surface* surface, const std::string& path) {
    std::vector<uint8_t> png;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->write = appendToVector;
    rw->close = closeVectorStream;
    rw->hidden.unknown.data1 = &png;
    // The last argument makes SDL_image close the stream. The file is opened only after encoding
    // succeeds, so a failed encode leaves an existing file untouched.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SDL_SetError("%s", std::strerror(errno));
        return false;
    }
    const uint8_t* data = png.data();
    size_t left = png.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        // A signal interrupted the call before any byte was written, so the same range is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            SDL_SetError("%s", n < 0 ? std::strerror(errno) : "nothing written");
            ::close(fd);
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0) {
        SDL_SetError("%s", std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

// The smaller ratio wins, so the whole design stays visible and the spare space is halved on
// either side. A 400 x 300 design in 1000 x 600 has ratios 2.5 and 2: scale 2, offsetX 100,
// offsetY 0. Sizes of zero or less become 1, which keeps the divisions valid and the scale above
// zero.
Letterbox Letterbox::showAll(float designW, float designH, int outW, int outH) {
    Letterbox lb;
    lb.designW = designW > 0 ? designW : 1.f;
    lb.designH = designH > 0 ? designH : 1.f;
    float w = static_cast<float>(std::max(outW, 1));
    float h = static_cast<float>(std::max(outH, 1));
    lb.scale = std::min(w / lb.designW, h / lb.designH);
    lb.offsetX = (w - lb.designW * lb.scale) * 0.5f;
    lb.offsetY = (h - lb.designH * lb.scale) * 0.5f;
    return lb;
}

void GeometryBatch::add(SDL_Renderer* renderer, SDL_Texture* texture, SDL_BlendMode mode,
                        const SDL_Vertex* vertices, int count) {
    if (count <= 0) return;
    // Must run before the members below change, as flush draws the waiting vertices with the old
    // texture and mode.
    if (!vertices_.empty() && (texture != texture_ || mode != mode_)) flush(renderer);
    texture_ = texture;
    mode_ = mode;
    vertices_.insert(vertices_.end(), vertices, vertices + count);
}

void GeometryBatch::flush(SDL_Renderer* renderer) {
    if (vertices_.empty()) return;
    // SDL takes the blend mode from the texture when there is one, otherwise from the renderer's
    // draw state.
    if (texture_) {
        SDL_SetTextureBlendMode(texture_, mode_);
    } else {
        SDL_SetRenderDrawBlendMode(renderer, mode_);
    }
    // Without indices, each three consecutive vertices form one triangle.
    SDL_RenderGeometry(renderer, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       nullptr, 0);
    ++drawCalls_;
    triangles_ += static_cast<int>(vertices_.size() / 3);
    vertices_.clear();
}

bool saveRendererToPng(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        renderWarn("SCREENSHOT: no frame to read");
        return false;
    }
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surf) {
        renderWarn("SCREENSHOT: out of memory for %d x %d", w, h);
        return false;
    }
    // Reads the current render target, so it has to run before the frame is presented.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surf->pixels,
                                   surf->pitch) == 0;
    if (ok) {
        // The frame is opaque; what the read returns in alpha is the renderer's business.
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<uint8_t*>(surf->pixels) + y * surf->pitch;
            for (int x = 0; x < w; ++x) row[x * 4 + 3] = 255;
        }
        ok = writePng(surf, path);
        if (!ok) renderWarn("SCREENSHOT: cannot write \"%s\": %s", path.c_str(), SDL_GetError());
    } else {
        renderWarn("SCREENSHOT: cannot read the frame: %s", SDL_GetError());
    }
    SDL_FreeSurface(surf);
    return ok;
}

bool saveSurfaceToPng(SDL_Surface* surface, const std::string& path) {
    if (!surface) return false;
    // Works on a converted copy, so the alpha overwrite below leaves the caller's surface alone.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!copy) {
        renderWarn("SCREENSHOT: out of memory");
        return false;
    }
    for (int y = 0; y < copy->h; ++y) {
        auto* row = static_cast<uint8_t*>(copy->pixels) + y * copy->pitch;
        for (int x = 0; x < copy->w; ++x) row[x * 4 + 3] = 255;
    }
    bool ok = writePng(copy, path);
    if (!ok) renderWarn("SCREENSHOT: cannot write \"%s\": %s", path.c_str(), SDL_GetError());
    SDL_FreeSurface(copy);
    return ok;
}

SDL_BlendMode additiveBlendMode() {
    return SDL_BLENDMODE_ADD;
}

}  // namespace engine::detail
