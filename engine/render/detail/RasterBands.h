#pragma once
// Internal: drawing one frame's triangles with the engine's rasteriser on several threads.
// The frame's triangles are recorded in order; at the end of the frame the target is cut
// into horizontal bands, one per thread, and every thread draws all the triangles clipped to
// its own band, in the recorded order. Each pixel is drawn by one thread only, with the same
// arithmetic as a single-threaded frame, so the picture is exactly the same.

#include <SDL.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Renderer.h"
#include "engine/render/detail/SoftRaster.h"

namespace engine::detail {

// A fixed set of threads that run numbered tasks together and wait for all of them.
class RasterWorkers {
public:
    explicit RasterWorkers(int threads);  // threads besides the caller's
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    // Runs task(0) .. task(count - 1), the caller taking its share; returns when all ended.
    void run(int count, const std::function<void(int)>& task);
    [[nodiscard]] int threads() const { return static_cast<int>(threads_.size()) + 1; }

private:
    void work();
    void runTasks();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable done_;
    const std::function<void(int)>* task_ = nullptr;  // guarded by mutex_
    int count_ = 0;                                   // guarded by mutex_
    int next_ = 0;                                    // guarded by mutex_
    int running_ = 0;                                 // tasks taken and not finished
    unsigned generation_ = 0;                         // one per run
    bool stop_ = false;
};

// One frame's recorded drawing.
class RasterFrame {
public:
    // Records count / 3 triangles (positions in target pixels) with their clip rectangle.
    // image may be null for solid colour; texture (may be null) is held until the frame is
    // drawn, so its pixels stay.
    void add(Texture* texture, const RasterImage* image, const SDL_Vertex* vertices, int count,
             RasterBlend blend, const SDL_Rect& clip);
    [[nodiscard]] bool empty() const { return calls_.empty(); }
    // Draws everything recorded into the target, on the workers' threads, and forgets it.
    void draw(uint8_t* pixels, int pitch, int width, int height, RasterWorkers& workers);

private:
    struct Call {
        RefPtr<Texture> texture;
        RasterImage image;
        bool textured = false;
        RasterBlend blend = RasterBlend::Alpha;
        SDL_Rect clip{0, 0, 0, 0};
        size_t first = 0;  // in vertices_ / 3 = triangles
        size_t count = 0;  // triangles
    };
    std::vector<Call> calls_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<float> rows_;  // per triangle: top and bottom y, to skip other bands
};

}  // namespace engine::detail
