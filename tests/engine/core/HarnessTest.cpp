// The headless harness: finding nodes, reading texts, taps and strokes on a small screen.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestScreen.h"

namespace {

// A node that reports a fixed string through getDisplayedText, which gives the harness a text to
// find and read without loading a font.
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
        // A node may enter a scene more than once. The flag keeps it to one listener, since a
        // second would count each tap twice.
        if (listening) return;
        listening = true;
        auto* l = engine::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            // Returning true claims the touch, and the moved and ended callbacks run just for
            // claimed touches. A press outside the box therefore changes no counter.
            return getWorldBoundingBox().containsPoint(t->getLocation());
        };
        l->onTouchMoved = [this](engine::Touch*, engine::Event*) { ++moves; };
        l->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            // Counts every release of a claimed touch, wherever it ends, so a stroke that starts
            // on the pad adds a tap as well.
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
    engine::testing::Harness harness_{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
};

TEST_F(HarnessTest, FindsByNameTypeAndText) {
    auto* scene = engine::Scene::create();
    auto* panel = engine::Node::create();
    scene->addChild(panel, 0, "panel");
    auto* score = TextNode::create("120");
    panel->addChild(score, 0, "score");
    panel->addChild(TextNode::create("Level 3"), 0, "title");
    harness_.runScene(scene);
    EXPECT_EQ(harness_.findByName("score"), score);
    EXPECT_EQ(harness_.textOf(harness_.findByName("score")), "120");
    EXPECT_EQ(harness_.textOf(nullptr), "");
    EXPECT_EQ(harness_.findByText("Level 3")->getName(), "title");
    EXPECT_EQ(harness_.findAllByType<TextNode>().size(), 2u);
    // With several matches the first in tree order is returned, and score was added before title.
    EXPECT_EQ(harness_.findByType<TextNode>(), score);
    EXPECT_EQ(harness_.findByName("missing"), nullptr);
    // The scene itself counts: scene, panel, score and title.
    EXPECT_EQ(harness_.allNodes().size(), 4u);
}

TEST_F(HarnessTest, TapAndStrokeReachListenersInDesignSpace) {
    auto* scene = engine::Scene::create();
    auto* pad = Pad::create();
    // The pad covers x from 100 to 300 and y from 100 to 200, so (150, 150) hits it and (50, 50)
    // does not.
    pad->setPosition(100, 100);
    scene->addChild(pad);
    harness_.runScene(scene);
    harness_.tap({150, 150});
    EXPECT_EQ(pad->taps, 1);
    harness_.tap({50, 50});  // outside
    EXPECT_EQ(pad->taps, 1);
    EXPECT_TRUE(harness_.tapNode(pad));
    EXPECT_EQ(pad->taps, 2);
    harness_.stroke({120, 120}, {280, 180}, 0.1);
    EXPECT_EQ(pad->taps, 3);
    // A stroke of 0.1 seconds gives six moves, which fits one per frame at 60 frames a second.
    EXPECT_EQ(pad->moves, 6);
    EXPECT_EQ(pad->strokeFrom, engine::Vec2(120, 120));
    EXPECT_EQ(pad->strokeTo, engine::Vec2(280, 180));
}

TEST_F(HarnessTest, AdvanceMovesTheVirtualClockExactly) {
    auto* scene = engine::Scene::create();
    harness_.runScene(scene);
    double start = engine::now();
    double startElapsed = harness_.clock().elapsed();
    // Not a whole number of 60ths of a second, so the clock must reach the exact time and not stop
    // at the nearest frame.
    harness_.advance(2.345);
    EXPECT_NEAR(engine::now() - start, 2.345, 1e-6);
    EXPECT_NEAR(harness_.clock().elapsed() - startElapsed, 2.345, 1e-12);
    uint64_t frames = engine::Director::getInstance()->getTotalFrames();
    harness_.advanceFrames(3);
    // Each requested frame must be counted once by the director.
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), frames + 3);
}

}  // namespace
