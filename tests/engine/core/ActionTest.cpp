// Actions over virtual time: values at chosen times, sequence/spawn/repeat timing, relative
// actions composing, instant actions, and actions ending with their node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestScreen.h"

namespace {

using engine::Vec2;

// Puts one plain node at the origin of a running scene. The raw pointers own nothing: the scene
// keeps node_ alive as its child, so a test that removes it must not use it afterwards.
class ActionTest : public ::testing::Test {
protected:
    engine::testing::Harness harness_{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    engine::Scene* scene_ = nullptr;
    engine::Node* node_ = nullptr;
    void SetUp() override {
        scene_ = engine::Scene::create();
        harness_.runScene(scene_);
        node_ = engine::Node::create();
        scene_->addChild(node_);
    }
};

// One row of the table: how to build the action, which property to read, and the values expected.
// The action is built by a function because the table is set up before any test runs, while the
// action should be created inside the test, with the harness in place. Every action must last 2 s,
// since the test takes 1 s as half.
struct IntervalCase {
    const char* name;
    std::function<engine::Action*()> make;
    std::function<float(engine::Node*)> read;
    float start;   // value set before the action
    float atHalf;  // after half the duration
    float atEnd;   // after the whole duration
};

class IntervalActionTest : public ActionTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalActionTest, ValueAtHalfAndEnd) {
    const IntervalCase& c = GetParam();
    // The same start value goes into every property, and each case reads only one of them. It
    // therefore has to fit the opacity's range of 0 to 255 too.
    node_->setPosition(c.start, c.start);
    // A start of 0 stands for scale 1 here. That is why the ScaleTo row has start 0 and yet
    // expects 2 halfway to 3.
    node_->setScale(c.start == 0 ? 1.0f : c.start);
    node_->setRotation(c.start);
    node_->setOpacity(static_cast<uint8_t>(c.start));
    node_->runAction(c.make());
    harness_.advance(1.0);
    EXPECT_NEAR(c.read(node_), c.atHalf, 0.01f) << c.name;
    harness_.advance(1.0);
    EXPECT_NEAR(c.read(node_), c.atEnd, 0.001f) << c.name;
    // An action that has reached its end must also leave the node.
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u) << c.name;
}

// "By" rows work from the start value: ScaleBy 3 takes 2 to 6 and passes 4 halfway. Fades start
// from the current opacity, so FadeIn goes from 55 to 255 through 155. RotateTo 350 from 10 turns
// back 20 degrees through 0 and ends at -10, not at 350.
INSTANTIATE_TEST_SUITE_P(
    Values, IntervalActionTest,
    ::testing::Values(
        IntervalCase{"MoveTo",
                     [] {
                         return engine::MoveTo::create(2.0f, {300, 0});
                     },
                     [](engine::Node* n) { return n->getPositionX(); }, 100, 200, 300},
        IntervalCase{"MoveBy",
                     [] {
                         return engine::MoveBy::create(2.0f, {-40, 0});
                     },
                     [](engine::Node* n) { return n->getPositionX(); }, 100, 80, 60},
        IntervalCase{"JumpByHeight",
                     [] {
                         // With no distance to travel, only the hop shows: 10 + 50 = 60 at its
                         // peak, then back to 10.
                         return engine::JumpBy::create(2.0f, {0, 0}, 50.0f, 1);
                     },
                     [](engine::Node* n) { return n->getPositionY(); }, 10, 60, 10},
        IntervalCase{"JumpToTwoHops",
                     [] {
                         // The target is absolute: from 10 to 110, with 60 halfway.
                         return engine::JumpTo::create(2.0f, {0, 110}, 40.0f, 2);
                     },
                     // t = 0.5 is the end of the first hop: no height, half the way.
                     [](engine::Node* n) { return n->getPositionY(); }, 10, 60, 110},
        IntervalCase{"ScaleTo", [] { return engine::ScaleTo::create(2.0f, 3.0f); },
                     [](engine::Node* n) { return n->getScale(); }, 0, 2, 3},
        IntervalCase{"ScaleBy", [] { return engine::ScaleBy::create(2.0f, 3.0f); },
                     [](engine::Node* n) { return n->getScaleX(); }, 2, 4, 6},
        IntervalCase{"ScaleByPerAxis", [] { return engine::ScaleBy::create(2.0f, 1.0f, 0.5f); },
                     [](engine::Node* n) { return n->getScaleY(); }, 2, 1.5, 1},
        IntervalCase{"RotateBy", [] { return engine::RotateBy::create(2.0f, 90.0f); },
                     [](engine::Node* n) { return n->getRotation(); }, 10, 55, 100},
        IntervalCase{"RotateToShortWay", [] { return engine::RotateTo::create(2.0f, 350.0f); },
                     [](engine::Node* n) { return n->getRotation(); }, 10, 0, -10},
        IntervalCase{"FadeOut", [] { return engine::FadeOut::create(2.0f); },
                     [](engine::Node* n) { return static_cast<float>(n->getOpacity()); }, 200, 100,
                     0},
        IntervalCase{"FadeIn", [] { return engine::FadeIn::create(2.0f); },
                     [](engine::Node* n) { return static_cast<float>(n->getOpacity()); }, 55, 155,
                     255},
        IntervalCase{"FadeTo", [] { return engine::FadeTo::create(2.0f, 100); },
                     [](engine::Node* n) { return static_cast<float>(n->getOpacity()); }, 200, 150,
                     100}),
    [](const ::testing::TestParamInfo<IntervalCase>& param) {
        // The name becomes part of the test's name, so rows need unique names made of letters,
        // digits or underscores.
        return std::string(param.param.name);
    });

