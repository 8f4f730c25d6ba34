// The headless harness: finding nodes, reading texts, taps and strokes on a small screen.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestScreen.h"

namespace {

class TextNode : public engine::Node {
public:
    static TextNode* create(const std::string& text) {
        auto* n = new TextNode();
        n->init();
        n->text = text;
        n->autorelease();
        return n;
    }
    std::string getDisplayedText() const override { return text; }
    std::string text;
};

// A button-like node: counts taps inside its box and remembers the last stroke.
class Pad : public engine::Node {
public:
    static Pad* create() {
        auto* p = new Pad();
        p->init();
        p->setContentSize({200, 100});
        p->autorelease();
        return p;
    }
    void onEnter() override {
        engine::Node::onEnter();
        if (listening) return;
        listening = true;
        auto* l = engine::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            return getWorldBoundingBox().containsPoint(t->getLocation());
        };
        l->onTouchMoved = [this](engine::Touch*, engine::Event*) { ++moves; };
        l->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            ++taps;
            strokeFrom = t->getStartLocation();
            strokeTo = t->getLocation();
        };
        engine::Director::getInstance()
            ->getEventDispatcher()
            ->addEventListenerWithSceneGraphPriority(l, this);
    }
    bool listening = false;
    int taps = 0;
    int moves = 0;
    engine::Vec2 strokeFrom, strokeTo;
};

class HarnessTest : public ::testing::Test {
protected:
    engine::testing::Harness harness{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
};

TEST_F(HarnessTest, FindsByNameTypeAndText) {
    auto* scene = engine::Scene::create();
    auto* panel = engine::Node::create();
    scene->addChild(panel, 0, "panel");
    auto* score = TextNode::create("120");
    panel->addChild(score, 0, "score");
    panel->addChild(TextNode::create("Level 3"), 0, "title");
    harness.runScene(scene);
    EXPECT_EQ(harness.findByName("score"), score);
    EXPECT_EQ(harness.textOf(harness.findByName("score")), "120");
    EXPECT_EQ(harness.textOf(nullptr), "");
    EXPECT_EQ(harness.findByText("Level 3")->getName(), "title");
    EXPECT_EQ(harness.findAllByType<TextNode>().size(), 2u);
    EXPECT_EQ(harness.findByType<TextNode>(), score);
    EXPECT_EQ(harness.findByName("missing"), nullptr);
    EXPECT_EQ(harness.allNodes().size(), 4u);
}

TEST_F(HarnessTest, TapAndStrokeReachListenersInDesignSpace) {
    auto* scene = engine::Scene::create();
    auto* pad = Pad::create();
    pad->setPosition(100, 100);
    scene->addChild(pad);
    harness.runScene(scene);
    harness.tap({150, 150});
    EXPECT_EQ(pad->taps, 1);
    harness.tap({50, 50});  // outside
    EXPECT_EQ(pad->taps, 1);
    EXPECT_TRUE(harness.tapNode(pad));
    EXPECT_EQ(pad->taps, 2);
    harness.stroke({120, 120}, {280, 180}, 0.1);
    EXPECT_EQ(pad->taps, 3);
    EXPECT_EQ(pad->moves, 6);
    EXPECT_EQ(pad->strokeFrom, engine::Vec2(120, 120));
    EXPECT_EQ(pad->strokeTo, engine::Vec2(280, 180));
}

TEST_F(HarnessTest, AdvanceMovesTheVirtualClockExactly) {
    auto* scene = engine::Scene::create();
    harness.runScene(scene);
    double start = engine::now();
    double startElapsed = harness.clock().elapsed();
    harness.advance(2.345);
    EXPECT_NEAR(engine::now() - start, 2.345, 1e-6);
    EXPECT_NEAR(harness.clock().elapsed() - startElapsed, 2.345, 1e-12);
    uint64_t frames = engine::Director::getInstance()->getTotalFrames();
    harness.advanceFrames(3);
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), frames + 3);
}

}  // namespace
