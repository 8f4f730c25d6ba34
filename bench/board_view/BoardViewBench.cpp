// Frame time of the board on screen while it is busiest, headless at 450 x 796 pixels with
// the engine's own rasteriser: on a full board, two magic pieces are swapped (rays and
// glows to every piece, the sweep of the whole board a second later) while a bomb, a
// line, a rocket and a cross go off and the board cascades and refills. One iteration is
// one frame (actions, skeletons and drawing); the play starts again on a fresh board when
// it has come to rest. Reported: the median and the 99th percentile of the frame time, the
// draw calls per frame (median and most), and the memory the views of a full board hold.
//
// Also: BM_BoardAtRest, the same board doing nothing (pulsing arrows, skeleton loops).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <vector>

#include "board/Level.h"
#include "board_view/GameBoard.h"
#include "board_view/Geometry.h"
#include "board_view/testing/TestBoardScene.h"
#include "board_view/testing/ViewCheck.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "profile/Config.h"

namespace {

using vantile::Coords;
using vantile::PowerUp;

int quiet(int x, int y) {
    return (x + 2 * y) % 5 + 1;
}

// A full board of plain pieces (no ready match) with two magic pieces side by side in
// the middle, a bomb, a horizontal and a vertical line and a cross piece in the upper rows,
// goal 51 for the arrows, blockers and tiles along the edges.
std::string busyLevel() {
    std::ostringstream grid;
    for (int y = 8; y >= 0; --y) {
        for (int x = 0; x < 9; ++x) {
            const int q = quiet(x, y);
            if ((x == 4 || x == 5) && y == 4) {
                grid << "10";
            } else if (x == 3 && y == 7) {
                grid << q << "/b";
            } else if (x == 1 && y == 7) {
                grid << q << "/h";
            } else if (x == 6 && y == 8) {
                grid << q << "/v";
            } else if (x == 4 && y == 6) {
                grid << q << "/x";
            } else if (x == 0 && y == 8) {
                grid << "22/" << q;
            } else if (y == 0) {
                grid << q << "/34";
            } else {
                grid << q;
            }
            grid << (x < 8 ? " " : "\n");
        }
    }
    return "77 30 astronaut mars\n5 1 1 2 1 3 1 4 1 5 1\n2 51 3 1 20\n" + grid.str() + "0\n";
}

// The engine set up as the game runs it, drawing offscreen.
class Screen {
public:
    Screen() : backend_(450, 796, engine::HeadlessBackend::Drawing::Raster) {
        engine::setLogLevel(engine::LogLevel::Warn);
        engine::setClock(&clock_);
        auto* director = engine::Director::getInstance();
        director->reset();
        director->setDesignResolutionSize(1592, 2816, engine::ResolutionPolicy::ShowAll);
        director->setFrameSize(450, 796);
        director->setContentScaleFactor(1.0f);
        if (vantile::Config::get() == nullptr) vantile::Config::load("config.plist");
        level_ = vantile::Level(busyLevel(), "");
        vantile::X_OFF = vantile::boardOffsetX(level_.enableSize().first);
        vantile::Y_OFF = vantile::Config::get()->boardOffsetY;
    }
    ~Screen() {
        view_.reset();
        auto* director = engine::Director::getInstance();
        director->setRenderer(nullptr);
        director->reset();
        engine::setClock(nullptr);
    }

    // Whether the planet's background is drawn behind the board.
    void setBackground(bool on) { background_ = on; }

    // A fresh board on a fresh scene, shown for one frame.
    void start() {
        if (view_) view_->attach(nullptr);
        board_.reset();
        engine::Scene* scene = engine::Scene::create();
        engine::Sprite* bg =
            background_ ? engine::Sprite::create("backgrounds/background_mars.jpg") : nullptr;
        if (bg != nullptr) {
            bg->setPosition(796, 1408);
            scene->addChild(bg, -100);
        }
        auto* director = engine::Director::getInstance();
        if (director->getRunningScene() != nullptr) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        view_ = std::make_unique<vantile::TestBoardScene>(scene);
        view_->setGoal(51, 3, engine::Vec2(400, 2500));
        view_->setGoal(1, 20, engine::Vec2(800, 2500));
        board_ = std::make_unique<vantile::GameBoard>(*view_, level_);
        view_->attach(board_.get());
        frame();
    }

