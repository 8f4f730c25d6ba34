#include "engine/render/detail/RasterBands.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::detail {

RasterWorkers::RasterWorkers(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

RasterWorkers::~RasterWorkers() {
    {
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
            if (next_ >= count_ && running_ == 0) done_.notify_all();
        }
    }
}

void RasterWorkers::work() {
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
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
    previousCalls_.clear();
    previousKeys_.clear();
}

void RasterFrame::markRows(const Key& key, std::vector<uint8_t>& dirty, int height) {
    // The rasteriser draws rows ceil(top - 0.5) .. ceil(bottom - 0.5) - 1 of a triangle,
    // within its clip.
    float top = std::min({key.v[0].position.y, key.v[1].position.y, key.v[2].position.y});
    float bottom = std::max({key.v[0].position.y, key.v[1].position.y, key.v[2].position.y});
    int from = key.clip.y, to = key.clip.y + key.clip.h;
    if (std::isfinite(top) && std::isfinite(bottom)) {
        from = std::max(from, int(std::clamp(std::ceil(top - 0.5f) - 1.f, -1.f, float(height))));
        to = std::min(to, int(std::clamp(std::ceil(bottom - 0.5f) + 1.f, -1.f, float(height))));
    }
    from = std::max(from, 0);
    to = std::min(to, height);
    if (from < to) std::fill(dirty.begin() + from, dirty.begin() + to, uint8_t(1));
}

void RasterFrame::findChangedRows(int width, int height) {
    dirty_.assign(static_cast<size_t>(std::max(height, 0)), 0);
    const bool all =
        !keep_ || !havePrevious_ || previousWidth_ != width || previousHeight_ != height;
    if (all) {
        std::fill(dirty_.begin(), dirty_.end(), uint8_t(1));
    } else {
        // The same triangles at the start and at the end of both frames are the same
        // drawing; between them, pairs in the same place when both frames have as many
        // there, else every one of them on either side.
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
        if (wasEnd - prefix == nowEnd - prefix) {
            for (size_t i = prefix; i < nowEnd; ++i) {
                if (was[i] == now[i]) continue;
                markRows(was[i], dirty_, height);
                markRows(now[i], dirty_, height);
            }
        } else {
            for (size_t i = prefix; i < wasEnd; ++i) markRows(was[i], dirty_, height);
            for (size_t i = prefix; i < nowEnd; ++i) markRows(now[i], dirty_, height);
        }
    }
    changed_.clear();
    for (int y = 0; y < height;) {
        if (!dirty_[size_t(y)]) {
            ++y;
            continue;
        }
        int end = y;
        while (end < height && dirty_[size_t(end)]) ++end;
        changed_.push_back(Rows{y, end});
        y = end;
    }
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

void RasterFrame::draw(uint8_t* pixels, int pitch, int width, int height, uint32_t clear,
                       RasterWorkers& workers) {
    findChangedRows(width, height);
    // Pieces of the rows to draw, more than threads, taken in turn, so that a busy band (the
    // board) does not keep the others waiting.
    const int bandHeight =
        std::max(1, (height + workers.threads() * 4 - 1) / (workers.threads() * 4));
    std::vector<Rows> pieces;
    for (const Rows& r : changed_) {
        for (int y = r.top; y < r.bottom; y += bandHeight)
            pieces.push_back(Rows{y, std::min(r.bottom, y + bandHeight)});
    }
    const std::function<void(int)> band = [&](int k) {
        const int y0 = pieces[size_t(k)].top, y1 = pieces[size_t(k)].bottom;
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(pixels + y * pitch);
            std::fill(row, row + width, clear);
        }
        for (const Call& c : calls_) {
            RasterTarget t{pixels, pitch, width, height, c.clip};
            const int top = std::max(t.clip.y, y0);
            const int bottom = std::min(t.clip.y + t.clip.h, y1);
            if (bottom <= top) continue;
            t.clip.y = top;
            t.clip.h = bottom - top;
            for (size_t i = 0; i < c.count; ++i) {
                const size_t tri = c.first + i;
                // A triangle covers rows ceil(top - 0.5) .. ceil(bottom - 0.5) - 1.
                if (rows_[tri * 2 + 1] < float(top) - 1.f || rows_[tri * 2] > float(bottom) + 1.f)
                    continue;
                rasterTriangle(t, c.textured ? &c.image : nullptr, &vertices_[tri * 3], c.blend);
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
