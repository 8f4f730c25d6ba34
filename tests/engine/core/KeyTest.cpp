// Key dispatch: the same order as touches (fixed priorities around the scene graph, topmost
// node first), a listener that stops the key keeps it from the rest, listeners of hidden,
// paused or removed nodes hear nothing, a listener removed by an earlier one is skipped, and
// every key name reads back to its key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestScreen.h"

namespace {

using engine::EventKeyboard;
using engine::EventListenerKeyboard;
using engine::KeyCode;

// Runs an empty scene and collects in log_ what the listeners hear, in the order they hear it.
// Tests build listeners with the helpers, send keys through the harness and compare the log.
class KeyTest : public ::testing::Test {
protected:
    engine::testing::Harness harness_{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    engine::Scene* scene_ = nullptr;
    // Members are initialised in the order they are declared, so the harness is set up before the
    // director is asked for its dispatcher. Keep harness_ first.
    engine::EventDispatcher* dispatcher_ = engine::Director::getInstance()->getEventDispatcher();
    std::vector<std::string> log_;

    void SetUp() override {
        scene_ = engine::Scene::create();
        harness_.runScene(scene_);
    }

    // A listener that logs "<name>:<key>" on a press ("<name>:<key>^" on a release) and stops
    // the key when told to.
    EventListenerKeyboard* makeListener(const std::string& name, bool stop = false) {
        auto* l = EventListenerKeyboard::create();
        // The name and flag are captured by value because the callback runs long after
        // makeListener has returned.
        l->onKeyPressed = [this, name, stop](KeyCode key, EventKeyboard* e) {
            log_.push_back(name + ":" + std::string(engine::keyName(key)));
            // Comes after the logging, so a listener that stops the key still shows up in the log
            // itself.
            if (stop) e->stopPropagation();
        };
        l->onKeyReleased = [this, name](KeyCode key, EventKeyboard*) {
            log_.push_back(name + ":" + std::string(engine::keyName(key)) + "^");
        };
        return l;
    }
    // The parent keeps the node alive; the returned pointer is for use while the node stays in the
    // tree.
    engine::Node* addNode(engine::Node* parent, int z, const std::string& name) {
        auto* n = engine::Node::create();
        parent->addChild(n, z, name);
        return n;
    }
    void onNode(engine::Node* node, const std::string& name, bool stop = false) {
        dispatcher_->addEventListenerWithSceneGraphPriority(makeListener(name, stop), node);
    }
    // Fixed listeners belong to no node, so removing nodes does not remove them.
    void fixed(int priority, const std::string& name, bool stop = false) {
        dispatcher_->addEventListenerWithFixedPriority(makeListener(name, stop), priority);
    }
};

TEST_F(KeyTest, FixedBelowZeroThenTopmostNodeFirstThenFixedAboveZero) {
    auto* back = addNode(scene_, 0, "back");
    auto* front = addNode(scene_, 5, "front");
    // A negative z puts the child behind its parent, so it hears the key after front but still
    // before back, whose z of 0 is below front's 5.
    auto* frontChild = addNode(front, -1, "frontChild");  // drawn before front itself
    // Listeners are added in mixed order on purpose, so the result has to come from priority and
    // drawing order and not from the order of adding.
    fixed(10, "late");
    onNode(back, "back");
    fixed(-3, "early");
    onNode(frontChild, "frontChild");
    onNode(front, "front");
    fixed(-7, "earliest");
    harness_.keyDown(KeyCode::Escape);
    harness_.keyUp(KeyCode::Escape);
    // The release must go through the same order as the press.
    const std::vector<std::string> want = {"earliest:escape",    "early:escape",  "front:escape",
                                           "frontChild:escape",  "back:escape",   "late:escape",
                                           "earliest:escape^",   "early:escape^", "front:escape^",
                                           "frontChild:escape^", "back:escape^",  "late:escape^"};
    EXPECT_EQ(log_, want);
}

TEST_F(KeyTest, AListenerThatStopsTheKeyKeepsItFromTheRest) {
    struct Case {
        // Matches one of the listener names below; a name that matches none lets the key through
        // to all three.
        const char* stopper;  // which listener stops
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"", {"early:left", "node:left", "late:left"}},
        {"early", {"early:left"}},
        {"node", {"early:left", "node:left"}},
        {"late", {"early:left", "node:left", "late:left"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopper);
        // Clears the fixed listeners of the round before, which would otherwise log a second time.
        dispatcher_->removeAllEventListeners();
        log_.clear();
        auto* node = addNode(scene_, 0, "node");
        // The comparison goes through std::string because comparing two char pointers would
        // compare addresses.
        fixed(-1, "early", std::string(c.stopper) == "early");
        onNode(node, "node", std::string(c.stopper) == "node");
        fixed(1, "late", std::string(c.stopper) == "late");
        harness_.keyDown(KeyCode::Left);
        EXPECT_EQ(log_, c.heard);
        node->removeFromParent();
    }
}

TEST_F(KeyTest, HiddenPausedRemovedAndOffSceneNodesHearNothing) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture anything and get what they
        // need from their arguments or from the director.
        void (*change)(engine::Node* node, engine::Node* parent);
        bool hears;
    };
    const Case cases[] = {
        {"shown", [](engine::Node*, engine::Node*) {}, true},
        {"hidden", [](engine::Node* n, engine::Node*) { n->setVisible(false); }, false},
        {"parent hidden", [](engine::Node*, engine::Node* p) { p->setVisible(false); }, false},
        {"paused",
         [](engine::Node* n, engine::Node*) {
             engine::Director::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(n);
         },
         false},
        {"removed", [](engine::Node* n, engine::Node*) { n->removeFromParent(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        auto* parent = addNode(scene_, 0, "parent");
        auto* node = addNode(parent, 0, "node");
        onNode(node, "node");
        // The change comes after the listener was added, so it is the node's state when the key
        // arrives that counts.
        c.change(node, parent);
        harness_.keyDown(KeyCode::Space);
        EXPECT_EQ(log_.size(), c.hears ? 1u : 0u);
        // Takes away the listener of this round too, so the next case starts with none.
        parent->removeFromParent();
    }
    // A scene that is not the running one (pushed under another) hears nothing either.
    log_.clear();
    auto* node = addNode(scene_, 0, "under");
    onNode(node, "under");
    engine::Director::getInstance()->pushScene(engine::Scene::create());
    // The pushed scene takes over at the next frame, so one step is needed before the key is sent.
    harness_.step();
    harness_.keyDown(KeyCode::Space);
    EXPECT_TRUE(log_.empty());
    engine::Director::getInstance()->popScene();
    harness_.step();
    harness_.keyDown(KeyCode::Space);
    // Once its scene runs again the listener hears keys without being added anew, so being covered
    // silences it but does not remove it.
    EXPECT_EQ(log_, std::vector<std::string>{"under:space"});
}

TEST_F(KeyTest, AListenerRemovedByAnEarlierOneIsSkipped) {
    auto* node = addNode(scene_, 0, "node");
    auto* doomed = makeListener("doomed");
    auto* first = EventListenerKeyboard::create();
    first->onKeyPressed = [this, node](KeyCode, EventKeyboard*) {
        log_.push_back("first");
        // This may free the node, and the captured pointer is not cleared, so the callback must
        // not run a second time.
        node->removeFromParent();  // takes the node's listener with it
    };
    // A priority below zero makes this run before the node's listener, which is what lets it
    // remove that listener in the middle of the dispatch.
    dispatcher_->addEventListenerWithFixedPriority(first, -1);
    dispatcher_->addEventListenerWithSceneGraphPriority(doomed, node);
    harness_.keyDown(KeyCode::Return);
    EXPECT_EQ(log_, std::vector<std::string>{"first"});
    // The one left is first, so the node's listener is really gone and not just passed over.
    EXPECT_EQ(dispatcher_->getListenerCount(), 1u);
}

TEST_F(KeyTest, ARepeatedPressSaysSo) {
    std::vector<bool> repeats;
    auto* l = EventListenerKeyboard::create();
    // Writes into a local vector by reference, so the listener must not receive keys after the
    // test body ends.
    l->onKeyPressed = [&repeats](KeyCode, EventKeyboard* e) { repeats.push_back(e->isRepeat()); };
    dispatcher_->addEventListenerWithFixedPriority(l, 1);
    harness_.keyDown(KeyCode::Up);
    harness_.keyDown(KeyCode::Up, true);
    EXPECT_EQ(repeats, (std::vector<bool>{false, true}));
}

TEST(KeyNameTest, EveryNameReadsBackToItsKeyAndNothingElseIsAKey) {
    // The order matters to the checks below, which pick names by position: Escape is at 6 and the
    // digits run from 7 to 16.
    const KeyCode all[] = {KeyCode::Left,   KeyCode::Right,  KeyCode::Up,     KeyCode::Down,
                           KeyCode::Space,  KeyCode::Return, KeyCode::Escape, KeyCode::Digit0,
                           KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3, KeyCode::Digit4,
                           KeyCode::Digit5, KeyCode::Digit6, KeyCode::Digit7, KeyCode::Digit8,
                           KeyCode::Digit9};
    std::vector<std::string> names;
    for (KeyCode key : all) {
        const std::string name(engine::keyName(key));
        ASSERT_FALSE(name.empty());
        // keyNamed returns an optional, and an empty one does not equal any key, so an unknown
        // name fails here as well.
        EXPECT_EQ(engine::keyNamed(name), key) << name;
        names.push_back(name);
    }
    EXPECT_EQ(names[6], "escape");
    EXPECT_EQ(names[7], "0");
    EXPECT_EQ(names[16], "9");
    // Names must match exactly: other case, short forms, extra spaces, two digits and other words
    // for a key are all turned down.
    for (const char* other : {"", "Escape", "esc", "10", "a", " left", "enter"})
        EXPECT_FALSE(engine::keyNamed(other).has_value()) << other;
}

TEST(ScopedKeyListenerTest, StartsStopsAndGoesWithItsOwner) {
    engine::testing::Harness harness{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    auto* scene = engine::Scene::create();
    harness.runScene(scene);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Later counts are compared with this one, so the test does not depend on how many listeners
    // the scene brings.
    const std::size_t before = dispatcher->getListenerCount();
    int heard = 0;
    {
        engine::ScopedKeyListener keys;
        // start() returns the new listener, and the callback is set on it afterwards.
        keys.start(scene)->onKeyPressed = [&heard](KeyCode, EventKeyboard*) { ++heard; };
        // Adds 10 where the first adds 1, so the total tells which one ran: 10 means the second
        // alone, 11 would mean both.
        keys.start(scene)->onKeyPressed = [&heard](KeyCode, EventKeyboard*) { heard += 10; };
        EXPECT_EQ(dispatcher->getListenerCount(), before + 1);  // the second replaced the first
        harness.keyDown(KeyCode::Digit1);
        EXPECT_EQ(heard, 10);
        keys.stop();
        EXPECT_FALSE(keys.isActive());
        harness.keyDown(KeyCode::Digit1);
        EXPECT_EQ(heard, 10);
        // Left running on purpose, so that the end of the block has to remove it.
        keys.start(scene)->onKeyPressed = [&heard](KeyCode, EventKeyboard*) { ++heard; };
    }
    EXPECT_EQ(dispatcher->getListenerCount(), before);
    harness.keyDown(KeyCode::Digit1);
    // Would be 11 if the listener had outlived its owner.
    EXPECT_EQ(heard, 10);
}

}  // namespace
