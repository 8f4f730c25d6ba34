// The level popups' speed, headless at 450 x 796 pixels on the engine's rasteriser, over a
// running play of level 8:
//   BM_OpenPopup/0..2   the goals, win or lose popup built, shown and its first frame drawn
//                       (one iteration = one popup)
//   BM_PopupFrames/0..2 frames with that popup up and settled (the goal icons growing, the
//                       stars and the mascot moving), to compare with BM_RestFrames of
//                       bench_play
#include <benchmark/benchmark.h>

#include "bench/play/BenchWorld.h"
#include "board/Level.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "play/GameScene.h"
#include "play/GoalsPopup.h"
#include "play/LosePopup.h"
#include "play/PlayRoutes.h"
#include "play/WinPopup.h"
#include "profile/Config.h"
#include "profile/Context.h"
#include "ui/EngineLevelFiles.h"
#include "ui/ScreenRoutes.h"

namespace {

// The plays take no route: a popup they ask for shows nothing.
const vantile::PlayRoutes& noRoutes() {
    static const vantile::ScreenRoutes screens;
    static const vantile::PlayRoutes routes(screens);
    return routes;
}

using vantile::GameScene;

// Times popups over a live game scene in two parts: what opening one costs, and what each frame
// costs while it stays up. Both benchmarks call world() first, because it loads the configuration
// and levels the scene is built from, then let the scene run for half a second before a popup goes
// on top. A frame is a harness step followed by a backend render, and both are timed.
constexpr engine::Size kFrame{450, 796};
constexpr engine::Size kDesign{1592, 2816};
// Counted from zero: index 7 is level 8.
constexpr int kLevel = 7;

struct World : benchplay::BenchWorld {
    World() : BenchWorld("vantile-bench-popups") {}
};

// Built on the first call and kept until the program ends, so loading happens once for all runs
// and outside their timed loops.
World& world() {
    static World w;
    return w;
}

vantile::Popup* makePopup(int kind, GameScene* scene) {
    switch (kind) {
        case 0:
            return vantile::GoalsPopup::create(scene, noRoutes(), kLevel, false);
        case 1:
            return vantile::WinPopup::create(scene, noRoutes(), kLevel, 97);
        default:
            return vantile::LosePopup::create(scene, noRoutes(), kLevel, scene);
    }
}

// Keep the numbering in step with makePopup(), where any kind but 0 and 1 also gives the lose
// popup, or results carry the wrong label.
const char* popupName(int kind) {
    return kind == 0 ? "goals" : kind == 1 ? "win" : "lose";
}

void BM_OpenPopup(benchmark::State& state) {
    world();
    const int kind = static_cast<int>(state.range(0));
    engine::testing::Harness harness(kFrame, kDesign);
    engine::Director::getInstance()->setContentScaleFactor(1024.0f / 2816.0f);
    engine::HeadlessBackend backend(450, 796);
    engine::RefPtr<GameScene> scene = GameScene::createScene(noRoutes(), kLevel);
    harness.runScene(scene);
    harness.advance(0.5);
    for (auto _ : state) {
        vantile::Popup* popup = makePopup(kind, scene.get());
        popup->addToScene(scene.get());
        harness.step();
        backend.renderFrame();
        state.PauseTiming();
        popup->removeFromParent();
        if (popup->getApla() != nullptr) popup->getApla()->removeFromParent();
        state.ResumeTiming();
    }
    state.SetLabel(popupName(kind));
}
BENCHMARK(BM_OpenPopup)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_PopupFrames(benchmark::State& state) {
    world();
    const int kind = static_cast<int>(state.range(0));
    engine::testing::Harness harness(kFrame, kDesign);
    engine::Director::getInstance()->setContentScaleFactor(1024.0f / 2816.0f);
    engine::HeadlessBackend backend(450, 796);
    engine::RefPtr<GameScene> scene = GameScene::createScene(noRoutes(), kLevel);
    harness.runScene(scene);
    harness.advance(0.5);
    makePopup(kind, scene.get())->addToScene(scene.get());
    harness.advance(1.2);
    for (auto _ : state) {
        harness.step();
        backend.renderFrame();
    }
    state.SetLabel(popupName(kind));
}
BENCHMARK(BM_PopupFrames)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
