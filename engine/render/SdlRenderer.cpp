/*
 * Turns design-space triangles into pixels by one of two routes, chosen by whether the state holds
 * a target surface. With a target, triangles and their clip are recorded and the engine's
 * rasteriser draws them together when the frame ends; without one they are batched into SDL calls.
 * beginFrame has to come first, as it sets the letterbox and the base scissor that the drawing
 * calls rely on. On the SDL route a digest of the clear colour, clips, triangles and output size
 * is kept, and comparing it with the last frame's tells whether anything changed.
 */
#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/SdlTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/detail/SdlRendererAccess.h"
#include "engine/render/detail/SdlTextureAccess.h"
#include "engine/render/detail/SoftRaster.h"

namespace engine {

namespace {
// The first id handed out is 1, so the header's default of 0 belongs to no renderer.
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
            // The source colour already carries its alpha, so it is added unscaled and only the
            // destination is dimmed: 100 at alpha 128 over 200 gives 100 + 200 * 127/255, about
            // 200.
            return SDL_ComposeCustomBlendMode(
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

// FNV-1a over bytes, for the digest of a frame's drawing.
uint64_t digestBytes(uint64_t digest, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    // The digest so far is carried in, so the same pieces in another order give another result;
    // the unsigned product wraps at 64 bits on purpose.
    for (size_t i = 0; i < size; ++i) digest = (digest ^ p[i]) * 1099511628211ULL;
    return digest;
}
constexpr uint64_t kDigestStart = 14695981039346656037ULL;

// SDL's software renderer draws two triangles that form an axis-aligned rectangle as a
// plain (possibly flipped) copy, which loses a quarter turn of the texture. A triangle whose
// texture runs across the screen's axes (u changing along a vertical edge, or v along a
// horizontal one) gets a hundredth of a pixel of skew so it is drawn as triangles.
void avoidRectShortcut(SDL_Vertex* v, int count) {
    for (int t = 0; t + 2 < count; t += 3) {
        bool turned = false;
        for (int e = 0; e < 3 && !turned; ++e) {
            const SDL_Vertex& a = v[t + e];
            const SDL_Vertex& b = v[t + (e + 1) % 3];
            bool vertical = a.position.x == b.position.x && a.position.y != b.position.y;
            bool horizontal = a.position.y == b.position.y && a.position.x != b.position.x;
            // For example, an edge from (10, 0) to (10, 20) with u going from 0 to 1 is vertical
            // on screen but runs along the texture's width, so the picture is turned.
            turned = (vertical && a.tex_coord.x != b.tex_coord.x) ||
                     (horizontal && a.tex_coord.y != b.tex_coord.y);
        }
        // One moved corner is enough, since the triangle then no longer has two edges along the
        // axes. Only the pixel-space copy is changed, not the caller's vertices.
        if (turned) v[t + 1].position.x += 0.01f;
    }
}
}  // namespace

namespace detail {

std::unique_ptr<SdlRenderer> SdlRendererAccess::createForRenderer(SDL_Renderer* renderer) {
    auto state = std::make_unique<SdlRendererState>();
    // Set before the renderer is constructed, because its constructor already reads the output
    // size for the letterbox.
    state->renderer = renderer;
    // The constructor is private and open to this friend only, so make_unique could not call it.
    std::unique_ptr<SdlRenderer> r(new SdlRenderer(std::move(state)));
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
        r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return r;
}

std::unique_ptr<SdlRenderer> SdlRendererAccess::createForSurface(SDL_Surface* target) {
    auto state = std::make_unique<SdlRendererState>();
    state->target = target;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(state)));
}

}  // namespace detail

SdlRenderer::SdlRenderer(std::unique_ptr<detail::SdlRendererState> state)
    : state_(std::move(state)), id_(nextRendererId()) {
    // Lets points be converted before the first frame, though with the 1 x 1 design size until
    // setDesignSize is called.
    updateLetterbox();
}

void SdlRenderer::outputSize(int& w, int& h) const {
    // With neither a target nor a renderer the output counts as 1 x 1, so the letterbox is never
    // computed from a zero size.
    w = 1, h = 1;
    if (state_->target) {
        w = state_->target->w, h = state_->target->h;
    } else if (state_->renderer) {
        SDL_GetRendererOutputSize(state_->renderer, &w, &h);
    }
}

SdlRenderer::~SdlRenderer() {
    // Runs while state_ still exists, as members are destroyed after this body.
    SdlTexture::forgetRenderer(id_);
}

void SdlRenderer::setDesignSize(const Size& design) {
    // A size with a zero or negative side is ignored and the previous one stays.
    if (design.width > 0 && design.height > 0) design_ = design;
    updateLetterbox();
}

