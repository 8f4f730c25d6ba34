// The popups over a play, headless at 450 x 796 pixels on the engine's rasteriser:
//   BM_OpenPopup/<kind>     a popup made, added over level 8 and its first frame drawn (one
//                           iteration = one popup; it is taken away again untimed)
//   BM_PlayFrames/<kind>    frames of level 8 at rest under a popup that has settled (the
//                           boosters popup counting its cool-down down), and without one
#include <benchmark/benchmark.h>

#include "bench/play/BenchWorld.h"
#include "board/Level.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "play/BoostersPopup.h"
#include "play/ExtraPopups.h"
#include "play/GameScene.h"
#include "play/PlayRoutes.h"
#include "play/QuitPopup.h"
#include "play/RateAppPopup.h"
#include "play/TooManyShufflePopup.h"
#include "profile/Config.h"
#include "profile/Context.h"
#include "ui/EngineLevelFiles.h"
#include "ui/ScreenRoutes.h"

namespace {

// The plays take no route: a popup they ask for shows nothing.
const vantile::PlayRoutes& noRoutes() {
    // Declared before routes, which is built from it: function statics are destroyed in reverse
    // order, so screens outlives routes.
    static const vantile::ScreenRoutes screens;
    static const vantile::PlayRoutes routes(screens);
    return routes;
}

using vantile::GameScene;

// Almost the same shape as kDesign (450 / 796 and 1592 / 2816 are both about 0.565), so one design
// unit is about 0.283 pixels on either axis.
constexpr engine::Size kFrame{450, 796};
constexpr engine::Size kDesign{1592, 2816};
// Counted from zero: 7 is the play's level 8.
constexpr int kLevel = 7;

// The order matters: BM_OpenPopup runs the range from Quit to RateApp, values 1 to 5. A kind
// placed between them is measured there too, while None stays outside.
enum Kind { None, Quit, TooManyShuffles, Boosters, BoostersCountdown, RateApp };

struct World : benchplay::BenchWorld {
    World() : BenchWorld("vantile-bench-popups") {
        vantile::Context::getInstance()->activateBoosters(true);
    }
};

// Built on the first call and kept until the process exits, so all runs of both benchmarks share
// one world and one Context.
World& world() {
    static World w;
    return w;
}

// Puts the popup of the given kind over the scene and returns it for the caller to take away. Null
// means there is nothing to remove: the kind is None, create gave nothing, or no child has the
// popup's name.
engine::Node* show(Kind kind, GameScene* scene) {
    vantile::Context* context = vantile::Context::getInstance();
    // The Context outlives a run, so a count left by BoostersCountdown would otherwise carry over
    // into the next kind shown.
    context->adBoostersCount = 0;
    switch (kind) {
        case None:
            return nullptr;
        case Quit:
            if (auto* p = vantile::QuitPopup::create(scene, noRoutes(), kLevel)) {
                p->addToScene(scene);
                return p;
            }
            return nullptr;
        case TooManyShuffles:
            if (auto* p = vantile::TooManyShufflePopup::create(scene, noRoutes(), kLevel)) {
                p->addToScene(scene);
                return p;
            }
            return nullptr;
        case BoostersCountdown:
            // Both values are set before the popup is created below: the count at its limit for
            // the window, and an end time 3000 ahead of the clock, renewed on each call.
            context->adBoostersCount = vantile::Context::kAdBoostersPerWindow;
            context->adBoostersAfter = engine::now() + 3000;
            [[fallthrough]];
        case Boosters:
            if (auto* p = vantile::BoostersPopup::create(scene, "gun", [] {})) {
                p->addToScene(scene);
                return p;
            }
            return nullptr;
        case RateApp:
            vantile::showRateAppPopup(noRoutes(), scene, 8);
            // The call above hands back no pointer here, so the popup is found by name among the
            // scene's children.
            return scene->getChildByName(vantile::RateAppPopup::kName);
    }
    return nullptr;
}

const char* nameOf(Kind kind) {
    switch (kind) {
        case None:
            return "none";
        case Quit:
            return "quit";
        case TooManyShuffles:
            return "too_many_shuffles";
        case Boosters:
            return "boosters";
        case BoostersCountdown:
            return "boosters_countdown";
        case RateApp:
            return "rate_app";
    }
    return "";
}

void BM_OpenPopup(benchmark::State& state) {
    // Called only for its effect: the first call builds the shared world before the harness and
    // scene need it.
    world();
    const auto kind = static_cast<Kind>(state.range(0));
    engine::testing::Harness harness(kFrame, kDesign);
    engine::Director::getInstance()->setContentScaleFactor(1024.0f / 2816.0f);
    engine::HeadlessBackend backend(450, 796);
    GameScene::PlayOptions options;
    options.engineSeed = 7;
    options.writeReplay = false;
    engine::RefPtr<GameScene> scene = GameScene::createScene(noRoutes(), kLevel, options);
    harness.runScene(scene);
    // Lets the new scene run on untimed, so its own start is not counted as part of the first
    // popup.
    harness.advance(1.0);
    for (auto _ : state) {
        engine::Node* popup = show(kind, scene);
        harness.step();
        backend.renderFrame();
        state.PauseTiming();
        if (popup != nullptr) {
            if (auto* p = dynamic_cast<vantile::Popup*>(popup)) {
                // The apla is fetched and removed while the popup is still attached. popup is a
                // plain pointer that holds no reference, so it must not be used after its own
                // removal.
                if (p->getApla() != nullptr) p->getApla()->removeFromParent();
            }
            popup->removeFromParent();
        }
        // An untimed frame without the popup, so that work left over from the removal does not
        // fall into the next opening.
        harness.step();
        state.ResumeTiming();
    }
    state.SetLabel(nameOf(kind));
}
BENCHMARK(BM_OpenPopup)->DenseRange(Quit, RateApp)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_PlayFrames(benchmark::State& state) {
    world();
    const auto kind = static_cast<Kind>(state.range(0));
    engine::testing::Harness harness(kFrame, kDesign);
    engine::Director::getInstance()->setContentScaleFactor(1024.0f / 2816.0f);
    engine::HeadlessBackend backend(450, 796);
    GameScene::PlayOptions options;
    options.engineSeed = 7;
    options.writeReplay = false;
    engine::RefPtr<GameScene> scene = GameScene::createScene(noRoutes(), kLevel, options);
    harness.runScene(scene);
    harness.advance(1.0);
    // The result is dropped because the popup stays up for the whole run. With None the scene is
    // left bare, the baseline to subtract: another kind's time minus it is what that popup adds to
    // a frame.
    show(kind, scene);
    harness.advance(1.5);  // come down and settled
    for (auto _ : state) {
        harness.step();
        backend.renderFrame();
    }
    state.SetLabel(nameOf(kind));
}
BENCHMARK(BM_PlayFrames)
    ->Arg(None)
    ->Arg(Quit)
    ->Arg(BoostersCountdown)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
