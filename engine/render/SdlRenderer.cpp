#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SdlTexture.h"
#include "engine/render/detail/SoftRaster.h"

namespace engine {

namespace {
unsigned nextRendererId() {
    static unsigned id = 0;
    return ++id;
}

SDL_BlendMode toSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Premultiplied:
            return SDL_ComposeCustomBlendMode(
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        default:
            return SDL_BLENDMODE_BLEND;
    }
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), id_(nextRendererId()) {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    updateLetterbox();
}

SdlRenderer::SdlRenderer(SDL_Surface* target) : target_(target), id_(nextRendererId()) {
    updateLetterbox();
}

void SdlRenderer::outputSize(int& w, int& h) const {
    w = 1, h = 1;
    if (target_) {
        w = target_->w, h = target_->h;
    } else if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
}

SdlRenderer::~SdlRenderer() {
    SdlTexture::forgetRenderer(id_);
}

void SdlRenderer::setDesignSize(const Size& design) {
    if (design.width > 0 && design.height > 0) design_ = design;
    updateLetterbox();
}

void SdlRenderer::updateLetterbox() {
    int w = 1, h = 1;
    outputSize(w, h);
    box_ = detail::Letterbox::showAll(design_.width, design_.height, w, h);
}

Vec2 SdlRenderer::toDesign(float px, float py) const {
    SDL_FPoint p = box_.toDesign(px, py);
    return Vec2(p.x, p.y);
}

void SdlRenderer::beginFrame() {
    updateLetterbox();
    scissors_.clear();
    if (target_) {
        SDL_FillRect(target_, nullptr,
                     SDL_MapRGBA(target_->format, clear_.r, clear_.g, clear_.b, clear_.a));
        rasterCalls_ = rasterTriangles_ = 0;
        callOpen_ = false;
        pushScissor(Rect(0, 0, design_.width, design_.height));
        return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(renderer_);
    batch_.resetStats();
    // Nothing outside the design area is drawn: the bars stay bars.
    pushScissor(Rect(0, 0, design_.width, design_.height));
}

void SdlRenderer::endFrame() {
    if (target_) {
        scissors_.clear();
        lastCalls_ = rasterCalls_;
        lastTriangles_ = rasterTriangles_;
        return;
    }
    batch_.flush(renderer_);
    scissors_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    lastCalls_ = batch_.drawCalls();
    lastTriangles_ = batch_.triangles();
}

void SdlRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int count,
                                BlendMode blend) {
    if (!vertices || count < 3) return;
    count -= count % 3;
    if (target_) {
        detail::RasterImage image;
        if (texture) {
            auto* sdlTex = dynamic_cast<SdlTexture*>(texture);
            if (!sdlTex || !sdlTex->rasterImage(image)) return;
        }
        countCall(texture, blend);
        detail::RasterTarget t{static_cast<uint8_t*>(target_->pixels), target_->pitch, target_->w,
                               target_->h, clipPixels_};
        detail::RasterBlend mode = blend == BlendMode::Additive ? detail::RasterBlend::Additive
                                   : blend == BlendMode::Premultiplied
                                       ? detail::RasterBlend::Premultiplied
                                   : blend == BlendMode::Opaque ? detail::RasterBlend::Opaque
                                                                : detail::RasterBlend::Alpha;
        SDL_Vertex tri[3];
        for (int i = 0; i < count; i += 3) {
            for (int k = 0; k < 3; ++k) {
                const Vertex& in = vertices[i + k];
                tri[k].position = box_.toPixel(in.position.x, in.position.y);
                tri[k].color = SDL_Color{in.color.r, in.color.g, in.color.b, in.color.a};
                tri[k].tex_coord = SDL_FPoint{in.u, in.v};
            }
            detail::rasterTriangle(t, texture ? &image : nullptr, tri, mode);
        }
        rasterTriangles_ += count / 3;
        return;
    }
    SDL_Texture* tex = nullptr;
    if (texture) {
        auto* sdlTex = dynamic_cast<SdlTexture*>(texture);
        if (!sdlTex) return;  // a texture from another backend cannot be drawn here
        tex = sdlTex->textureFor(renderer_, id_);
        if (!tex) return;
    }
    scratch_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Vertex& in = vertices[i];
        SDL_Vertex& out = scratch_[static_cast<size_t>(i)];
        out.position = box_.toPixel(in.position.x, in.position.y);
        out.color = SDL_Color{in.color.r, in.color.g, in.color.b, in.color.a};
        out.tex_coord = SDL_FPoint{in.u, in.v};
    }
    if (tex && software_) avoidRectShortcut(scratch_.data(), count);
    batch_.add(renderer_, tex, toSdl(blend), scratch_.data(), count);
}