    // The busiest moment: the double magic swap and four power-ups at once.
    void storm() {
        board_->swap({4, 4}, {5, 4});
        board_->boosters({{{2, 7}, PowerUp::Bomb}, {{6, 8}, PowerUp::Veritical}});
    }

    // One frame of 1/60 s; its draw calls.
    int frame() {
        auto* director = engine::Director::getInstance();
        director->setRenderer(backend_.beginFrame());
        clock_.advance(1.0 / 60);
        director->mainLoop(1.0f / 60);
        backend_.endFrame();
        return backend_.getRenderer()->getDrawCalls();
    }

    // At rest and every effect gone.
    [[nodiscard]] bool still() const {
        return view_->pending() == 0 &&
               !vantile::effectsPlaying(*board_,
                                        engine::Director::getInstance()->getRunningScene());
    }

    [[nodiscard]] const vantile::Level& level() const { return level_; }
    [[nodiscard]] vantile::TestBoardScene& view() { return *view_; }

private:
    engine::VirtualClock clock_;
    engine::HeadlessBackend backend_;
    vantile::Level level_;
    std::unique_ptr<vantile::TestBoardScene> view_;
    std::unique_ptr<vantile::GameBoard> board_;
    bool background_ = true;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Heap bytes in use (glibc).
std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

void BM_BusiestBoardFrame(benchmark::State& state) {  // NOLINT(readability-identifier-naming)
    Screen screen;
    screen.setBackground(state.range(0) != 0);
    screen.start();
    // Warm up once through a whole storm: textures uploaded, skeletons parsed.
    screen.storm();
    for (int i = 0; i < 600 && !screen.still(); ++i) screen.frame();
    screen.start();
    screen.storm();
    std::vector<double> times;
    std::vector<double> calls;
    int framesInPlay = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int drawCalls = screen.frame();
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
        calls.push_back(drawCalls);
        // The storm has passed: begin another on a fresh board (not timed).
        if (++framesInPlay > 600 || screen.still()) {
            state.PauseTiming();
            screen.start();
            screen.storm();
            framesInPlay = 0;
            state.ResumeTiming();
        }
    }
    state.counters["median_ms"] = percentile(times, 0.5);
    state.counters["p99_ms"] = percentile(times, 0.99);
    state.counters["max_ms"] = percentile(times, 1.0);
    state.counters["draw_calls_median"] = percentile(calls, 0.5);
    state.counters["draw_calls_max"] = percentile(calls, 1.0);
}
// Argument 0: the board alone on a cleared frame; 1: over the planet's full-screen picture.
BENCHMARK(BM_BusiestBoardFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3000);

void BM_BoardAtRest(benchmark::State& state) {  // NOLINT(readability-identifier-naming)
    Screen screen;
    screen.setBackground(state.range(0) != 0);
    screen.start();
    for (int i = 0; i < 30; ++i) screen.frame();
    std::vector<double> times;
    int drawCalls = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        drawCalls = screen.frame();
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
    }
    state.counters["median_ms"] = percentile(times, 0.5);
    state.counters["p99_ms"] = percentile(times, 0.99);
    state.counters["draw_calls"] = drawCalls;
}
BENCHMARK(BM_BoardAtRest)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

// The memory the views of a full board hold: the heap in use with the board built, less
// the heap before (art, skeletons and text already cached by an earlier board).
void BM_FullBoardViewsMemory(benchmark::State& state) {  // NOLINT(readability-identifier-naming)
    Screen screen;
    screen.start();
    std::size_t held = 0;
    std::size_t nodes = 0;
    for (auto _ : state) {
        engine::Scene* scene = engine::Scene::create();
        scene->retain();
        vantile::TestBoardScene view(scene);
        const std::size_t before = heapInUse();
        {
            vantile::GameBoard board(view, screen.level());
            held = heapInUse() - before;
            nodes = scene->getChildrenCount();
            benchmark::DoNotOptimize(board.getRandom());
        }
        scene->release();
    }
    state.counters["views_bytes"] = static_cast<double>(held);
    state.counters["scene_nodes"] = static_cast<double>(nodes);
    state.counters["bytes_per_node"] = nodes ? static_cast<double>(held) / nodes : 0;
}
BENCHMARK(BM_FullBoardViewsMemory)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