TEST_F(ActionTest, JumpPeakIsAtHeightHalfwayThroughAHop) {
    // Two hops in 1 s last 0.5 s each, so the first peak comes at 0.25 s, when a quarter of the
    // 100 units across is done.
    node_->runAction(engine::JumpBy::create(1.0f, {100, 0}, 80.0f, 2));
    harness_.advance(0.25);  // middle of the first hop
    EXPECT_NEAR(node_->getPositionY(), 80, 0.01);
    EXPECT_NEAR(node_->getPositionX(), 25, 0.01);
}

TEST_F(ActionTest, ScaleBy125Then08ReturnsToStart) {
    node_->setScale(0.7f);
    // 0.7 * 1.25 = 0.875, and 0.875 * 0.8 = 0.7. This works only if the second step takes its base
    // scale when it begins, not when the sequence does.
    node_->runAction(engine::Sequence::create(engine::ScaleBy::create(0.3f, 1.25f),
                                              engine::ScaleBy::create(0.3f, 0.8f)));
    harness_.advance(0.3);
    EXPECT_NEAR(node_->getScale(), 0.875f, 1e-5);
    harness_.advance(0.3);
    EXPECT_FLOAT_EQ(node_->getScale(), 0.7f);
}

TEST_F(ActionTest, ConcurrentMovesAddUp) {
    node_->runAction(engine::MoveBy::create(1.0f, {100, 0}));
    // Both actions write the same position. Each must add its own change to what it finds; if it
    // wrote start plus progress instead, the last to run would wipe out the other's move.
    node_->runAction(engine::MoveBy::create(1.0f, {0, 50}));
    harness_.advance(0.5);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node_->getPositionY(), 25, 1e-3);
    harness_.advance(0.5);
    EXPECT_NEAR(node_->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node_->getPositionY(), 50, 1e-3);
}

