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

// Each test hangs listeners on scene nodes or on fixed priorities, sends touches through the
// harness or the director, and compares the calls that arrive with an expected list. Most
// listeners come from makeListener and append to the shared log_, so one vector shows both who was
// called and in which order. What a listener returns from onTouchBegan decides whether it hears
// the later phases of that touch, and its swallow flag whether listeners behind it hear the touch
// at all.
class TouchTest : public ::testing::Test {
protected:
    engine::testing::Harness harness_{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    engine::Scene* scene_ = nullptr;
    // Members are initialised in declaration order, so harness_ is already built when this asks
    // the director for its dispatcher.
    engine::EventDispatcher* dispatcher_ = engine::Director::getInstance()->getEventDispatcher();
    std::vector<std::string> log_;

    void SetUp() override {
        scene_ = engine::Scene::create();
        harness_.runScene(scene_);
    }

    // A listener that logs "<name>:<phase>" and claims when told to.
    EventListenerTouchOneByOne* makeListener(const std::string& name, bool claim, bool swallow) {
        // The lambdas copy name and claim, which are gone by the time a touch arrives, but reach
        // log_ through this, so the listener must not be called after the fixture has ended.
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](engine::Touch*, engine::Event*) {
            log_.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](engine::Touch*, engine::Event*) {
            log_.push_back(name + ":moved");
        };
        l->onTouchEnded = [this, name](engine::Touch*, engine::Event*) {
            log_.push_back(name + ":ended");
        };
        l->onTouchCancelled = [this, name](engine::Touch*, engine::Event*) {
            log_.push_back(name + ":cancelled");
        };
        return l;
    }

    // The parent owns the new node; the returned pointer is good only while the node stays in the
    // tree or is held elsewhere.
    engine::Node* addNode(engine::Node* parent, int z, const std::string& name) {
        auto* n = engine::Node::create();
        parent->addChild(n, z, name);
        return n;
    }
};

TEST_F(TouchTest, TopmostNodeFirstThenLowerOnes) {
    auto* back = addNode(scene_, 0, "back");
    auto* front = addNode(scene_, 5, "front");
    auto* frontChild = addNode(front, -1, "frontChild");  // drawn before front itself
    auto* middle = addNode(scene_, 1, "middle");
    // Registered from back to front, the reverse of most of the expected order, so the result can
    // only come from the drawing order. Front has z 5, middle 1 and back 0, while frontChild at -1
    // lies beneath its parent yet still above middle. Nobody claims, so each listener logs only
    // its began.
    dispatcher_->addEventListenerWithSceneGraphPriority(makeListener("back", false, false), back);
    dispatcher_->addEventListenerWithSceneGraphPriority(makeListener("middle", false, false),
                                                        middle);
    dispatcher_->addEventListenerWithSceneGraphPriority(makeListener("front", false, false), front);
    dispatcher_->addEventListenerWithSceneGraphPriority(makeListener("frontChild", false, false),
                                                        frontChild);
    harness_.tap({10, 10});
    EXPECT_EQ(log_, (std::vector<std::string>{"front:began", "frontChild:began", "middle:began",
                                              "back:began"}));
}

TEST_F(TouchTest, FixedPrioritiesSurroundTheSceneGraph) {
    auto* n = addNode(scene_, 0, "n");
    // Negative priorities run before the scene graph and positive ones after it, lowest first:
    // -20, -5, graph, 10. They are added out of order so that registration order cannot produce
    // the result.
    dispatcher_->addEventListenerWithFixedPriority(makeListener("after", false, false), 10);
    dispatcher_->addEventListenerWithFixedPriority(makeListener("first", false, false), -20);
    dispatcher_->addEventListenerWithSceneGraphPriority(makeListener("graph", false, false), n);
    dispatcher_->addEventListenerWithFixedPriority(makeListener("second", false, false), -5);
    harness_.tap({10, 10});
    EXPECT_EQ(log_, (std::vector<std::string>{"first:began", "second:began", "graph:began",
                                              "after:began"}));
}

