#include "engine/render/detail/RasterBands.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SignalStack.h"

namespace engine::detail {

RasterWorkers::RasterWorkers(int threads) {
    for (int i = 0; i < threads; ++i) threads_.push_back(startThread([this] { work(); }));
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
        const float top = std::min({v[0].position.y, v[1].position.y, v[2].position.y});
        const float bottom = std::max({v[0].position.y, v[1].position.y, v[2].position.y});
        rows_.push_back(top);
        rows_.push_back(bottom);
    }
    calls_.push_back(std::move(c));
}

void RasterFrame::draw(uint8_t* pixels, int pitch, int width, int height, RasterWorkers& workers) {
    // More bands than threads, taken in turn, so that a busy band (the board) does not keep
    // the others waiting.
    const int bands = std::max(1, std::min(workers.threads() * 4, height));
    const int bandHeight = (height + bands - 1) / bands;
    const std::function<void(int)> band = [&](int k) {
        const int y0 = k * bandHeight, y1 = std::min(height, y0 + bandHeight);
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
    workers.run(bands, band);
    calls_.clear();
    vertices_.clear();
    rows_.clear();
}

}  // namespace engine::detail
