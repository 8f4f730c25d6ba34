#include "engine/render/detail/RasterBands.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/core/SignalStack.h"

namespace engine::detail {

namespace {
std::atomic<bool> skipHidden{true};
}  // namespace

void setRasterSkipsHidden(bool skip) {
    skipHidden = skip;
}

RasterWorkers::RasterWorkers(int threads) {
    for (int i = 0; i < threads; ++i) threads_.push_back(startThread([this] { work(); }));
}

RasterWorkers::~RasterWorkers() {
    {
        // Setting the flag under the lock keeps a worker that is between its test and its sleep
        // from missing the wake-up.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    start_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void RasterWorkers::runTasks() {
    // Called with the lock not held: takes tasks until none is left.
    for (;;) {
        const std::function<void(int)>* task = nullptr;
        int index = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!task_ || next_ >= count_) return;
            task = task_;
            index = next_++;
            ++running_;
        }
        (*task)(index);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --running_;
            // Taking the last number does not end the run, since other threads may still be inside
            // earlier tasks; the one that finishes last wakes the caller.
            if (next_ >= count_ && running_ == 0) done_.notify_all();
        }
    }
}

void RasterWorkers::work() {
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The generation tells a new run from a spurious wake-up. A worker that wakes after
            // the run has ended finds no task and waits again.
            start_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
        }
        runTasks();
    }
}

void RasterWorkers::run(int count, const std::function<void(int)>& task) {
    if (count <= 0) return;
    if (threads_.empty()) {
        for (int i = 0; i < count; ++i) task(i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only a pointer is kept, which is enough because this call outlives every use of the
        // task.
        task_ = &task;
        count_ = count;
        next_ = 0;
        running_ = 0;
        ++generation_;
    }
    start_.notify_all();
    runTasks();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return next_ >= count_ && running_ == 0; });
    task_ = nullptr;
    count_ = 0;
}

bool RasterFrame::Key::operator==(const Key& o) const {
    return texture == o.texture && pixels == o.pixels && pitch == o.pitch && width == o.width &&
           height == o.height && blend == o.blend && clip.x == o.clip.x && clip.y == o.clip.y &&
           clip.w == o.clip.w && clip.h == o.clip.h && std::memcmp(v, o.v, sizeof v) == 0;
}

void RasterFrame::setKeepPrevious(bool keep) {
    keep_ = keep;
    forgetPrevious();
}

void RasterFrame::forgetPrevious() {
    havePrevious_ = false;
    coverCache_.clear();
    drawCoverCache_.clear();
    coverTextures_.clear();
    previousCalls_.clear();
    previousKeys_.clear();
}

void RasterFrame::addBounds(const Key& key, int width, int height) {
    // The rasteriser draws pixels whose centres are inside the triangle, within its clip; a
    // pixel of margin all round keeps rounding out of it.
    float left = std::min({key.v[0].position.x, key.v[1].position.x, key.v[2].position.x});
    float right = std::max({key.v[0].position.x, key.v[1].position.x, key.v[2].position.x});
    float top = std::min({key.v[0].position.y, key.v[1].position.y, key.v[2].position.y});
    float bottom = std::max({key.v[0].position.y, key.v[1].position.y, key.v[2].position.y});
    SDL_Rect box = key.clip;
    if (std::isfinite(left) && std::isfinite(right) && std::isfinite(top) &&
        std::isfinite(bottom)) {
        auto at = [](float value, int limit) {
            return int(std::clamp(value, -1.f, float(limit) + 1.f));
        };
        const int x0 = at(std::floor(left) - 1.f, width), x1 = at(std::ceil(right) + 1.f, width);
        const int y0 = at(std::floor(top) - 1.f, height), y1 = at(std::ceil(bottom) + 1.f, height);
        const SDL_Rect bounds{x0, y0, x1 - x0, y1 - y0};
        if (!SDL_IntersectRect(&key.clip, &bounds, &box)) return;
    }
    const SDL_Rect all{0, 0, width, height};
    SDL_Rect inside;
    if (!SDL_IntersectRect(&all, &box, &inside)) return;
    changed_.push_back(inside);
}