TEST_F(TouchTest, ClaimedTouchGoesToItsClaimersOnly) {
    auto* a = addNode(scene_, 2, "a");
    auto* b = addNode(scene_, 1, "b");
    auto* c = addNode(scene_, 0, "c");
    dispatcher_->addEventListenerWithSceneGraphPriority(makeListener("a", false, false), a);
    dispatcher_->addEventListenerWithSceneGraphPriority(makeListener("b", true, false), b);
    dispatcher_->addEventListenerWithSceneGraphPriority(makeListener("c", true, false), c);
    // Two frames of 1/60 s give two moves. Listener a returned false and drops out after began; b
    // claims without swallowing, so c below it is still asked, claims as well, and both get every
    // later phase.
    harness_.stroke({0, 0}, {100, 0}, 2.0 / 60);
    EXPECT_EQ(log_, (std::vector<std::string>{"a:began", "b:began", "c:began", "b:moved", "c:moved",
                                              "b:moved", "c:moved", "b:ended", "c:ended"}));
}

TEST_F(TouchTest, SwallowingClaimerStopsTheTouch) {
    auto* popup = addNode(scene_, 10, "popup");
    auto* board = addNode(scene_, 0, "board");
    // The board registers first, yet the popup is asked first because of its z of 10.
    dispatcher_->addEventListenerWithSceneGraphPriority(makeListener("board", true, false), board);
    dispatcher_->addEventListenerWithSceneGraphPriority(makeListener("popup", true, true), popup);
    harness_.tap({5, 5});
    EXPECT_EQ(log_, (std::vector<std::string>{"popup:began", "popup:ended"}));
    // A swallowing listener that does not claim lets the touch through.
    log_.clear();
    // The popup has to go first, or it would swallow the next tap too. Its listener leaves with
    // it.
    popup->removeFromParent();
    auto* dim = addNode(scene_, 10, "dim");
    dispatcher_->addEventListenerWithSceneGraphPriority(makeListener("dim", false, true), dim);
    harness_.tap({5, 5});
    EXPECT_EQ(log_, (std::vector<std::string>{"dim:began", "board:began", "board:ended"}));
}

TEST_F(TouchTest, InvisibleOffSceneAndDisabledListenersAreSkipped) {
    auto* parent = addNode(scene_, 0, "parent");
    auto* hiddenChild = addNode(parent, 0, "child");
    // Kept by a RefPtr because no parent owns it; being outside the running scene is what silences
    // its listener.
    const engine::RefPtr<engine::Node> loose = engine::Node::create();
    auto* disabled = addNode(scene_, 0, "disabled");
    dispatcher_->addEventListenerWithSceneGraphPriority(makeListener("child", true, false),
                                                        hiddenChild);
    dispatcher_->addEventListenerWithSceneGraphPriority(makeListener("loose", true, false), loose);
    auto* off = makeListener("disabled", true, false);
    dispatcher_->addEventListenerWithSceneGraphPriority(off, disabled);
    off->setEnabled(false);
    // The child's own visible flag is untouched: a hidden ancestor is enough to skip its listener.
    parent->setVisible(false);
    harness_.tap({1, 1});
    EXPECT_TRUE(log_.empty());
    parent->setVisible(true);
    harness_.tap({1, 1});
    // Only the child answers once its parent shows again. The loose and disabled listeners would
    // claim and log too if they were reached.
    EXPECT_EQ(log_, (std::vector<std::string>{"child:began", "child:ended"}));
}

TEST_F(TouchTest, PushedSceneHidesListenersOfTheSceneBelow) {
    dispatcher_->addEventListenerWithSceneGraphPriority(makeListener("map", true, false), scene_);
    auto* top = engine::Scene::create();
    engine::Director::getInstance()->pushScene(top);
    // This listener neither claims nor swallows, so the silence of "map" comes from its scene
    // being covered and not from the touch being stopped.
    dispatcher_->addEventListenerWithSceneGraphPriority(makeListener("top", false, false), top);
    harness_.tap({1, 1});
    EXPECT_EQ(log_, (std::vector<std::string>{"top:began"}));
    log_.clear();
    engine::Director::getInstance()->popScene();
    harness_.step();
    harness_.tap({1, 1});
    // The lower scene's listener answers again without a new registration, so covering a scene
    // leaves its listeners in place.
    EXPECT_EQ(log_, (std::vector<std::string>{"map:began", "map:ended"}));
}