void SdlRenderer::avoidRectShortcut(SDL_Vertex* v, int count) {
    // SDL's software renderer draws two triangles that form an axis-aligned rectangle as a
    // plain (possibly flipped) copy, which loses a quarter turn of the texture. A triangle
    // whose texture runs across the screen's axes (u changing along a vertical edge, or v
    // along a horizontal one) gets a hundredth of a pixel of skew so it is drawn as
    // triangles.
    for (int t = 0; t + 2 < count; t += 3) {
        bool turned = false;
        for (int e = 0; e < 3 && !turned; ++e) {
            const SDL_Vertex& a = v[t + e];
            const SDL_Vertex& b = v[t + (e + 1) % 3];
            bool vertical = a.position.x == b.position.x && a.position.y != b.position.y;
            bool horizontal = a.position.y == b.position.y && a.position.x != b.position.x;
            turned = (vertical && a.tex_coord.x != b.tex_coord.x) ||
                     (horizontal && a.tex_coord.y != b.tex_coord.y);
        }
        if (turned) v[t + 1].position.x += 0.01f;
    }
}

void SdlRenderer::countCall(Texture* texture, BlendMode blend) {
    // Counts what SDL_RenderGeometry calls the same drawing would take in window mode.
    if (!callOpen_ || texture != lastTexture_ || blend != lastBlend_) ++rasterCalls_;
    callOpen_ = true;
    lastTexture_ = texture;
    lastBlend_ = blend;
}

void SdlRenderer::applyClip() {
    if (target_) {
        callOpen_ = false;
        SDL_Rect full{0, 0, target_->w, target_->h};
        if (scissors_.empty()) {
            clipPixels_ = full;
            return;
        }
        const Rect& r = scissors_.back();
        SDL_FPoint tl = box_.toPixel(r.getMinX(), r.getMaxY());
        SDL_FPoint br = box_.toPixel(r.getMaxX(), r.getMinY());
        SDL_Rect want{static_cast<int>(std::lround(tl.x)), static_cast<int>(std::lround(tl.y)), 0,
                      0};
        want.w = std::max(0, static_cast<int>(std::lround(br.x)) - want.x);
        want.h = std::max(0, static_cast<int>(std::lround(br.y)) - want.y);
        if (!SDL_IntersectRect(&full, &want, &clipPixels_)) clipPixels_ = SDL_Rect{0, 0, 0, 0};
        return;
    }
    if (scissors_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& r = scissors_.back();
    SDL_FPoint tl = box_.toPixel(r.getMinX(), r.getMaxY());
    SDL_FPoint br = box_.toPixel(r.getMaxX(), r.getMinY());
    SDL_Rect clip;
    clip.x = static_cast<int>(std::floor(tl.x));
    clip.y = static_cast<int>(std::floor(tl.y));
    clip.w = std::max(0, static_cast<int>(std::ceil(br.x)) - clip.x);
    clip.h = std::max(0, static_cast<int>(std::ceil(br.y)) - clip.y);
    if (clip.w == 0 || clip.h == 0) {
        // SDL treats an empty clip as "no clip"; a one-pixel clip far outside hides all.
        clip = SDL_Rect{-10, -10, 1, 1};
    }
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::pushScissor(const Rect& designRect) {
    if (renderer_) batch_.flush(renderer_);
    Rect r = designRect;
    if (!scissors_.empty()) r = scissors_.back().intersection(designRect);
    scissors_.push_back(r);
    applyClip();
}

void SdlRenderer::popScissor() {
    if (renderer_) batch_.flush(renderer_);
    if (!scissors_.empty()) scissors_.pop_back();
    applyClip();
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    if (target_) return detail::saveSurfaceToPng(target_, path);
    batch_.flush(renderer_);
    return detail::saveRendererToPng(renderer_, path);
}

}  // namespace engine
