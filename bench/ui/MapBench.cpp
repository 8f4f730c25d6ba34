// The level map and the wheel with the game's own art and texts, offscreen at
// 450 x 796 pixels on the headless rasteriser:
//   BM_BuildMap/N     building the map scene with N levels, all won (one
//                     iteration = one createScene);
//   BM_MapFirstFrame/N the first frame of a new map replacing the old one (its near pages
//                     decorated);
//   BM_ScrollMapFast  one frame of the 202-level map while a finger flings it up
//                     and down (about 4400 points a second); the median and 99th
//                     percentile frame times are reported as counters;
//   BM_WheelSpinFrame one frame of the wheel during its five-second spin, with
//                     the chasing bulbs;
//   BM_WheelPrize     the prize of every angle (the table lookup alone).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "board/Level.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/ScrollView.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testing/TempDir.h"
#include "platform/Activity.h"
#include "profile/Context.h"
#include "ui/Rewards.h"
#include "ui/ScreenRoutes.h"
#include "ui/StartScene.h"
#include "ui/UIButton.h"
#include "ui/UIWindowLotteryScene.h"

namespace vantile {

namespace {

// The screens take no route.
const ScreenRoutes& noRoutes() {
    static const ScreenRoutes routes;
    return routes;
}

constexpr float kFrame = 1.0f / 60.0f;

// A player who has won the first `won` of `levels` levels, in a temporary
// data folder, with boosters activated.
struct Player {
    explicit Player(int levels, int won) {
        engine::setLogLevel(engine::LogLevel::Warn);
        engine::FileUtils::getInstance()->setWritablePath(dir.path());
        platform::Activity::instance().clear();
        static const char* const kPlanets[] = {"moon", "mars", "ice", "jungle"};
        Level::list.assign(static_cast<size_t>(levels), Level{});
        for (int i = 0; i < levels; ++i)
            Level::list[static_cast<size_t>(i)].background = kPlanets[i % 4];
        Context* context = Context::getInstance();
        context->reset();
        context->load();
        context->musicOn = false;
        context->soundOn = false;
        context->notifOn = false;
        for (int i = 0; i < won; ++i) context->scores[i] = 300;
        context->boostersActivated = true;
    }
    ~Player() {
        Context::getInstance()->reset();
        Level::list.clear();
        engine::FileUtils::getInstance()->setWritablePath("");
    }
    engine::testing::TempDir dir{"vantile-bench-ui"};
};

struct Screen {
    Screen() {
        director->reset();
        director->setDesignResolutionSize(1592, 2816, engine::ResolutionPolicy::ShowAll);
        director->setContentScaleFactor(1.0f);
        director->setFrameSize(450, 796);
    }
    ~Screen() {
        director->setRenderer(nullptr);
        director->reset();
    }
    void frame() {
        director->setRenderer(backend.beginFrame());
        director->mainLoop(kFrame);
        backend.endFrame();
    }
    engine::Director* director = engine::Director::getInstance();
    engine::HeadlessBackend backend{450, 796};
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t i =
        std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[i];
}

long peakRssMb() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

void BM_BuildMap(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    Player player(levels, levels);
    Screen screen;
    // The atlases and pictures are loaded by the first map of the process.
    { const engine::RefPtr<StartScene> warm = StartScene::createScene(noRoutes(), -1, -1); }
    engine::AutoreleasePool::getInstance().clear();
    for (auto _ : state) {
        const engine::RefPtr<StartScene> map = StartScene::createScene(noRoutes(), -1, -1);
        benchmark::DoNotOptimize(map.get());
        state.PauseTiming();
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    state.counters["levels"] = levels;
}
BENCHMARK(BM_BuildMap)->Arg(12)->Arg(202)->Unit(benchmark::kMillisecond);

// The new map's first frame: the pages near the screen get their stars, everything is
// drawn (textures already decoded by an earlier map, as on every return to the map), and
// the map it replaced is let go at the end of the frame.
void BM_MapFirstFrame(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    Player player(levels, levels);
    Screen screen;
    screen.director->runWithScene(StartScene::createScene(noRoutes(), -1, -1));
    screen.frame();
    for (auto _ : state) {
        state.PauseTiming();
        screen.director->replaceScene(StartScene::createScene(noRoutes(), -1, -1));
        state.ResumeTiming();
        screen.frame();
    }
}
BENCHMARK(BM_MapFirstFrame)->Arg(12)->Arg(202)->Unit(benchmark::kMillisecond);

void BM_ScrollMapFast(benchmark::State& state) {
    Player player(202, 201);
    Screen screen;
    engine::setRandomSeed(3);
    screen.director->runWithScene(StartScene::createScene(noRoutes(), -1, -1));
    auto* map = dynamic_cast<StartScene*>(screen.director->getRunningScene());
    engine::ScrollView* view = map->scrollView();
    for (int i = 0; i < 60; ++i) screen.frame();  // textures decoded, labels rasterised
    std::vector<double> times;
    float percent = view->getScrolledPercentVertical();
    float step = -0.6f;  // about 4400 points a second over a 202-level map
    for (auto _ : state) {
        percent += step;
        if (percent < 0 || percent > 100) {
            step = -step;
            percent = std::clamp(percent, 0.f, 100.f);
        }
        const auto start = std::chrono::steady_clock::now();
        view->jumpToPercentVertical(percent);
        screen.frame();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    state.counters["median_ms"] = percentile(times, 0.5);
    state.counters["p99_ms"] = percentile(times, 0.99);
    state.counters["draw_calls"] = screen.backend.getRenderer()->getDrawCalls();
    state.counters["peak_rss_MB"] = static_cast<double>(peakRssMb());
}
BENCHMARK(BM_ScrollMapFast)->Unit(benchmark::kMillisecond)->Iterations(1200);

void BM_WheelSpinFrame(benchmark::State& state) {
    Player player(12, 12);
    Screen screen;
    engine::setRandomSeed(5);
    std::vector<double> times;
    UIWindowLotteryScene* wheel = nullptr;
    int frameInSpin = 0;
    for (auto _ : state) {
        if (!wheel || frameInSpin == 300) {
            state.PauseTiming();
            Context::getInstance()->lastDailyLotteryClaimed = 0;
            screen.director->reset();
            screen.director->setDesignResolutionSize(1592, 2816, engine::ResolutionPolicy::ShowAll);
            screen.director->setFrameSize(450, 796);
            screen.director->runWithScene(UIWindowLotteryScene::createScene(noRoutes()));
            wheel = dynamic_cast<UIWindowLotteryScene*>(screen.director->getRunningScene());
            screen.frame();
            wheel->startSpin();
            frameInSpin = 0;
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        screen.frame();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        ++frameInSpin;
    }
    state.counters["median_ms"] = percentile(times, 0.5);
    state.counters["p99_ms"] = percentile(times, 0.99);
}
BENCHMARK(BM_WheelSpinFrame)->Unit(benchmark::kMillisecond)->Iterations(900);

void BM_WheelPrize(benchmark::State& state) {
    int angle = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Rewards::wheelPrize(angle));
        angle = (angle + 37) % 361;
    }
}
BENCHMARK(BM_WheelPrize);

}  // namespace

}  // namespace vantile

BENCHMARK_MAIN();