TEST_F(TouchTest, RemovingTheNodeRemovesItsListenersEvenMidTouch) {
    auto* n = addNode(scene_, 0, "n");
    auto* l = makeListener("n", true, false);
    // Replaces the logging handler with one that removes the listener's node from inside the
    // dispatch. It holds n as a plain pointer, so it must not run a second time, when the node may
    // be gone.
    l->onTouchMoved = [this, n](engine::Touch*, engine::Event*) {
        log_.push_back("n:moved");
        n->removeFromParent();
    };
    dispatcher_->addEventListenerWithSceneGraphPriority(l, n);
    harness_.touchBegin({1, 1});
    harness_.touchMove({2, 2});
    // This move and the end below find no listener, although the touch had been claimed, so the
    // log stops at the first move.
    harness_.touchMove({3, 3});
    harness_.touchEnd({3, 3});
    EXPECT_EQ(log_, (std::vector<std::string>{"n:began", "n:moved"}));
    EXPECT_EQ(dispatcher_->getListenerCount(), 0u);
}

TEST_F(TouchTest, TouchCarriesStartPreviousAndCurrentLocations) {
    Vec2 start, previous, current, delta;
    auto* l = EventListenerTouchOneByOne::create();
    // Claiming is needed here: without it onTouchEnded would never be called and the four vectors
    // would stay unset.
    l->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    l->onTouchEnded = [&](engine::Touch* t, engine::Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        current = t->getLocation();
        delta = t->getDelta();
    };
    dispatcher_->addEventListenerWithSceneGraphPriority(l, scene_);
    harness_.touchBegin({100, 200});
    harness_.touchMove({150, 220});
    harness_.touchEnd({170, 260});
    EXPECT_EQ(start, Vec2(100, 200));
    // At the end, previous is the place of the last move, not of the start, and the delta is
    // counted from there: (170 - 150, 260 - 220) = (20, 40).
    EXPECT_EQ(previous, Vec2(150, 220));
    EXPECT_EQ(current, Vec2(170, 260));
    EXPECT_EQ(delta, Vec2(20, 40));
}

TEST_F(TouchTest, WindowTouchesAreConvertedToDesignSpace) {
    Vec2 at;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        at = t->getLocation();
        // The location is taken in began, so there is no need to claim; no later phase is sent.
        return false;
    };
    dispatcher_->addEventListenerWithSceneGraphPriority(l, scene_);
    // Frame 796x1408 at half scale: window (0, 1408) is the design origin.
    engine::Director::getInstance()->handleTouch(engine::Director::TouchPhase::Began, 3, {0, 1408});
    EXPECT_NEAR(at.x, 0, 1e-3);
    EXPECT_NEAR(at.y, 0, 1e-3);
    // Window y runs down and design y runs up, at two design units per window unit: x is 100 * 2 =
    // 200 and y is (1408 - 0) * 2 = 2816. The touch gets a new id because number 3 was never
    // ended.
    engine::Director::getInstance()->handleTouch(engine::Director::TouchPhase::Began, 4, {100, 0});
    EXPECT_NEAR(at.x, 200, 1e-3);
    EXPECT_NEAR(at.y, 2816, 1e-3);
}

TEST_F(TouchTest, SecondFingerIsIndependentAndCancelReachesClaimers) {
    auto* n = addNode(scene_, 0, "n");
    dispatcher_->addEventListenerWithSceneGraphPriority(makeListener("n", true, false), n);
    harness_.touchBegin({1, 1}, 0);
    // The same listener claims both ids, and each is tracked by itself.
    harness_.touchBegin({2, 2}, 1);
    EXPECT_EQ(dispatcher_->getActiveTouchCount(), 2u);
    dispatcher_->cancelAllTouches();
    EXPECT_EQ(dispatcher_->getActiveTouchCount(), 0u);
    // Cancelling reaches the listener once for each claimed touch, in place of ended.
    EXPECT_EQ(log_, (std::vector<std::string>{"n:began", "n:began", "n:cancelled", "n:cancelled"}));
}

}  // namespace
