// The splash, cold as at the start of the process (no atlas, texture, text or sound decoded
// yet, the level files not read), headless at 450 x 796 with the game's generated art:
//   BM_SplashFirstFrame      creating the splash scene (level files, music preload, the splash
//                            atlas, the first loading step) and drawing its first frame;
//   BM_SplashToPlayButton    the whole loading sequence on virtual time until the play button
//                            shows (19 atlases, one per 0.1 s step); draw:1 draws every
//                            frame as on screen, draw:0 only steps them; decoded:1 starts
//                            with the pictures and sounds already decoded, which leaves the
//                            splash's own work (reading the atlases, the steps, the frames);
// Counters: virtual seconds and frames to the button, the decoded texture bytes and the peak
// resident memory of the process once all nineteen atlases are loaded.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>

#include "board/Level.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "platform/Activity.h"
#include "platform/Analytics.h"
#include "profile/Config.h"
#include "profile/Context.h"
#include "ui/Audio.h"
#include "ui/IntroScene.h"
#include "ui/ScreenRoutes.h"
#include "ui/UICaches.h"

namespace {

// The screens take no route.
const vantile::ScreenRoutes& noRoutes() {
    static const vantile::ScreenRoutes routes;
    return routes;
}

using vantile::IntroScene;

constexpr int kWidth = 450, kHeight = 796;

double peakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Everything the process has decoded or read so far is forgotten: the next splash starts as
// the first one of a process does. keepDecoded keeps the decoded pictures, texts and sounds
// (the atlases are still read again, their pictures found decoded).
void forgetEverything(bool keepDecoded = false) {
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance().clear();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    if (!keepDecoded) {
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::Label::clearTextCache();
        engine::AudioEngine::uncacheAll();
    }
    vantile::UICaches::get().reset();
    IntroScene::resetLoading();
    vantile::Context::getInstance()->reset();
    vantile::Audio::reset();
}

// The world of a fresh install on the desktop: consent answered at once, no remote service.
void prepareWorld(const std::string& writable) {
    engine::setLogToStderr(false);
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::FileUtils::getInstance()->setWritablePath(writable);
    platform::Analytics::instance().setOutputFile("");
    auto& activity = platform::Activity::instance();
    activity.clear();
    activity.define("checkedConsent", platform::Activity::kBoolSig,
                    platform::Activity::BoolMethod([] { return true; }));
    activity.define("canRequestAds", platform::Activity::kBoolSig,
                    platform::Activity::BoolMethod([] { return true; }));
    activity.define("consentErrorCode", platform::Activity::kIntSig,
                    platform::Activity::IntMethod([] { return 0; }));
    vantile::Config::load("config.plist");
}

struct Screen {
    Screen()
        : harness({static_cast<float>(kWidth), static_cast<float>(kHeight)}, {1592, 2816}),
          backend(kWidth, kHeight) {
        engine::Director::getInstance()->setContentScaleFactor(1024.0f / 2816.0f);
        vantile::Context::getInstance()->load();
    }
    engine::testing::Harness harness;
    engine::HeadlessBackend backend;
};

void BM_SplashFirstFrame(benchmark::State& state) {
    const engine::testing::TempDir folder("vantile-bench-ui");
    prepareWorld(folder.path());
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything();
        auto screen = std::make_unique<Screen>();
        state.ResumeTiming();
        IntroScene* splash = IntroScene::createScene(noRoutes());
        screen->harness.runScene(splash);
        screen->backend.renderFrame();
        benchmark::DoNotOptimize(splash);
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    state.counters["levels"] = static_cast<double>(vantile::Level::list.size());
    forgetEverything();
}
BENCHMARK(BM_SplashFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SplashToPlayButton(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    const bool keepDecoded = state.range(1) != 0;
    const engine::testing::TempDir folder("vantile-bench-ui");
    prepareWorld(folder.path());
    double virtualSeconds = 0, frames = 0, textureBytes = 0, peak = 0;
    if (keepDecoded) {
        // Decodes everything once, untimed.
        forgetEverything();
        Screen screen;
        screen.harness.runScene(IntroScene::createScene(noRoutes()));
        screen.harness.advance(3.0);
    }
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything(keepDecoded);
        auto screen = std::make_unique<Screen>();
        state.ResumeTiming();
        IntroScene* splash = IntroScene::createScene(noRoutes());
        screen->harness.runScene(splash);
        int steps = 1;
        while (!screen->harness.findByName(IntroScene::kPlayButtonName) && steps < 600) {
            screen->harness.step();
            if (draw) screen->backend.renderFrame();
            ++steps;
        }
        state.PauseTiming();
        virtualSeconds = screen->harness.clock().elapsed();
        frames = steps;
        textureBytes = static_cast<double>(engine::TextureCache::getInstance()->getTotalBytes());
        peak = peakRssMegabytes();
        screen.reset();
        state.ResumeTiming();
    }
    state.counters["virtual_s"] = virtualSeconds;
    state.counters["frames"] = frames;
    state.counters["textures_MB"] = textureBytes / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = peak;
    forgetEverything();
}
BENCHMARK(BM_SplashToPlayButton)
    ->ArgNames({"draw", "decoded"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The parts the two above are made of, to tell the splash's own cost from decoding: the
// nineteen atlases of the preload list (PNG decoding in the texture cache), and the two music
// tracks (MP3 decoding in the audio engine), each cold.
void BM_DecodePreloadAtlases(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything();
        state.ResumeTiming();
        for (const char* atlas : IntroScene::kPreloadList)
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    }
    forgetEverything();
}
BENCHMARK(BM_DecodePreloadAtlases)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DecodeMusic(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything();
        state.ResumeTiming();
        vantile::Audio::preload();
    }
    forgetEverything();
}
BENCHMARK(BM_DecodeMusic)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