namespace {

bool touching(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

SDL_Rect bothOf(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

long long area(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

// Merges rectangles that touch until none do (so that every pixel is in one only), then
// the pairs that cost the least extra area until at most `most` are left.
void mergeRects(std::vector<SDL_Rect>& rects, size_t most) {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                if (!touching(rects[i], rects[j])) continue;
                rects[i] = bothOf(rects[i], rects[j]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
        if (merged || rects.size() <= most) continue;
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const long long cost =
                    area(bothOf(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (best < 0 || cost < best) best = cost, bi = i, bj = j;
            }
        }
        rects[bi] = bothOf(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
        merged = true;
    }
}

}  // namespace

namespace {

// The rectangle of texels inside [tx0, tx1) x [ty0, ty1) that is wholly opaque, found by
// peeling rows and columns off the edges (rounded corners, a soft rim) until the edges are
// opaque and making sure everything inside is; empty when there is none.
std::array<int, 4> opaqueInside(const RasterFrame::KeyView& a, int tx0, int ty0, int tx1, int ty1) {
    auto opaque = [&](int x, int y) { return a.pixels[y * a.pitch + x * 4 + 3] == 255; };
    auto rowOpaque = [&](int y, int from, int to) {
        for (int x = from; x < to; ++x)
            if (!opaque(x, y)) return false;
        return true;
    };
    // Peels rows and columns off the edges (rounded corners, a soft rim) until the edges
    // are opaque, then makes sure everything inside is.
    while (ty0 < ty1 && !rowOpaque(ty0, tx0, tx1)) ++ty0;
    while (ty0 < ty1 && !rowOpaque(ty1 - 1, tx0, tx1)) --ty1;
    auto columnOpaque = [&](int x) {
        for (int y = ty0; y < ty1; ++y)
            if (!opaque(x, y)) return false;
        return true;
    };
    while (tx0 < tx1 && !columnOpaque(tx0)) ++tx0;
    while (tx0 < tx1 && !columnOpaque(tx1 - 1)) --tx1;
    for (int y = ty0; y < ty1; ++y)
        if (!rowOpaque(y, tx0, tx1)) return {0, 0, 0, 0};
    return {tx0, ty0, tx1, ty1};
}

// The pixels an untinted, opaque, axis-aligned textured quad (two triangles, the first at
// `first`) covers with opaque texels only, or nothing. Its picture's texels under the quad
// are looked at; the rectangle is kept two pixels inside, clear of rounding.
std::optional<SDL_Rect> opaqueCover(const RasterFrame::KeyView& a, const RasterFrame::KeyView& b,
                                    RasterFrame::CoverCache& cache) {
    if (a.pixels == nullptr || a.pixels != b.pixels || a.blend != b.blend) return std::nullopt;
    if (a.blend != 1 + int(RasterBlend::Alpha) && a.blend != 1 + int(RasterBlend::Opaque))
        return std::nullopt;
    const SDL_Vertex* v[6] = {&a.v[0], &a.v[1], &a.v[2], &b.v[0], &b.v[1], &b.v[2]};
    float x0 = v[0]->position.x, x1 = x0, y0 = v[0]->position.y, y1 = y0;
    for (const SDL_Vertex* p : v) {
        const SDL_Color& c = p->color;
        if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) return std::nullopt;
        x0 = std::min(x0, p->position.x), x1 = std::max(x1, p->position.x);
        y0 = std::min(y0, p->position.y), y1 = std::max(y1, p->position.y);
    }
    if (!(x1 - x0 >= 32.f) || !(y1 - y0 >= 32.f) || !std::isfinite(x0 + x1 + y0 + y1))
        return std::nullopt;
    // Far beyond any screen (an absurd transform): no cover worth the arithmetic's range.
    constexpr float kFar = 1e6f;
    if (x0 < -kFar || y0 < -kFar || x1 > kFar || y1 > kFar) return std::nullopt;
    // Texture coordinates at the left and right, top and bottom, the same for every corner
    // there (no turn, no skew).
    float uLeft = -1, uRight = -1, vTop = -1, vBottom = -1;
    unsigned corners = 0;
    for (const SDL_Vertex* p : v) {
        const bool left = p->position.x == x0, right = p->position.x == x1;
        const bool top = p->position.y == y0, bottom = p->position.y == y1;
        if ((!left && !right) || (!top && !bottom)) return std::nullopt;
        float& u = left ? uLeft : uRight;
        float& t = top ? vTop : vBottom;
        if ((u >= 0 && u != p->tex_coord.x) || (t >= 0 && t != p->tex_coord.y)) return std::nullopt;
        u = p->tex_coord.x, t = p->tex_coord.y;
        corners |= 1u << ((right ? 1 : 0) + (bottom ? 2 : 0));
    }
    if (corners != 15u || uLeft == uRight || vTop == vBottom) return std::nullopt;
    if (!(std::fabs(uLeft) + std::fabs(uRight) + std::fabs(vTop) + std::fabs(vBottom) < 1e3f))
        return std::nullopt;
    const float w = float(a.width), h = float(a.height);
    int tx0 = int(std::floor(std::min(uLeft, uRight) * w));
    int tx1 = int(std::ceil(std::max(uLeft, uRight) * w));
    int ty0 = int(std::floor(std::min(vTop, vBottom) * h));
    int ty1 = int(std::ceil(std::max(vTop, vBottom) * h));
    tx0 = std::clamp(tx0, 0, a.width), tx1 = std::clamp(tx1, 0, a.width);
    ty0 = std::clamp(ty0, 0, a.height), ty1 = std::clamp(ty1, 0, a.height);
    // The opaque inside of those texels, looked for once while the picture is drawn.
    const RasterFrame::CoverKey key{a.pixels, tx0, ty0, tx1, ty1};
    auto found = cache.find(key);
    if (found == cache.end()) {
        std::array<int, 4> inner = opaqueInside(a, tx0, ty0, tx1, ty1);
        found = cache.emplace(key, RasterFrame::CoverEntry{inner, 0}).first;
    }
    found->second.used = true;
    tx0 = found->second.inner[0], ty0 = found->second.inner[1];
    tx1 = found->second.inner[2], ty1 = found->second.inner[3];
    if (tx1 - tx0 < 8 || ty1 - ty0 < 8) return std::nullopt;
    // Those texels back on the screen.
    auto toX = [&](float texel) { return x0 + (texel / w - uLeft) / (uRight - uLeft) * (x1 - x0); };
    auto toY = [&](float texel) { return y0 + (texel / h - vTop) / (vBottom - vTop) * (y1 - y0); };
    const float sx0 = std::min(toX(float(tx0)), toX(float(tx1)));
    const float sx1 = std::max(toX(float(tx0)), toX(float(tx1)));
    const float sy0 = std::min(toY(float(ty0)), toY(float(ty1)));
    const float sy1 = std::max(toY(float(ty0)), toY(float(ty1)));
    const int cx0 = int(std::ceil(sx0)) + 2, cx1 = int(std::floor(sx1)) - 2;
    const int cy0 = int(std::ceil(sy0)) + 2, cy1 = int(std::floor(sy1)) - 2;
    if (cx1 <= cx0 || cy1 <= cy0) return std::nullopt;
    SDL_Rect cover{cx0, cy0, cx1 - cx0, cy1 - cy0}, clipped;
    if (!SDL_IntersectRect(&cover, &a.clip, &clipped) ||
        !SDL_IntersectRect(&cover, &b.clip, &clipped))
        return std::nullopt;
    SDL_IntersectRect(&cover, &a.clip, &clipped);
    return clipped;
}

}  // namespace

void RasterFrame::findChangedRects(int width, int height) {
    changed_.clear();
    const bool all =
        !keep_ || !havePrevious_ || previousWidth_ != width || previousHeight_ != height;
    if (all) {
        // A new size may bring new pictures under old addresses (another texture detail).
        coverCache_.clear();
        if (width > 0 && height > 0) changed_.push_back(SDL_Rect{0, 0, width, height});
        return;
    }
    // The same triangles at the start and at the end of both frames are the same drawing;
    // between them, pairs in the same place when both frames have as many there, else every
    // one of them on either side.
    const std::vector<Key>& was = previousKeys_;
    const std::vector<Key>& now = keys_;
    size_t prefix = 0;
    const size_t shorter = std::min(was.size(), now.size());
    while (prefix < shorter && was[prefix] == now[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix &&
           was[was.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    const size_t wasEnd = was.size() - suffix, nowEnd = now.size() - suffix;
    if (prefix == nowEnd && prefix == wasEnd) return;  // the same frame
    const bool pairs = wasEnd - prefix == nowEnd - prefix;

    // Opaque pictures drawn the same in both frames (a popup's window): a change under one,
    // drawn before it in both frames, does not show. Big quads only, in the common end or
    // unchanged between the pairs.
    struct Cover {
        size_t first;  // its first triangle (the same place in both frames)
        SDL_Rect rect;
    };
    std::vector<Cover> covers;
    for (size_t q = pairs ? prefix : nowEnd; q + 1 < now.size(); ++q) {
        if (q < nowEnd && (!(was[q] == now[q]) || !(was[q + 1] == now[q + 1]))) continue;
        const Key& a = now[q];
        const float w = std::max({a.v[0].position.x, a.v[1].position.x, a.v[2].position.x}) -
                        std::min({a.v[0].position.x, a.v[1].position.x, a.v[2].position.x});
        const float h = std::max({a.v[0].position.y, a.v[1].position.y, a.v[2].position.y}) -
                        std::min({a.v[0].position.y, a.v[1].position.y, a.v[2].position.y});
        if (!(w >= 64.f && h >= 64.f) || a.pixels == nullptr) continue;
        const Key& b = now[q + 1];
        const KeyView va{a.pixels, a.pitch, a.width, a.height, a.blend, a.clip, a.v};
        const KeyView vb{b.pixels, b.pitch, b.width, b.height, b.blend, b.clip, b.v};
        if (const std::optional<SDL_Rect> cover = opaqueCover(va, vb, coverCache_)) {
            covers.push_back(Cover{q, *cover});
            ++q;  // the quad's second triangle
        }
    }
    auto add = [&](const Key& key, size_t index) {
        const size_t before = changed_.size();
        addBounds(key, width, height);
        if (changed_.size() == before) return;
        const SDL_Rect& r = changed_.back();
        for (const Cover& c : covers) {
            if (c.first > index && r.x >= c.rect.x && r.y >= c.rect.y &&
                r.x + r.w <= c.rect.x + c.rect.w && r.y + r.h <= c.rect.y + c.rect.h) {
                changed_.pop_back();
                return;
            }
        }
    };
    if (pairs) {
        for (size_t i = prefix; i < nowEnd; ++i) {
            if (was[i] == now[i]) continue;
            add(was[i], i);
            add(now[i], i);
            // Many small changes merge as they come, so the list stays short.
            if (changed_.size() > 4 * kMaxRects) mergeRects(changed_, kMaxRects);
        }
    } else {
        for (size_t i = prefix; i < wasEnd; ++i) add(was[i], i);
        for (size_t i = prefix; i < nowEnd; ++i) add(now[i], i);
    }
    mergeRects(changed_, kMaxRects);
    // Only pictures of this frame stay known (they are held until the next one, so their
    // pixels cannot change under the same address meanwhile).
    std::erase_if(coverCache_, [](auto& entry) { return !entry.second.used; });
    for (auto& entry : coverCache_) entry.second.used = false;
}

void RasterFrame::add(Texture* texture, const RasterImage* image, const SDL_Vertex* vertices,
                      int count, RasterBlend blend, const SDL_Rect& clip) {
    if (count < 3 || clip.w <= 0 || clip.h <= 0) return;
    Call c;
    c.texture = texture;
    c.textured = image != nullptr;
    if (image) c.image = *image;
    c.blend = blend;
    c.clip = clip;
    c.first = vertices_.size() / 3;
    c.count = static_cast<size_t>(count / 3);
    vertices_.insert(vertices_.end(), vertices, vertices + (count - count % 3));
    for (size_t t = 0; t < c.count; ++t) {
        const SDL_Vertex* v = vertices + t * 3;
        if (keep_) {
            Key key{texture,       c.image.pixels,    c.image.pitch,
                    c.image.width, c.image.height,    c.textured ? 1 + int(blend) : -1 - int(blend),
                    clip,          {v[0], v[1], v[2]}};
            keys_.push_back(key);
        }
        const float top = std::min({v[0].position.y, v[1].position.y, v[2].position.y});
        const float bottom = std::max({v[0].position.y, v[1].position.y, v[2].position.y});
        rows_.push_back(top);
        rows_.push_back(bottom);
    }
    calls_.push_back(std::move(c));
}

std::vector<RasterFrame::FrameCover> RasterFrame::findFrameCovers() {
    std::vector<FrameCover> covers;
    if (!skipHidden) return covers;
    // The pictures looked at are held until the next frame's look, so that an address the
    // cache knows cannot hold another picture meanwhile.
    std::vector<RefPtr<Texture>> looked;
    for (size_t ci = 0; ci < calls_.size(); ++ci) {
        const Call& c = calls_[ci];
        if (!c.textured || c.image.pixels == nullptr || !c.texture) continue;
        if (c.blend != RasterBlend::Alpha && c.blend != RasterBlend::Opaque) continue;
        // Quads as the drawing pairs them: triangles 2k and 2k + 1 of the call. The frame's
        // first quad (a background) hides nothing and would only cut the bands up.
        for (size_t i = ci == 0 ? 2 : 0; i + 1 < c.count; i += 2) {
            const SDL_Vertex* v = &vertices_[(c.first + i) * 3];
            float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
            for (int k = 1; k < 6; ++k) {
                x0 = std::min(x0, v[k].position.x), x1 = std::max(x1, v[k].position.x);
                y0 = std::min(y0, v[k].position.y), y1 = std::max(y1, v[k].position.y);
            }
            if (!(x1 - x0 >= 64.f && y1 - y0 >= 64.f)) continue;
            const int blend = 1 + int(c.blend);
            const KeyView va{
                c.image.pixels, c.image.pitch, c.image.width, c.image.height, blend, c.clip, v};
            const KeyView vb{c.image.pixels, c.image.pitch, c.image.width, c.image.height,
                             blend,          c.clip,        v + 3};
            if (looked.empty() || looked.back().get() != c.texture.get())
                looked.push_back(c.texture);
            if (const std::optional<SDL_Rect> cover = opaqueCover(va, vb, drawCoverCache_))
                covers.push_back(FrameCover{ci, i, *cover});
        }
    }
    std::erase_if(drawCoverCache_, [](auto& entry) { return !entry.second.used; });
    for (auto& entry : drawCoverCache_) entry.second.used = false;
    coverTextures_.swap(looked);
    // The last ones drawn hide the most; a few keep the pieces few.
    if (covers.size() > kMaxCovers)
        covers.erase(covers.begin(), covers.end() - static_cast<std::ptrdiff_t>(kMaxCovers));
    return covers;
}

void RasterFrame::draw(uint8_t* pixels, int pitch, int width, int height, uint32_t clear,
                       RasterWorkers& workers) {
    findChangedRects(width, height);
    // Pieces of the rectangles to draw, more than threads, taken in turn, so that a busy
    // band (the board) does not keep the others waiting.
    const int bandHeight =
        std::max(1, (height + workers.threads() * 4 - 1) / (workers.threads() * 4));
    std::vector<SDL_Rect> bands;
    for (const SDL_Rect& r : changed_) {
        for (int y = r.y; y < r.y + r.h; y += bandHeight)
            bands.push_back(SDL_Rect{r.x, y, r.w, std::min(r.y + r.h - y, bandHeight)});
    }
    // An opaque picture (a popup's window) hides whatever was drawn under it before: where a
    // band meets the last such cover drawn, that part is drawn from the cover's quad on, and
    // the rest of the band (up to four rectangles around it) is split the same way by the
    // covers drawn before. Every pixel still comes out as a whole frame draws it, as an opaque
    // texel replaces the pixel under it.
    struct Piece {
        SDL_Rect rect;
        size_t call = 0;      // the first call drawn
        size_t triangle = 0;  // within it (even: the pairs stay those of a whole frame)
    };
    const std::vector<FrameCover> covers = findFrameCovers();
    std::vector<Piece> pieces;
    const std::function<void(const SDL_Rect&, size_t)> split = [&](const SDL_Rect& b,
                                                                   size_t before) {
        // covers[0, before) may still lie over b; the last one that does is taken.
        for (size_t n = before; n-- > 0;) {
            SDL_Rect in;
            if (!SDL_IntersectRect(&b, &covers[n].rect, &in)) continue;
            pieces.push_back(Piece{in, covers[n].call, covers[n].triangle});
            const int bx1 = b.x + b.w, by1 = b.y + b.h, ix1 = in.x + in.w, iy1 = in.y + in.h;
            if (in.y > b.y) split(SDL_Rect{b.x, b.y, b.w, in.y - b.y}, n);
            if (iy1 < by1) split(SDL_Rect{b.x, iy1, b.w, by1 - iy1}, n);
            if (in.x > b.x) split(SDL_Rect{b.x, in.y, in.x - b.x, in.h}, n);
            if (ix1 < bx1) split(SDL_Rect{ix1, in.y, bx1 - ix1, in.h}, n);
            return;
        }
        pieces.push_back(Piece{b, 0, 0});
    };
    for (const SDL_Rect& b : bands) split(b, covers.size());
    const std::function<void(int)> band = [&](int k) {
        const Piece& from = pieces[size_t(k)];
        const SDL_Rect& piece = from.rect;
        RasterTarget whole{pixels, pitch, width, height, piece};
        rasterClear(whole, piece, clear);
        for (size_t ci = from.call; ci < calls_.size(); ++ci) {
            const Call& c = calls_[ci];
            RasterTarget t{pixels, pitch, width, height, c.clip};
            if (!SDL_IntersectRect(&c.clip, &piece, &t.clip)) continue;
            const int top = t.clip.y, bottom = t.clip.y + t.clip.h;
            // Pairs of triangles (two may make one rectangle), as a single thread draws them.
            auto reaches = [&](size_t n) {
                // A triangle covers rows ceil(top - 0.5) .. ceil(bottom - 0.5) - 1.
                const size_t tri = c.first + n;
                return rows_[tri * 2 + 1] >= float(top) - 1.f &&
                       rows_[tri * 2] <= float(bottom) + 1.f;
            };
            for (size_t i = ci == from.call ? from.triangle : 0; i < c.count; i += 2) {
                const size_t pair = std::min<size_t>(2, c.count - i);
                if (!reaches(i) && !(pair == 2 && reaches(i + 1))) continue;
                rasterTriangles(t, c.textured ? &c.image : nullptr, &vertices_[(c.first + i) * 3],
                                static_cast<int>(pair * 3), c.blend);
            }
        }
    };
    workers.run(static_cast<int>(pieces.size()), band);
    if (keep_) {
        previousCalls_.swap(calls_);
        previousKeys_.swap(keys_);
        havePrevious_ = true;
        previousWidth_ = width;
        previousHeight_ = height;
    }
    calls_.clear();
    keys_.clear();
    vertices_.clear();
    rows_.clear();
}

}  // namespace engine::detail