TEST_F(ActionTest, ReverseOfMoveByReturns) {
    auto* move = engine::MoveBy::create(0.5f, {30, -20});
    // The reverse is an action of its own with the opposite offset, (-30, 20), so one sequence can
    // hold both.
    node_->runAction(engine::Sequence::create(move, move->reverse()));
    harness_.advance(0.5);
    EXPECT_NEAR(node_->getPositionX(), 30, 1e-3);
    harness_.advance(0.5);
    EXPECT_NEAR(node_->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(node_->getPositionY(), 0, 1e-3);
}

TEST_F(ActionTest, SequenceRunsStepsInOrderAtTheirTimes) {
    std::vector<std::string> log;
    // The closing nullptr is accepted as an end mark and adds no step; the other sequences here
    // leave it out.
    node_->runAction(engine::Sequence::create(
        engine::CallFunc::create([&] { log.push_back("start"); }), engine::DelayTime::create(0.5f),
        engine::CallFunc::create([&] { log.push_back("half"); }),
        engine::MoveBy::create(1.0f, {100, 0}),
        engine::CallFunc::create([&] { log.push_back("end"); }), nullptr));
    // One frame of 1/60 s is enough for the first callback, which takes no time. With 0.45 s more
    // the clock is at about 0.467 s, still short of the delay's end.
    harness_.step();
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    harness_.advance(0.45);
    EXPECT_EQ(log.size(), 1u);
    harness_.advance(0.05 - 1.0 / 60);  // exactly 0.5 s since the start
    EXPECT_EQ(log, (std::vector<std::string>{"start", "half"}));
    // The move began at 0.5 s, so at 1.0 s it is half done; it ends at 1.5 s, and the last
    // callback runs in that same frame.
    harness_.advance(0.5);
    EXPECT_NEAR(node_->getPositionX(), 50, 0.01);
    harness_.advance(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "half", "end"}));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceFromVectorAndClone) {
    std::vector<engine::FiniteTimeAction*> steps{engine::MoveBy::create(0.5f, {10, 0}),
                                                 engine::MoveBy::create(0.5f, {0, 10})};
    auto* seq = engine::Sequence::create(steps);
    EXPECT_FLOAT_EQ(seq->getDuration(), 1.0f);
    auto* other = engine::Node::create();
    scene_->addChild(other);
    node_->runAction(seq);
    // Each node needs its own instance, as an action keeps its progress. The copy is taken after
    // the original was handed to a node and must still run from the beginning.
    other->runAction(seq->clone());
    harness_.advance(1.0);
    EXPECT_EQ(node_->getPosition(), other->getPosition());
    EXPECT_NEAR(other->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(other->getPositionY(), 10, 1e-3);
}

TEST_F(ActionTest, SpawnLastsAsLongAsTheLongest) {
    bool done = false;
    // The move is done at 0.5 s, but the group ends with the rotation at 1 s. Only then may the
    // sequence go on to the callback.
    node_->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::MoveBy::create(0.5f, {100, 0}),
                                                       engine::RotateBy::create(1.0f, 90.0f)),
                                 engine::CallFunc::create([&] { done = true; })));
    harness_.advance(0.5);
    EXPECT_NEAR(node_->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node_->getRotation(), 45, 1e-2);
    EXPECT_FALSE(done);
    harness_.advance(0.5);
    EXPECT_NEAR(node_->getRotation(), 90, 1e-3);
    EXPECT_TRUE(done);
}

TEST_F(ActionTest, RepeatRunsNTimesThenStops) {
    int calls = 0;
    // A round lasts 0.25 s, so 0.5 s holds exactly two, with the second callback due in that very
    // frame. The third ends at 0.75 s, and the time left up to 1.5 s must not start a fourth.
    node_->runAction(
        engine::Repeat::create(engine::Sequence::create(engine::MoveBy::create(0.25f, {10, 0}),
                                                        engine::CallFunc::create([&] { ++calls; })),
                               3));
    harness_.advance(0.5);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(node_->getPositionX(), 20, 1e-3);
    harness_.advance(1.0);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node_->getPositionX(), 30, 1e-3);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverKeepsTimeWithoutDrift) {
    int ticks = 0;
    // Time left over at the end of a round has to count towards the next one. If each round began
    // afresh on a later frame, the error would grow and fewer than 100 ticks would fit into 10 s.
    node_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.1f), engine::CallFunc::create([&] { ++ticks; }))));
    harness_.advance(10.0);
    EXPECT_EQ(ticks, 100);
    // It has no end of its own: it stays on the node until stopped.
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    node_->stopAllActions();
    harness_.advance(1.0);
    EXPECT_EQ(ticks, 100);
}

