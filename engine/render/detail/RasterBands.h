#pragma once
// Internal: drawing one frame's triangles with the engine's rasteriser on several threads.
// The frame's triangles are recorded in order; at the end of the frame the target is cut
// into horizontal bands, one per thread, and every thread draws all the triangles clipped to
// its own band, in the recorded order. Each pixel is drawn by one thread only, with the same
// arithmetic as a single-threaded frame, so the picture is exactly the same.

#include <SDL.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Renderer.h"
#include "engine/render/detail/SoftRaster.h"

namespace engine::detail {

// Whether what an opaque picture hides is left undrawn (on by default); off draws every
// triangle everywhere, for comparing pictures.
void setRasterSkipsHidden(bool skip);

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

// One frame's recorded drawing. With `keep` on, the frame remembers what it drew last time
// and draws again only the rectangles where this frame's triangles differ from the last
// one's (a triangle added, gone, moved, recoloured, clipped otherwise or of another
// picture): every pixel it draws is cleared and drawn from all the triangles in order,
// exactly as a whole frame would (the rasteriser's pixels do not depend on the clip), and
// the other pixels are kept, as no triangle touching them has changed.
class RasterFrame {
public:
    // At most this many rectangles are drawn again; more are merged.
    static constexpr size_t kMaxRects = 12;
    // At most this many opaque pictures of a frame spare the drawing under them.
    static constexpr size_t kMaxCovers = 4;
    // The opaque inside of a picture's texels, by picture and texel rectangle.
    using CoverKey = std::tuple<const uint8_t*, int, int, int, int>;
    struct CoverEntry {
        std::array<int, 4> inner;  // x0, y0, x1, y1 (empty: none)
        bool used = false;         // looked at this frame
    };
    using CoverCache = std::map<CoverKey, CoverEntry>;
    // What the look for opaque pictures over a changed rectangle reads of a triangle.
    struct KeyView {
        const uint8_t* pixels;
        int pitch, width, height;
        int blend;  // 1 + RasterBlend for a textured triangle, below 0 for a solid one
        SDL_Rect clip;
        const SDL_Vertex* v;
    };
    // Remembers each frame for the next (see above); off draws every row every time.
    void setKeepPrevious(bool keep);
    [[nodiscard]] bool keepsPrevious() const { return keep_; }
    // The next draw draws every row (a new target, a resized one, or pixels of unknown state).
    void forgetPrevious();
    // Records count / 3 triangles (positions in target pixels) with their clip rectangle.
    // image may be null for solid colour; texture (may be null) is held until the frame is
    // drawn, so its pixels stay.
    void add(Texture* texture, const RasterImage* image, const SDL_Vertex* vertices, int count,
             RasterBlend blend, const SDL_Rect& clip);
    [[nodiscard]] bool empty() const { return calls_.empty(); }
    // Draws what was recorded into the target on the workers' threads, each drawn row first
    // cleared to `clear` (a pixel of the target's format), and forgets it (or keeps it as the
    // last frame).
    void draw(uint8_t* pixels, int pitch, int width, int height, uint32_t clear,
              RasterWorkers& workers);
    // The rectangles the last draw changed, apart from each other (empty: the picture is
    // the same).
    [[nodiscard]] const std::vector<SDL_Rect>& changedRects() const { return changed_; }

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
    // Everything a triangle's pixels depend on, to tell whether two frames drew the same.
    struct Key {
        const void* texture;
        const uint8_t* pixels;
        int pitch, width, height;
        int blend;
        SDL_Rect clip;
        SDL_Vertex v[3];
        [[nodiscard]] bool operator==(const Key& other) const;
    };
    // Adds the pixels a triangle may touch (its bounding box within its clip) to changed_.
    void addBounds(const Key& key, int width, int height);
    // What to draw this time: all, or where this frame and the last one differ.
    void findChangedRects(int width, int height);
    // The opaque quads of this frame (big ones only) and the pixels each wholly covers.
    struct FrameCover {
        size_t call;
        size_t triangle;  // the quad's first, within the call
        SDL_Rect rect;
    };
    std::vector<FrameCover> findFrameCovers();

    std::vector<Call> calls_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<float> rows_;  // per triangle: top and bottom y, to skip other bands
    std::vector<Key> keys_;    // per triangle, when keeping frames

    bool keep_ = false;
    bool havePrevious_ = false;
    int previousWidth_ = 0;
    int previousHeight_ = 0;
    std::vector<Call> previousCalls_;  // hold the last frame's textures, so pointers stay unique
    std::vector<Key> previousKeys_;
    std::vector<SDL_Rect> changed_;
    CoverCache coverCache_;
    CoverCache drawCoverCache_;  // the same for the covers of the frame being drawn
    std::vector<RefPtr<Texture>> coverTextures_;  // the pictures drawCoverCache_ knows
};

}  // namespace engine::detail