void SdlRenderer::updateLetterbox() {
    int w = 1, h = 1;
    outputSize(w, h);
    // Show-all takes the smaller of the two ratios: a 320 x 480 design on 1280 x 800 pixels scales
    // by 800/480, about 1.67, not by 4, and is about 533 pixels wide with bars filling the rest.
    state_->box = detail::Letterbox::showAll(design_.width, design_.height, w, h);
}

float SdlRenderer::getPixelsPerPoint() const {
    return state_->box.scale;
}

Vec2 SdlRenderer::toDesign(float px, float py) const {
    SDL_FPoint p = state_->box.toDesign(px, py);
    return Vec2(p.x, p.y);
}

Vec2 SdlRenderer::toPixel(const Vec2& design) const {
    SDL_FPoint p = state_->box.toPixel(design.x, design.y);
    return Vec2(p.x, p.y);
}

void SdlRenderer::beginFrame() {
    // A frame resized past a detail threshold brings the textures to the detail it needs.
    TextureCache::getInstance()->updateDetail();
    // Picks up a resize since the last frame, and must precede pushScissor, which converts its
    // rectangle to pixels with this letterbox.
    updateLetterbox();
    // Pushes left without a pop in the last frame must not narrow this one.
    scissors_.clear();
    if (state_->target) {
        drawRecorded();               // a frame begun and never ended
        state_->framePending = true;  // cleared piece by piece as it is drawn
        rasterCalls_ = rasterTriangles_ = 0;
        callOpen_ = false;
        pushScissor(Rect(0, 0, design_.width, design_.height));
        return;
    }
    SDL_RenderSetClipRect(state_->renderer, nullptr);
    SDL_SetRenderDrawColor(state_->renderer, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(state_->renderer);
    state_->batch.resetStats();
    // Starting from the clear colour makes a change of that colour alone count as a changed frame.
    state_->digest = digestBytes(kDigestStart, &clear_, sizeof clear_);
    // Nothing outside the design area is drawn: the bars stay bars.
    pushScissor(Rect(0, 0, design_.width, design_.height));
}

void SdlRenderer::setRasterThreads(int threads) {
    // A frame already recorded is finished with the present workers before they are replaced.
    drawRecorded();
    // Zero and negative requests become 1.
    threads = std::clamp(threads, 1, 64);
    if (threads == getRasterThreads()) return;
    state_->workers.reset();
    // The pool is built with one thread fewer than asked for; for 1 there is no pool, and
    // drawRecorded falls back to inlineWorkers.
    if (threads > 1) state_->workers = std::make_unique<detail::RasterWorkers>(threads - 1);
}

int SdlRenderer::getRasterThreads() const {
    return state_->workers ? state_->workers->threads() : 1;
}

void SdlRenderer::drawRecorded() {
    if (!state_->target || !state_->framePending) return;
    // Lowered so that a recorded frame is drawn once, however many of the callers (endFrame,
    // saveScreenshot, the setters) ask for it.
    state_->framePending = false;
    SDL_Surface* t = state_->target;
    // Packs the colour in the surface's own pixel format, as the rasteriser writes straight into
    // its memory.
    const uint32_t clear = SDL_MapRGBA(t->format, clear_.r, clear_.g, clear_.b, clear_.a);
    state_->frame.draw(static_cast<uint8_t*>(t->pixels), t->pitch, t->w, t->h, clear,
                       state_->workers ? *state_->workers : state_->inlineWorkers);
}

void SdlRenderer::setPartialRedraw(bool partial) {
    // The pending frame is drawn under the old setting before the mode switches.
    drawRecorded();
    state_->frame.setKeepPrevious(partial && state_->target != nullptr);
}

void SdlRenderer::invalidate() {
    // Covers both routes: the rasteriser loses its previous frame, and the zeroed digest makes the
    // next SDL frame compare as different.
    state_->frame.forgetPrevious();
    state_->lastDigest = 0;
}

bool SdlRenderer::lastFrameChanged() const {
    // Without a kept previous frame there is nothing to compare with, so the answer is true.
    if (state_->target)
        return !state_->frame.keepsPrevious() || !state_->frame.changedRects().empty();
    // Set in endFrame, so it describes the last finished frame even while a new one is being
    // drawn.
    return state_->digestChanged;
}

std::vector<SdlRenderer::PixelRect> SdlRenderer::getChangedRects() const {
    // Stays empty when drawing through SDL, which tracks no rectangles.
    std::vector<PixelRect> rects;
    if (state_->target && state_->frame.keepsPrevious()) {
        for (const SDL_Rect& r : state_->frame.changedRects())
            rects.push_back(PixelRect{r.x, r.y, r.w, r.h});
    } else if (state_->target) {
        rects.push_back(PixelRect{0, 0, state_->target->w, state_->target->h});
    }
    return rects;
}

void SdlRenderer::endFrame() {
    if (state_->target) {
        drawRecorded();
        scissors_.clear();
        // Copied at the end so the getters keep reporting the finished frame while the next one
        // counts.
        lastCalls_ = rasterCalls_;
        lastTriangles_ = rasterTriangles_;
        return;
    }
    // The waiting triangles belong to the clip still in force, so they go out before it is lifted.
    state_->batch.flush(state_->renderer);
    scissors_.clear();
    SDL_RenderSetClipRect(state_->renderer, nullptr);
    int w = 0, h = 0;
    outputSize(w, h);
    // A resized output has to be shown again even if the triangles happen to be the same.
    state_->digest = digestBytes(state_->digest, &w, sizeof w);
    state_->digest = digestBytes(state_->digest, &h, sizeof h);
    state_->digestChanged = state_->digest != state_->lastDigest;
    state_->lastDigest = state_->digest;
    lastCalls_ = state_->batch.drawCalls();
    lastTriangles_ = state_->batch.triangles();
}

void SdlRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int count,
                                BlendMode blend) {
    if (!vertices || count < 3) return;
    // Vertices left over after the last whole triangle are dropped: 7 become 6.
    count -= count % 3;
    if (state_->target) {
        detail::RasterImage image;
        if (texture) {
            auto* sdlTex = dynamic_cast<SdlTexture*>(texture);
            // A texture of another backend, or one that yields no image, skips the drawing before
            // it is counted.
            if (!sdlTex || !detail::SdlTextureAccess::rasterImage(*sdlTex, image)) return;
        }
        countCall(texture, blend);
        // Any mode not named here is drawn as Alpha, matching the default in toSdl.
        detail::RasterBlend mode = blend == BlendMode::Additive ? detail::RasterBlend::Additive
                                   : blend == BlendMode::Premultiplied
                                       ? detail::RasterBlend::Premultiplied
                                   : blend == BlendMode::Opaque ? detail::RasterBlend::Opaque
                                                                : detail::RasterBlend::Alpha;
        // The buffer is reused between calls, so it seldom has to allocate once it has grown.
        state_->scratch.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const Vertex& in = vertices[i];
            SDL_Vertex& out = state_->scratch[static_cast<size_t>(i)];
            out.position = state_->box.toPixel(in.position.x, in.position.y);
            out.color = SDL_Color{in.color.r, in.color.g, in.color.b, in.color.a};
            out.tex_coord = SDL_FPoint{in.u, in.v};
        }
        // The clip travels with the triangles, which is why a scissor change needs no flush on
        // this route.
        state_->frame.add(texture, texture ? &image : nullptr, state_->scratch.data(), count, mode,
                          state_->clipPixels);
        rasterTriangles_ += count / 3;
        return;
    }
    SDL_Texture* tex = nullptr;
    if (texture) {
        auto* sdlTex = dynamic_cast<SdlTexture*>(texture);
        if (!sdlTex) return;  // a texture from another backend cannot be drawn here
        // The renderer and its id are both passed because an SDL texture belongs to the renderer
        // that created it.
        tex = detail::SdlTextureAccess::textureFor(*sdlTex, state_->renderer, id_);
        // Without an upload the triangles are skipped, since a null texture would draw them as
        // plain colour.
        if (!tex) return;
    }
    state_->scratch.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Vertex& in = vertices[i];
        SDL_Vertex& out = state_->scratch[static_cast<size_t>(i)];
        out.position = state_->box.toPixel(in.position.x, in.position.y);
        out.color = SDL_Color{in.color.r, in.color.g, in.color.b, in.color.a};
        out.tex_coord = SDL_FPoint{in.u, in.v};
    }
    // Has to run before the digest and the batch read the vertices. Untextured triangles have no
    // picture to turn.
    if (tex && software_) avoidRectShortcut(state_->scratch.data(), count);
    // Textures live while drawn (the texture cache holds them), so a pointer names a picture
    // for the frame's digest.
    state_->digest = digestBytes(state_->digest, &texture, sizeof texture);
    state_->digest = digestBytes(state_->digest, &blend, sizeof blend);
    // These are pixel positions, so a changed letterbox alters the digest even when the
    // design-space drawing is the same.
    state_->digest = digestBytes(state_->digest, state_->scratch.data(),
                                 sizeof(SDL_Vertex) * static_cast<size_t>(count));
    state_->batch.add(state_->renderer, tex, toSdl(blend), state_->scratch.data(), count);
}

