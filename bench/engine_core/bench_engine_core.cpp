// The scheduler and the scene graph under load: 2,000 nodes, each running a repeating
// sequence of eased actions. Reports the time of one frame update (actions, timers) and of
// a whole frame (update plus visiting the tree into a renderer that records nothing).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/testing/Harness.h"

namespace {

// Two benchmarks step the same animated tree, so the gap between their times is roughly what
// visiting and drawing cost. Setup fills a scene with quads, gives each an endless action from
// easedLoop and starts it on the harness. Each pass then runs the director's main loop with a
// fixed 1/60 s, so simulated time follows the iteration count and not the wall clock.
constexpr int kNodeCount = 2000;

// Seven steps last d seconds each and the callback takes no time: node 9 gets d = 0.3 + 2 * 0.05 =
// 0.4, a loop of 2.8 s. The moves cancel out and scale and opacity end at full, so nodes don't
// drift away over a long run; only the rotation adds up.
engine::Action* easedLoop(int i) {
    float d = 0.3f + static_cast<float>(i % 7) * 0.05f;
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveBy::create(d, {40, 0})),
        engine::EaseSineInOut::create(engine::ScaleTo::create(d, 1.25f)),
        engine::EaseElasticOut::create(engine::RotateBy::create(d, 90), 0.3f),
        engine::EaseBounceOut::create(engine::MoveBy::create(d, {-40, 0})),
        engine::EaseQuarticInOut::create(engine::ScaleTo::create(d, 1.0f)),
        engine::Spawn::create(
            engine::EaseIn::create(engine::FadeTo::create(d, 120), 2.0f),
            engine::EaseOut::create(engine::JumpBy::create(d, {0, 0}, 30, 1), 2.0f)),
        engine::FadeIn::create(d), engine::CallFunc::create([] {})));
}

// Draws one quad per node so that visiting does real work.
class QuadNode : public engine::Node {
public:
    static QuadNode* create() {
        auto* n = new QuadNode();
        n->init();
        n->setContentSize({20, 20});
        n->setAnchorPoint({0.5f, 0.5f});
        n->autorelease();
        return n;
    }
    void draw(engine::Renderer& renderer, const engine::AffineTransform& world, uint8_t opacity,
              engine::Color3B color) override {
        engine::Vertex v[6];
        // Two triangles sharing the diagonal from (0, 0) to (20, 20), in node space. They cover
        // the content size set in create(), so change both together.
        const engine::Vec2 corners[6] = {{0, 0}, {20, 0}, {20, 20}, {0, 0}, {20, 20}, {0, 20}};
        for (int i = 0; i < 6; ++i) {
            v[i].position = world.apply(corners[i]);
            v[i].color = engine::Color4B(color, opacity);
        }
        renderer.drawTriangles(nullptr, v, 6, engine::BlendMode::Alpha);
    }
};

struct Setup {
    engine::testing::Harness harness{{796, 1408}, {1592, 2816}};
    engine::Scene* scene = nullptr;
    Setup() {
        harness.renderer().setRecording(false);
        scene = engine::Scene::create();
        for (int i = 0; i < kNodeCount; ++i) {
            auto* n = QuadNode::create();
            // Rows hold 50 nodes, so node 1999 lands in column 49, row 39, at (1470, 2340), still
            // inside the 1592 x 2816 design area.
            n->setPosition(static_cast<float>(i % 50) * 30, static_cast<float>(i / 50) * 60);
            scene->addChild(n, i % 5);
            n->runAction(easedLoop(i));
        }
        harness.runScene(scene);
    }
};

void BM_FrameUpdate(benchmark::State& state) {  // NOLINT(readability-identifier-naming)
    Setup setup;
    auto* director = engine::Director::getInstance();
    director->setRenderer(nullptr);  // update only
    for (auto _ : state) director->mainLoop(1.0f / 60);
    state.counters["nodes"] = kNodeCount;
    state.counters["actions"] =
        static_cast<double>(director->getActionManager()->getNumberOfRunningActions());
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_FrameUpdateAndVisit(benchmark::State& state) {  // NOLINT(readability-identifier-naming)
    Setup setup;
    auto* director = engine::Director::getInstance();
    for (auto _ : state) {
        director->setRenderer(&setup.harness.renderer());
        director->mainLoop(1.0f / 60);
    }
    state.counters["draws"] = setup.harness.renderer().getCallCount();
}
BENCHMARK(BM_FrameUpdateAndVisit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
