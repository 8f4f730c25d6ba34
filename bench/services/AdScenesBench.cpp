// The cost of the advertisement scenes. One iteration is one frame at 60 frames a second of
// virtual time (scheduler, actions, the 0.1 s poll, the ad service's step, and with /1 the
// drawing at 450 x 796 on the headless rasteriser) of:
//   /0 an idle windowed screen: the map background, the home button and one label;
//   /1 the rewarded video's waiting scene, its load never ending (ufo wobble, poll);
//   /2 the scene between levels, its interstitial never loading (tip, spinner, poll);
//   /3 the scene between levels with no ad due (tip alone).
// BM_StandInAdShown/draw:0 and /draw:1 report the heap the stand-in advertisement holds while
// it is shown (the service's presentation and the program's overlay, with or without its
// texts drawn), measured on a second show so that the fonts and the first rasterised texts,
// which stay in the engine's process-wide caches, are not counted: the heap in use a second
// after the show minus before it, and what is left once it closed.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AdOverlay.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testing/TempDir.h"
#include "platform/Ads.h"
#include "platform/AdsSetting.h"
#include "profile/Context.h"
#include "ui/ScreenRoutes.h"
#include "ui/UILabel.h"
#include "ui/UIWindowScene.h"
#include "ui/ads/RewardVideoScene.h"
#include "ui/ads/UIWindowInterstitialScene.h"

namespace vantile {
namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 796;
constexpr double kFrame = 1.0 / 60.0;

// Heap bytes in use by the process (malloc's arenas and its mapped blocks), which counts the
// engine's C++ objects and SDL's pixel buffers alike.
long long heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

// The world of one run: a virtual clock, the director over the design space, a fresh
// profile in a temporary folder, and the advertising stand-in with the given outcomes,
// stepped every frame.
class World {
public:
    explicit World(const std::string& adsJson) {
        engine::setLogLevel(engine::LogLevel::Warn);
        engine::setLogToStderr(false);
        engine::setClock(&clock_);
        engine::FileUtils::getInstance()->setWritablePath(dir_.path());
        Context* context = Context::getInstance();
        context->reset();
        context->musicOn = false;
        context->soundOn = false;
        context->interstitialTimeoutLimit = 1000000;  // the load stays pending for the run
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setDesignResolutionSize(1592, 2816, engine::ResolutionPolicy::ShowAll);
        director->setFrameSize(kWidth, kHeight);
        director->setContentScaleFactor(1024.0f / 2816.0f);
        service_ = std::make_unique<platform::AdService>(platform::AdsSetting::fromJson(adsJson),
                                                         engine::now());
        globalAdService = service_.get();
        routes_.betweenLevelsGoalsPopup = [](engine::Scene*, int) {};
    }
    ~World() {
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(nullptr);
        director->reset();
        globalAdService = nullptr;
        service_.reset();
        engine::setClock(nullptr);
    }
    // One frame: the clock, the service, the director (drawn when a backend is given).
    void frame(engine::HeadlessBackend* backend) {
        clock_.advance(kFrame);
        service_->advanceTo(engine::now());
        engine::Director* director = engine::Director::getInstance();
        if (backend != nullptr) director->setRenderer(backend->beginFrame());
        director->mainLoop(static_cast<float>(kFrame));
        if (backend != nullptr) backend->endFrame();
    }
    platform::AdService& service() { return *service_; }
    // The scene between levels opens a goals popup that shows nothing.
    [[nodiscard]] const ScreenRoutes& routes() const { return routes_; }

private:
    engine::VirtualClock clock_;
    engine::testing::TempDir dir_{"vantile-bench-ads"};
    std::unique_ptr<platform::AdService> service_;
    ScreenRoutes routes_;
};

class IdleScreen : public UIWindowScene {
public:
    bool init() override {
        if (!UIWindowScene::init()) return false;
        initSpriteFrames();
        initBackground();
        initHomeButton();
        auto* label = UILabel::create("--", 100);
        label->setPosition(engine::Vec2(796, 1208));
        addChild(label, 10);
        return true;
    }
};

engine::Scene* buildScene(const World& world, int kind) {
    switch (kind) {
        case 0:
            return createAutoreleased<IdleScreen>();
        case 1:
            return RewardVideoScene::create(
                globalAdService->setting().adUnitId(platform::AdPurpose::Moves), [](bool) {});
        case 2:
            return UIWindowInterstitialScene::createScene(world.routes(), 20);
        default:
            return UIWindowInterstitialScene::createScene(world.routes(), 17);
    }
}

// NOLINTNEXTLINE(readability-identifier-naming): Google Benchmark's BM_ naming
void BM_AdSceneFrame(benchmark::State& state) {
    World world(R"({"moves": {"load": {"result": "never"}},
                    "interstitial": {"load": {"result": "never"}}})");
    const bool draw = state.range(1) != 0;
    engine::HeadlessBackend backend(kWidth, kHeight);
    engine::HeadlessBackend* drawing = draw ? &backend : nullptr;
    engine::Director::getInstance()->runWithScene(
        buildScene(world, static_cast<int>(state.range(0))));
    for (int i = 0; i < 120; ++i) world.frame(drawing);  // textures, texts, the first polls
    for (auto _ : state) world.frame(drawing);
    if (draw) {
        state.counters["draw_calls"] = backend.getRenderer()->getDrawCalls();
        state.counters["triangles"] = backend.getRenderer()->getTriangles();
    }
}
BENCHMARK(BM_AdSceneFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"scene", "draw"})
    ->Unit(benchmark::kMicrosecond);