// Drawing with textures A, A, B, A in one blend mode and clip counts as 3 calls. The remembered
// texture is only compared, never followed.
void SdlRenderer::countCall(Texture* texture, BlendMode blend) {
    // Counts what SDL_RenderGeometry calls the same drawing would take in window mode.
    if (!callOpen_ || texture != lastTexture_ || blend != lastBlend_) ++rasterCalls_;
    callOpen_ = true;
    lastTexture_ = texture;
    lastBlend_ = blend;
}

void SdlRenderer::applyClip() {
    if (state_->target) {
        // Window mode flushes its batch at a clip change, so the next drawing counts as a new call
        // here too.
        callOpen_ = false;
        SDL_Rect full{0, 0, state_->target->w, state_->target->h};
        if (scissors_.empty()) {
            state_->clipPixels = full;
            return;
        }
        const Rect& r = scissors_.back();
        // Design y points up and pixel y down, so the top-left pixel corner comes from the
        // rectangle's largest y.
        SDL_FPoint tl = state_->box.toPixel(r.getMinX(), r.getMaxY());
        SDL_FPoint br = state_->box.toPixel(r.getMaxX(), r.getMinY());
        SDL_Rect want{static_cast<int>(std::lround(tl.x)), static_cast<int>(std::lround(tl.y)), 0,
                      0};
        // The width is the difference of two rounded edges, so neighbouring rectangles that share
        // an edge meet without gap or overlap: edges 10.6 and 20.4 become 11 and 20, a width of 9.
        want.w = std::max(0, static_cast<int>(std::lround(br.x)) - want.x);
        want.h = std::max(0, static_cast<int>(std::lround(br.y)) - want.y);
        if (!SDL_IntersectRect(&full, &want, &state_->clipPixels))
            state_->clipPixels = SDL_Rect{0, 0, 0, 0};
        return;
    }
    if (scissors_.empty()) {
        // Reached when more scissors were popped than pushed; the clip is then lifted.
        SDL_RenderSetClipRect(state_->renderer, nullptr);
        return;
    }
    const Rect& r = scissors_.back();
    SDL_FPoint tl = state_->box.toPixel(r.getMinX(), r.getMaxY());
    SDL_FPoint br = state_->box.toPixel(r.getMaxX(), r.getMinY());
    SDL_Rect clip;
    // Here the edges round outwards, so pixels partly covered are kept: 10.6 and 20.4 become 10
    // and 21, a width of 11.
    clip.x = static_cast<int>(std::floor(tl.x));
    clip.y = static_cast<int>(std::floor(tl.y));
    clip.w = std::max(0, static_cast<int>(std::ceil(br.x)) - clip.x);
    clip.h = std::max(0, static_cast<int>(std::ceil(br.y)) - clip.y);
    if (clip.w == 0 || clip.h == 0) {
        // SDL treats an empty clip as "no clip"; a one-pixel clip far outside hides all.
        clip = SDL_Rect{-10, -10, 1, 1};
    }
    SDL_RenderSetClipRect(state_->renderer, &clip);
}

