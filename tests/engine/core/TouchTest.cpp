// Touch dispatch: order (topmost first, fixed priorities around the scene graph), claiming,
// swallowing, skipped listeners, removal with the node, touch locations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestScreen.h"

namespace {

using engine::EventListenerTouchOneByOne;
using engine::Vec2;

class TouchTest : public ::testing::Test {
protected:
    engine::testing::Harness harness{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    engine::Scene* scene = nullptr;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    std::vector<std::string> log;

    void SetUp() override {
        scene = engine::Scene::create();
        harness.runScene(scene);
    }

    // A listener that logs "<name>:<phase>" and claims when told to.
    EventListenerTouchOneByOne* makeListener(const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](engine::Touch*, engine::Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + ":moved");
        };
        l->onTouchEnded = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + ":ended");
        };
        l->onTouchCancelled = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + ":cancelled");
        };
        return l;
    }

    engine::Node* addNode(engine::Node* parent, int z, const std::string& name) {
        auto* n = engine::Node::create();
        parent->addChild(n, z, name);
        return n;
    }
};

TEST_F(TouchTest, TopmostNodeFirstThenLowerOnes) {
    auto* back = addNode(scene, 0, "back");
    auto* front = addNode(scene, 5, "front");
    auto* frontChild = addNode(front, -1, "frontChild");  // drawn before front itself
    auto* middle = addNode(scene, 1, "middle");
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("back", false, false), back);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("middle", false, false),
                                                       middle);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("front", false, false), front);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("frontChild", false, false),
                                                       frontChild);
    harness.tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "frontChild:began", "middle:began",
                                             "back:began"}));
}

TEST_F(TouchTest, FixedPrioritiesSurroundTheSceneGraph) {
    auto* n = addNode(scene, 0, "n");
    dispatcher->addEventListenerWithFixedPriority(makeListener("after", false, false), 10);
    dispatcher->addEventListenerWithFixedPriority(makeListener("first", false, false), -20);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("graph", false, false), n);
    dispatcher->addEventListenerWithFixedPriority(makeListener("second", false, false), -5);
    harness.tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"first:began", "second:began", "graph:began",
                                             "after:began"}));
}

TEST_F(TouchTest, ClaimedTouchGoesToItsClaimersOnly) {
    auto* a = addNode(scene, 2, "a");
    auto* b = addNode(scene, 1, "b");
    auto* c = addNode(scene, 0, "c");
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("a", false, false), a);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("b", true, false), b);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("c", true, false), c);
    harness.stroke({0, 0}, {100, 0}, 2.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began", "c:began", "b:moved", "c:moved",
                                             "b:moved", "c:moved", "b:ended", "c:ended"}));
}

TEST_F(TouchTest, SwallowingClaimerStopsTheTouch) {
    auto* popup = addNode(scene, 10, "popup");
    auto* board = addNode(scene, 0, "board");
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("board", true, false), board);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("popup", true, true), popup);
    harness.tap({5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"popup:began", "popup:ended"}));
    // A swallowing listener that does not claim lets the touch through.
    log.clear();
    popup->removeFromParent();
    auto* dim = addNode(scene, 10, "dim");
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("dim", false, true), dim);
    harness.tap({5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"dim:began", "board:began", "board:ended"}));
}

TEST_F(TouchTest, InvisibleOffSceneAndDisabledListenersAreSkipped) {
    auto* parent = addNode(scene, 0, "parent");
    auto* hiddenChild = addNode(parent, 0, "child");
    const engine::RefPtr<engine::Node> loose = engine::Node::create();
    auto* disabled = addNode(scene, 0, "disabled");
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("child", true, false),
                                                       hiddenChild);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("loose", true, false), loose);
    auto* off = makeListener("disabled", true, false);
    dispatcher->addEventListenerWithSceneGraphPriority(off, disabled);
    off->setEnabled(false);
    parent->setVisible(false);
    harness.tap({1, 1});
    EXPECT_TRUE(log.empty());
    parent->setVisible(true);
    harness.tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"child:began", "child:ended"}));
}

TEST_F(TouchTest, PushedSceneHidesListenersOfTheSceneBelow) {
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("map", true, false), scene);
    auto* top = engine::Scene::create();
    engine::Director::getInstance()->pushScene(top);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("top", false, false), top);
    harness.tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"top:began"}));
    log.clear();
    engine::Director::getInstance()->popScene();
    harness.step();
    harness.tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"map:began", "map:ended"}));
}

TEST_F(TouchTest, RemovingTheNodeRemovesItsListenersEvenMidTouch) {
    auto* n = addNode(scene, 0, "n");
    auto* l = makeListener("n", true, false);
    l->onTouchMoved = [this, n](engine::Touch*, engine::Event*) {
        log.push_back("n:moved");
        n->removeFromParent();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    harness.touchBegin({1, 1});
    harness.touchMove({2, 2});
    harness.touchMove({3, 3});
    harness.touchEnd({3, 3});
    EXPECT_EQ(log, (std::vector<std::string>{"n:began", "n:moved"}));
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
}

TEST_F(TouchTest, TouchCarriesStartPreviousAndCurrentLocations) {
    Vec2 start, previous, current, delta;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    l->onTouchEnded = [&](engine::Touch* t, engine::Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        current = t->getLocation();
        delta = t->getDelta();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, scene);
    harness.touchBegin({100, 200});
    harness.touchMove({150, 220});
    harness.touchEnd({170, 260});
    EXPECT_EQ(start, Vec2(100, 200));
    EXPECT_EQ(previous, Vec2(150, 220));
    EXPECT_EQ(current, Vec2(170, 260));
    EXPECT_EQ(delta, Vec2(20, 40));
}

TEST_F(TouchTest, WindowTouchesAreConvertedToDesignSpace) {
    Vec2 at;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        at = t->getLocation();
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, scene);
    // Frame 796x1408 at half scale: window (0, 1408) is the design origin.
    engine::Director::getInstance()->handleTouch(engine::Director::TouchPhase::Began, 3, {0, 1408});
    EXPECT_NEAR(at.x, 0, 1e-3);
    EXPECT_NEAR(at.y, 0, 1e-3);
    engine::Director::getInstance()->handleTouch(engine::Director::TouchPhase::Began, 4, {100, 0});
    EXPECT_NEAR(at.x, 200, 1e-3);
    EXPECT_NEAR(at.y, 2816, 1e-3);
}

TEST_F(TouchTest, SecondFingerIsIndependentAndCancelReachesClaimers) {
    auto* n = addNode(scene, 0, "n");
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("n", true, false), n);
    harness.touchBegin({1, 1}, 0);
    harness.touchBegin({2, 2}, 1);
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 2u);
    dispatcher->cancelAllTouches();
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"n:began", "n:began", "n:cancelled", "n:cancelled"}));
}

}  // namespace