// Shows one stand-in rewarded ad open 5 s and lets it close: the heap in use before the show,
// a second after it, and once it closed.
struct ShowFigures {
    long long before = 0, shown = 0, closed = 0;
    bool showing = false, wentAway = false;
};
ShowFigures showOnce(World& world, AdOverlay& overlay, engine::HeadlessBackend* backend) {
    const std::string unit = world.service().setting().adUnitId(platform::AdPurpose::Moves);
    auto ad = std::make_unique<platform::RewardedAd>(unit, &world.service());
    (void)ad->initialize();
    for (int i = 0; i < 30; ++i) world.frame(backend);
    (void)ad->loadAd(unit);
    for (int i = 0; i < 90; ++i) world.frame(backend);
    ShowFigures figures;
    figures.before = heapInUse();
    (void)ad->show(nullptr);
    for (int i = 0; i < 60; ++i) world.frame(backend);
    figures.shown = heapInUse();
    figures.showing = overlay.isShowing();
    for (int i = 0; i < 6 * 60; ++i) world.frame(backend);
    figures.closed = heapInUse();
    figures.wentAway = !overlay.isShowing();
    return figures;
}

// NOLINTNEXTLINE(readability-identifier-naming): Google Benchmark's BM_ naming
void BM_StandInAdShown(benchmark::State& state) {
    for (auto _ : state) {
        World world(R"({"moves": {"open": 5}})");
        engine::HeadlessBackend headless(kWidth, kHeight);
        engine::HeadlessBackend* backend = state.range(0) != 0 ? &headless : nullptr;
        AdOverlay overlay(world.service());
        overlay.start();
        engine::Director::getInstance()->runWithScene(createAutoreleased<IdleScreen>());
        (void)showOnce(world, overlay, backend);  // fonts opened, texts rasterised once
        const ShowFigures f = showOnce(world, overlay, backend);
        state.counters["shown_KB"] = static_cast<double>(f.shown - f.before) / 1024.0;
        state.counters["kept_after_close_KB"] = static_cast<double>(f.closed - f.before) / 1024.0;
        state.counters["showing"] = f.showing ? 1 : 0;
        state.counters["closed"] = f.wentAway ? 1 : 0;
    }
}
BENCHMARK(BM_StandInAdShown)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("draw")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantile

BENCHMARK_MAIN();