void SdlRenderer::pushScissor(const Rect& designRect) {
    // SDL applies the clip in force when a call is issued, so triangles batched under the old clip
    // must go out first.
    if (state_->renderer) state_->batch.flush(state_->renderer);
    Rect r = designRect;
    // A nested scissor can only narrow its parent: x from 50 to 150 inside 0 to 100 leaves 50 to
    // 100.
    if (!scissors_.empty()) r = scissors_.back().intersection(designRect);
    scissors_.push_back(r);
    // Makes a clip that moves over unchanged triangles count as a changed frame.
    state_->digest = digestBytes(state_->digest, &r, sizeof r);
    applyClip();
}

void SdlRenderer::popScissor() {
    if (state_->renderer) state_->batch.flush(state_->renderer);
    // A pop on an empty stack does nothing.
    if (!scissors_.empty()) scissors_.pop_back();
    // A marker of three bytes, so that the same triangles drawn before or after the pop give
    // different digests.
    state_->digest = digestBytes(state_->digest, "pop", 3);
    applyClip();
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    // Recorded triangles are not in the image until this runs; on the SDL route it does nothing.
    drawRecorded();
    if (state_->target) return detail::saveSurfaceToPng(state_->target, path);
    // Triangles still in the batch would be missing from the picture read back. SDL leaves the
    // back buffer undefined after a present, so the screenshot belongs before it.
    state_->batch.flush(state_->renderer);
    return detail::saveRendererToPng(state_->renderer, path);
}

}  // namespace engine
