// The game scene's speed, headless at 450 x 796 pixels on the engine's rasteriser:
//   BM_CreateToFirstFrame   GameScene::createScene of the largest packaged level to its first
//                           frame drawn (one iteration = one new scene)
//   BM_CelebrationFrames    every frame of a celebration with its bombs, from the moment the
//                           moves are cashed in to the end; counters give the median and the
//                           99th percentile frame time in milliseconds
//   BM_RestFrames           the same level's frames at rest, for comparison
//   BM_ReplayWholeLevel     a whole recorded play of level 1 (tutorial, moves, celebration)
//                           played again through the real scene; the counter "speedup" is
//                           play seconds per wall second
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "bench/play/BenchWorld.h"
#include "board/Level.h"
#include "board_view/GameBoard.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "play/GameScene.h"
#include "play/PlayRoutes.h"
#include "play/ReplayPlayer.h"
#include "play/ReplayStore.h"
#include "profile/Config.h"
#include "profile/Context.h"
#include "tools/levelsim/Bot.h"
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

constexpr engine::Size kFrame{450, 796};
constexpr engine::Size kDesign{1592, 2816};

struct World : benchplay::BenchWorld {
    World() : BenchWorld("vantile-bench-play") {}
};

World& world() {
    static World w;
    return w;
}

// The packaged level with the most items on its cells.
int largestLevel() {
    int best = 0;
    int most = -1;
    for (std::size_t i = 0; i < vantile::Level::list.size(); ++i) {
        int items = 0;
        for (const auto& column : vantile::Level::list[i].cells)
            for (const auto& f : column)
                items += f.enabled + (f.kind > 0) + f.hasBlocker + f.hasBottom;
        if (items > most) {
            most = items;
            best = static_cast<int>(i);
        }
    }
    return best;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t at =
        std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
    return v[at];
}

void BM_CreateToFirstFrame(benchmark::State& state) {
    world();
    const int index = largestLevel();
    engine::testing::Harness harness(kFrame, kDesign);
    engine::Director::getInstance()->setContentScaleFactor(1024.0f / 2816.0f);
    engine::HeadlessBackend backend(450, 796);
    for (auto _ : state) {
        GameScene* scene = GameScene::createScene(noRoutes(), index);
        harness.runScene(scene);  // the first frame's update
        backend.renderFrame();    // and its picture
        benchmark::DoNotOptimize(scene);
    }
    state.SetLabel("level " + std::to_string(index + 1));
}
BENCHMARK(BM_CreateToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_CelebrationFrames(benchmark::State& state) {
    world();
    std::vector<double> frames;
    std::vector<double> updates;
    for (auto _ : state) {
        state.PauseTiming();
        engine::testing::Harness harness(kFrame, kDesign);
        engine::Director::getInstance()->setContentScaleFactor(1024.0f / 2816.0f);
        engine::HeadlessBackend backend(450, 796);
        GameScene::PlayOptions options;
        options.engineSeed = 7;
        options.writeReplay = false;
        engine::RefPtr<GameScene> scene = GameScene::createScene(noRoutes(), 7, options);
        harness.runScene(scene);
        harness.advance(0.2);
        while (scene->rules()->toCollect() > 0)
            for (const auto& [kind, count] : scene->rules()->goals())
                if (count > 0) scene->collect(kind, true);
        scene->done();
        while (scene->state() == GameScene::State::WonWaiting) harness.step();
        state.ResumeTiming();
        // From the cashing in to the end: bombs flying, exploding, the board settling.
        while (scene->state() != GameScene::State::Ended) {
            const auto t0 = std::chrono::steady_clock::now();
            harness.step();
            updates.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
            backend.renderFrame();
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
    }
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["update_median_ms"] = percentile(updates, 0.5);
    state.counters["frames"] = static_cast<double>(frames.size());
}
BENCHMARK(BM_CelebrationFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

// Frames of the same level at rest (nothing moving but the mascot), for comparison.
void BM_RestFrames(benchmark::State& state) {
    world();
    engine::testing::Harness harness(kFrame, kDesign);
    engine::Director::getInstance()->setContentScaleFactor(1024.0f / 2816.0f);
    engine::HeadlessBackend backend(450, 796);
    engine::RefPtr<GameScene> scene = GameScene::createScene(noRoutes(), 7);
    harness.runScene(scene);
    for (auto _ : state) {
        harness.step();
        backend.renderFrame();
    }
}
BENCHMARK(BM_RestFrames)->Unit(benchmark::kMillisecond)->Iterations(200);

// Records one whole play of level 1 (the tutorial's swap, then the look-ahead's moves).
std::string recordLevelOne() {
    engine::testing::Harness harness(kFrame, kDesign);
    GameScene::PlayOptions options;
    options.engineSeed = 11;
    engine::RefPtr<GameScene> scene = GameScene::createScene(noRoutes(), 0, options);
    harness.runScene(scene);
    auto settle = [&] {
        for (int i = 0; i < 6000; ++i) {
            harness.step();
            if (scene->pendingActions() == 0) return;
        }
    };
    const auto& m = vantile::Level::list[0].tutorialMoves[0];
    harness.advance(1.0);
    scene->trySwap({m.x1, m.y1}, {m.x2, m.y2});
    settle();
    while (scene->state() == GameScene::State::Idle && scene->movesLeft() > 0) {
        std::map<int, int> open;
        for (const auto& [kind, count] : scene->rules()->goals())
            if (count > 0) open[kind] = count;
        vantile::Candidate best = scene->candidates().front();
        int bestScore = -1;
        for (const auto& c : scene->candidates()) {
            const int s = vantile::Bot::scoreMove(*scene->board(), scene->level(), open, c, 5);
            if (s > bestScore) {
                bestScore = s;
                best = c;
            }
        }
        harness.advance(0.8);  // a player's pause
        scene->trySwap(best.first, best.second);
        settle();
    }
    for (int i = 0; i < 60 * 30 && scene->state() != GameScene::State::Ended; ++i) harness.step();
    return scene->recorder().fileName();
}

void BM_ReplayWholeLevel(benchmark::State& state) {
    world();
    const std::string name = recordLevelOne();
    const std::string path = vantile::ReplayStore().pathOf(name);
    double play = 0;
    double wall = 0;
    int status = -1;
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        const auto t0 = std::chrono::steady_clock::now();
        status = vantile::runReplayFile(path, out, err);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        vantile::ReplayRecord record;
        if (vantile::loadReplayFile(path, record).ok()) play += record.endTime;
    }
    state.counters["speedup"] = wall > 0 ? play / wall : 0;
    state.counters["play_s"] = play / static_cast<double>(state.iterations());
    state.counters["status"] = status;
}
BENCHMARK(BM_ReplayWholeLevel)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