TEST_F(ActionTest, InstantActions) {
    auto* child = engine::Node::create();
    scene_->addChild(child, 0, "child");
    child->runAction(
        engine::Sequence::create(engine::Hide::create(), engine::DelayTime::create(0.5f),
                                 engine::Show::create(), engine::DelayTime::create(0.5f),
                                 engine::Place::create({7, 8}), engine::RemoveSelf::create()));
    // Hide takes no time, so the first frame already applies it.
    harness_.step();
    EXPECT_FALSE(child->isVisible());
    harness_.advance(0.5);
    EXPECT_TRUE(child->isVisible());
    harness_.advance(0.5);
    // Looked up by name, because removal may have destroyed the node and left the pointer
    // dangling.
    EXPECT_EQ(scene_->getChildByName("child"), nullptr);
}

TEST_F(ActionTest, CallbackStoppingItsOwnSequenceIsSafe) {
    int after = 0;
    // The callback removes the sequence that is calling it. The second callback would be due in
    // the same frame, as neither takes time, so the sequence must notice that it was stopped
    // before going on to its next step.
    node_->runAction(
        engine::Sequence::create(engine::CallFunc::create([this] { node_->stopAllActions(); }),
                                 engine::CallFunc::create([&] { ++after; })));
    harness_.advance(0.2);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StopByTagAndLookup) {
    auto* move = engine::MoveBy::create(1.0f, {100, 0});
    move->setTag(7);
    node_->runAction(move);
    node_->runAction(engine::RotateBy::create(1.0f, 90));
    EXPECT_EQ(node_->getActionByTag(7), move);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
    // Stopped before any frame has run, so x must stay at exactly 0 while the untagged rotation
    // carries on to its end.
    node_->stopActionByTag(7);
    EXPECT_EQ(node_->getActionByTag(7), nullptr);
    harness_.advance(1.0);
    EXPECT_EQ(node_->getPositionX(), 0.0f);
    EXPECT_NEAR(node_->getRotation(), 90, 1e-3);
}

TEST_F(ActionTest, ActionsWaitOffSceneAndRunOnceAdded) {
    auto* loose = engine::Node::create();
    loose->runAction(engine::MoveBy::create(1.0f, {100, 0}));
    harness_.advance(1.0);
    // Time spent off the scene is not made up later: after being added, the node needs the full
    // second to reach 100.
    EXPECT_EQ(loose->getPositionX(), 0.0f);
    scene_->addChild(loose);
    harness_.advance(1.0);
    EXPECT_NEAR(loose->getPositionX(), 100, 1e-3);
}

TEST_F(ActionTest, TargetedActionMovesAnotherNode) {
    auto* other = engine::Node::create();
    scene_->addChild(other);
    // The action runs on node_ and counts as its own, but its effect goes to the other node, so
    // node_ stays where it is.
    node_->runAction(engine::TargetedAction::create(other, engine::MoveBy::create(0.5f, {5, 0})));
    harness_.advance(0.5);
    EXPECT_NEAR(other->getPositionX(), 5, 1e-4);
    EXPECT_EQ(node_->getPositionX(), 0.0f);
}

TEST_F(ActionTest, TintToReachesColour) {
    // The node starts out white, so halfway the channels are 127.5, 177.5 and 227.5. The tolerance
    // of 1 leaves room for whole numbers, while the end value has to match exactly.
    node_->runAction(engine::TintTo::create(1.0f, {0, 100, 200}));
    harness_.advance(0.5);
    EXPECT_NEAR(node_->getColor().r, 128, 1);
    EXPECT_NEAR(node_->getColor().g, 178, 1);
    EXPECT_NEAR(node_->getColor().b, 228, 1);
    harness_.advance(0.5);
    EXPECT_EQ(node_->getColor(), engine::Color3B(0, 100, 200));
}

}  // namespace
