// The action, timer, scene-stack and touch patterns the game's screens build, run over
// virtual time exactly as the screens will run them: the values a player would see after
// a given time, and the order of the calls the screens rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestScreen.h"

namespace {

using engine::Vec2;

class CoverageTest : public ::testing::Test {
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

// The prize wheel turns by 2880..3240 degrees over 5 s with a quartic ease-out, and the prize
// is read from the final rotation minus 2880: the rotation must end exactly on the angle.
class WheelTest : public CoverageTest, public ::testing::WithParamInterface<int> {};

TEST_P(WheelTest, QuarticOutTurnEndsExactlyOnTheAngle) {
    const int angle = GetParam();
    bool prizeRead = false;
    float readAt = -1.0f;
    node_->runAction(engine::Sequence::create(
        engine::EaseQuarticOut::create(engine::RotateBy::create(5.0f, static_cast<float>(angle))),
        engine::CallFunc::create([&] {
            prizeRead = true;
            readAt = node_->getRotation();
        })));
    harness_.advance(2.5);
    EXPECT_FALSE(prizeRead);
    // Quartic out: 1 - (1 - t)^4 of the way at half time.
    EXPECT_NEAR(node_->getRotation(), angle * (1.0 - std::pow(0.5, 4)), 0.5);
    harness_.advance(2.6);
    ASSERT_TRUE(prizeRead);
    EXPECT_EQ(readAt - 2880.0f, static_cast<float>(angle - 2880));
    EXPECT_EQ(node_->getRotation(), static_cast<float>(angle));
}

INSTANTIATE_TEST_SUITE_P(Angles, WheelTest, ::testing::Values(2880, 2910, 2911, 3210, 3211, 3240));

// Remaining moves turn into points: m times (call; wait 0.5 / m), all within about 0.5 s.
class MovesIntoPointsTest : public CoverageTest, public ::testing::WithParamInterface<int> {};

TEST_P(MovesIntoPointsTest, RepeatedCallRunsExactlyMTimesWithinHalfASecond) {
    const int m = GetParam();
    int calls = 0;
    node_->runAction(engine::Repeat::create(
        engine::Sequence::create(engine::CallFunc::create([&] { ++calls; }),
                                 engine::DelayTime::create(0.5f / static_cast<float>(m))),
        static_cast<unsigned>(m)));
    harness_.step();
    EXPECT_GE(calls, 1);
    harness_.advance(0.55);
    EXPECT_EQ(calls, m);
    harness_.advance(2.0);
    EXPECT_EQ(calls, m);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Moves, MovesIntoPointsTest, ::testing::Values(1, 3, 5, 12, 30));

// The endless pulse of buttons (scale by f, by 1 / f, eased sine in-out as a whole, then a
// pause) and the score pulse (scale by 1.25 and 0.8 with fades) come back to the scale they
// started from, however long they run.
TEST_F(CoverageTest, EndlessRelativePulsesDoNotDrift) {
    const float factor = 0.2827f;  // a typical content scale factor
    node_->setScale(factor);
    node_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::Sequence::create(
            engine::ScaleBy::create(0.25f, 1.05f), engine::ScaleBy::create(0.25f, 1.0f / 1.05f))),
        engine::DelayTime::create(0.25f))));
    engine::Node* score = engine::Node::create();
    scene_->addChild(score);
    score->setOpacity(192);
    score->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::Spawn::create(engine::ScaleBy::create(0.4f, 1.25f),
                                                       engine::FadeTo::create(0.4f, 255)),
                                 engine::Spawn::create(engine::ScaleBy::create(0.6f, 0.8f),
                                                       engine::FadeTo::create(0.6f, 192)))));
    harness_.advance(0.25);
    EXPECT_GT(node_->getScale(), factor * 1.02f);  // it does pulse
    // Ten minutes of play, then a moment inside the pause of the button pulse (cycle 0.75 s),
    // then the end of a score cycle (1 s).
    harness_.advance(600.0 - 0.25 + 0.6);
    EXPECT_NEAR(node_->getScale(), factor, factor * 1e-4f);
    harness_.advance(0.4);  // 601 s: the end of a score cycle
    EXPECT_NEAR(score->getScale(), 1.0f, 2e-3f);
    EXPECT_NEAR(score->getOpacity(), 192, 2);
}

// A popup builds its content (and starts its animations) before it is added to the scene:
// the actions wait and start counting when the node enters the running scene.
TEST_F(CoverageTest, ActionsStartedBeforeTheNodeIsAddedCountFromEntry) {
    // Kept by the screen that will show it.
    const engine::RefPtr<engine::Node> popup = engine::Node::create();
    engine::Node* star = engine::Node::create();
    popup->addChild(star);
    star->setScale(2.0f);
    star->runAction(engine::Sequence::create(engine::DelayTime::create(0.6f),
                                             engine::ScaleBy::create(0.6f, 0.5f)));
    harness_.advance(2.0);  // not on screen yet: nothing happens
    EXPECT_FLOAT_EQ(star->getScale(), 2.0f);
    scene_->addChild(popup, 12101);
    harness_.advance(0.5);
    EXPECT_FLOAT_EQ(star->getScale(), 2.0f);
    harness_.advance(0.8);
    EXPECT_FLOAT_EQ(star->getScale(), 1.0f);
}

// Popup show: from one screen height above, a move to (0, 0) over 0.2 s together with an
// elastic scale back to its own scale over 1 s; hide: a move down then a call that removes
// the popup from inside its own action.
TEST_F(CoverageTest, PopupSlidesInAndRemovesItselfFromItsOwnAction) {
    const engine::RefPtr<engine::Node> popup = engine::Node::create();
    const float s = 1.0f;
    popup->setPosition(0, 2816);
    popup->setScaleY(1.25f * s);
    scene_->addChild(popup, 12101);
    popup->runAction(engine::Spawn::create(
        engine::MoveTo::create(0.2f, Vec2(0, 0)),
        engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, s), 0.3f)));
    harness_.advance(0.1);
    EXPECT_NEAR(popup->getPositionY(), 1408.0f, 30.0f);
    harness_.advance(0.15);
    EXPECT_FLOAT_EQ(popup->getPositionY(), 0.0f);
    EXPECT_NE(popup->getScaleY(), s);  // still settling
    harness_.advance(1.0);
    EXPECT_FLOAT_EQ(popup->getScaleX(), s);
    EXPECT_FLOAT_EQ(popup->getScaleY(), s);

    bool removedCalled = false;
    popup->runAction(engine::Sequence::create(engine::MoveBy::create(0.2f, Vec2(0, -2816)),
                                              engine::CallFunc::create([&] {
                                                  popup->removeFromParent();
                                                  removedCalled = true;
                                              })));
    harness_.advance(0.3);
    EXPECT_TRUE(removedCalled);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_FLOAT_EQ(popup->getPositionY(), -2816.0f);
    EXPECT_EQ(popup->getNumberOfRunningActions(), 0u);
}

// A falling piece: move while scaling by (0.8, 1.25), then the landing squash: scale by
// (1.3125, 0.7619048) eased out (rate 5) then (0.95238096, 1.05) eased in, together with a
// hop of 12 up and down. It lands at its cell with the scale it started with.
TEST_F(CoverageTest, FallAndLandingSquashEndWhereTheyStarted) {
    const float cs = 0.5f;
    node_->setScale(cs);
    node_->setPosition(124, 1561);
    int ended = 0;
    node_->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.1f, Vec2(124, 1393)),
                              engine::ScaleBy::create(0.1f, 0.8f, 1.25f)),
        engine::Spawn::create(
            engine::Sequence::create(
                engine::EaseOut::create(engine::ScaleBy::create(0.05f, 1.3125f, 0.7619048f), 5),
                engine::EaseIn::create(engine::ScaleBy::create(0.05f, 0.95238096f, 1.05f), 5)),
            engine::Sequence::create(
                engine::EaseOut::create(engine::MoveBy::create(0.05f, Vec2(0, 12)), 5),
                engine::EaseIn::create(engine::MoveBy::create(0.05f, Vec2(0, -12)), 5))),
        engine::CallFunc::create([&] { ++ended; })));
    harness_.advance(0.1);
    EXPECT_NEAR(node_->getScaleX(), cs * 0.8f, 1e-5f);
    EXPECT_NEAR(node_->getScaleY(), cs * 1.25f, 1e-5f);
    harness_.advance(0.05);
    EXPECT_NEAR(node_->getPositionY(), 1393.0f + 12.0f, 1e-3f);
    harness_.advance(0.1);
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(node_->getScaleX(), cs, 1e-5f);
    EXPECT_NEAR(node_->getScaleY(), cs, 1e-5f);
    EXPECT_NEAR(node_->getPositionX(), 124.0f, 1e-4f);
    EXPECT_NEAR(node_->getPositionY(), 1393.0f, 1e-3f);
}

// A collected item jumps to its goal icon (height 500, one jump, 1 s) while scaling down.
TEST_F(CoverageTest, FlightToTheGoalIconArcsAndLandsOnIt) {
    node_->setPosition(100, 400);
    node_->setScale(1.2f);
    node_->runAction(engine::Spawn::create(engine::JumpTo::create(1.0f, Vec2(700, 2400), 500, 1),
                                           engine::ScaleTo::create(1.0f, 1.0f)));
    harness_.advance(0.5);
    // Half way: the straight line's midpoint plus the full jump height.
    EXPECT_NEAR(node_->getPositionX(), 400.0f, 1.0f);
    EXPECT_NEAR(node_->getPositionY(), 1400.0f + 500.0f, 1.0f);
    harness_.advance(0.55);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 700.0f);
    EXPECT_FLOAT_EQ(node_->getPositionY(), 2400.0f);
    EXPECT_FLOAT_EQ(node_->getScale(), 1.0f);
}

// The hint timer re-arms itself from its own callback every 7 s for the life of the scene;
// the lives label refresh is a 1 s delay and a call repeated forever.
TEST_F(CoverageTest, SelfReArmingTimerAndEndlessRefreshKeepTheirPeriod) {
    int hints = 0;
    std::function<void()> arm = [&] {
        scene_->runAction(
            engine::Sequence::create(engine::DelayTime::create(7.0f), engine::CallFunc::create([&] {
                                         ++hints;
                                         arm();
                                     })));
    };
    arm();
    int refreshes = 0;
    node_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::CallFunc::create([&] { ++refreshes; }))));
    harness_.advance(6.9);
    EXPECT_EQ(hints, 0);
    harness_.advance(63.2);  // 70.1 s in all
    EXPECT_EQ(hints, 10);
    EXPECT_EQ(refreshes, 70);
}

// The comet: move by a leg, wait, jump to a new start and turn, forever.
TEST_F(CoverageTest, CometLoopPlacesAndTurnsAtEachLeg) {
    node_->setPosition(2092, 900);
    node_->setRotation(95);
    node_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.33f, Vec2(-2592, 0)), engine::DelayTime::create(5.0f),
        engine::Place::create(Vec2(-500, 1200)),
        engine::CallFunc::create([&] { node_->setRotation(265); }),
        engine::MoveBy::create(0.33f, Vec2(2592, 0)), engine::DelayTime::create(4.0f),
        engine::Place::create(Vec2(2092, 900)),
        engine::CallFunc::create([&] { node_->setRotation(95); }))));
    harness_.advance(0.4);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 2092.0f - 2592.0f);
    harness_.advance(5.0);  // 5.4 s: placed for the second leg and moving
    EXPECT_FLOAT_EQ(node_->getRotation(), 265.0f);
    EXPECT_GT(node_->getPositionX(), -500.0f);
    EXPECT_FLOAT_EQ(node_->getPositionY(), 1200.0f);
    harness_.advance(9.66 - 5.4 + 0.01);  // just after the whole cycle
    EXPECT_FLOAT_EQ(node_->getRotation(), 95.0f);
    EXPECT_NEAR(node_->getPositionY(), 900.0f, 1e-3f);
}

// The celebration waits (3 - elapsed + 0.1) s measured on the engine clock: engine::now()
// follows the harness's virtual time, in seconds and milliseconds.
TEST_F(CoverageTest, EngineTimeFollowsVirtualTime) {
    const double start = engine::now();
    const int64_t startMs = engine::nowMs();
    harness_.advance(1.25);
    EXPECT_NEAR(engine::now() - start, 1.25, 1e-6);
    EXPECT_NEAR(static_cast<double>(engine::nowMs() - startMs), 1250.0, 1.0);
}

// A scene pushed over another pops itself from one of its own timed calls and then calls
// back into the scene below, which animates at once.
TEST_F(CoverageTest, PushedSceneThatPopsItselfHandsBackToTheSceneBelow) {
    engine::Scene* waiting = engine::Scene::create();
    engine::Director::getInstance()->pushScene(waiting);
    harness_.step();
    ASSERT_EQ(harness_.runningScene(), waiting);
    bool called = false;
    waiting->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([&] {
                                     engine::Director::getInstance()->popScene();
                                     called = true;
                                     node_->runAction(engine::MoveBy::create(0.5f, Vec2(100, 0)));
                                 })));
    harness_.advance(0.2);
    ASSERT_TRUE(called);
    EXPECT_EQ(harness_.runningScene(), scene_);
    harness_.advance(0.6);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 100.0f);
}

// Every 0.1 s forever, and a replace of the running scene from inside that call: the old
// scene's callbacks stop and the new scene runs.
TEST_F(CoverageTest, RepeatedPollReplacingTheSceneStopsWithIt) {
    int polls = 0;
    const engine::RefPtr<engine::Scene> next = engine::Scene::create();
    scene_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([&] {
                                     if (++polls == 5)
                                         engine::Director::getInstance()->replaceScene(next);
                                 }))));
    harness_.advance(2.0);
    EXPECT_EQ(polls, 5);
    EXPECT_EQ(harness_.runningScene(), next.get());
}

// The touch handler of the board uses the touch's start and its last location; a listener
// tied to the scene claims every touch; a swallowing layer drawn above it keeps the touches
// from it; removing the layer gives them back.
TEST_F(CoverageTest, SceneListenerSeesStartAndEndAndALayerAboveSwallows) {
    Vec2 start, end;
    int ended = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [&](engine::Touch* t, engine::Event*) {
        start = t->getStartLocation();
        end = t->getLocation();
        ++ended;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, scene_);
    harness_.stroke({600, 900}, {610, 1080});
    ASSERT_EQ(ended, 1);
    EXPECT_EQ(start, Vec2(600, 900));
    EXPECT_EQ(end, Vec2(610, 1080));

    engine::Node* dim = engine::Node::create();
    dim->setContentSize({1592, 2816});
    scene_->addChild(dim, 12100);
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        swallow, dim);
    harness_.tap({600, 900});
    EXPECT_EQ(ended, 1);
    dim->removeFromParent();
    harness_.tap({600, 900});
    EXPECT_EQ(ended, 2);
}

// Overshooting eases go past the end value and come back, as the standard equations do: a
// popup's height settling elastically, a star's elastic scale, a back-out scale.
TEST_F(CoverageTest, ElasticAndBackScalesOvershootTheirEnd) {
    engine::Node* popup = engine::Node::create();
    scene_->addChild(popup);
    popup->setScale(1.0f, 1.25f);
    popup->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, 1.0f), 0.3f));
    engine::Node* star = engine::Node::create();
    scene_->addChild(star);
    star->setScale(1.0f);
    star->runAction(engine::EaseBackOut::create(engine::ScaleBy::create(1.0f, 2.0f)));
    float lowest = 2.0f, highest = 0.0f;
    for (int frame = 0; frame < 70; ++frame) {
        harness_.step();
        lowest = std::min(lowest, popup->getScaleY());
        highest = std::max(highest, star->getScale());
    }
    // Elastic out (period 0.3) first overshoots by about a third of the way: 1.25 - 0.25 x 1.37.
    EXPECT_LT(lowest, 0.95f);
    // Back out overshoots by about a tenth: 1 + 1 x 1.1.
    EXPECT_GT(highest, 2.05f);
    EXPECT_FLOAT_EQ(popup->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(star->getScale(), 2.0f);
}

// A back-out over a wait and a move (a badge flying into the strip): the move overshoots
// its end and comes back to it.
TEST_F(CoverageTest, BackOutOverASequenceOvershootsItsLastLeg) {
    node_->setPosition(0, 0);
    node_->runAction(engine::EaseBackOut::create(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::MoveBy::create(1.0f, Vec2(99.5f, 0)))));
    float highest = 0.0f;
    for (int frame = 0; frame < 100; ++frame) {
        harness_.step();
        highest = std::max(highest, node_->getPositionX());
    }
    EXPECT_GT(highest, 104.0f);  // back out goes about a tenth of the way past the end
    EXPECT_FLOAT_EQ(node_->getPositionX(), 99.5f);
}

// A bounce-out over things that run together (the praise word: a fade in and a scale, 0.75 s)
// bounces both back after their first arrival, and ends on the end values.
TEST_F(CoverageTest, BounceOutOverASpawnBouncesItsParts) {
    node_->setScale(0.001f);
    node_->setOpacity(0);
    node_->runAction(engine::EaseBounceOut::create(engine::Spawn::create(
        engine::FadeIn::create(0.75f), engine::ScaleTo::create(0.75f, 1.0f))));
    // The first dip of bounce out: 0.75 of the way at 6 / 11 of the time.
    harness_.advance(0.75 * 6.0 / 11.0);
    const float eased = engine::easing::bounceOut(6.0f / 11.0f);
    ASSERT_NEAR(eased, 0.75f, 0.01f);
    EXPECT_NEAR(node_->getScale(), 0.001f + 0.999f * eased, 0.03f);
    EXPECT_NEAR(node_->getOpacity(), 255 * eased, 8);
    harness_.advance(0.4);
    EXPECT_FLOAT_EQ(node_->getScale(), 1.0f);
    EXPECT_EQ(node_->getOpacity(), 255);
}

// A bounce-out over a square of four relative moves (the wobble of the map's probe): after
// its first arrival the eased time falls back into the last leg, so the node bounces on that
// leg; each round ends where it began, and rounds repeat forever without drift. With 0.55 s a
// frame lands exactly on the first arrival.
class BounceSquareTest : public CoverageTest, public ::testing::WithParamInterface<double> {};

TEST_P(BounceSquareTest, BouncesOnTheLastLegAndEndsWhereItBegan) {
    const double total = GetParam();
    const float leg = static_cast<float>(total / 4);
    node_->setPosition(1194, 2000);
    node_->runAction(
        engine::RepeatForever::create(engine::EaseBounceOut::create(engine::Sequence::create(
            engine::MoveBy::create(leg, Vec2(5, 0)), engine::MoveBy::create(leg, Vec2(0, 5)),
            engine::MoveBy::create(leg, Vec2(-5, 0)), engine::MoveBy::create(leg, Vec2(0, -5))))));
    harness_.advance(total * 6.0 / 11.0);  // the first dip: 0.75 of the way, the last leg's start
    EXPECT_NEAR(node_->getPositionX(), 1194.0f, 0.05f);
    EXPECT_NEAR(node_->getPositionY(), 2005.0f, 0.3f);
    harness_.advance(total - total * 6.0 / 11.0);
    EXPECT_NEAR(node_->getPositionX(), 1194.0f, 1e-3f);
    EXPECT_NEAR(node_->getPositionY(), 2000.0f, 1e-3f);
    harness_.advance(total * 300);
    EXPECT_NEAR(node_->getPositionX(), 1194.0f, 1e-2f);
    EXPECT_NEAR(node_->getPositionY(), 2000.0f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Rounds, BounceSquareTest, ::testing::Values(2.0, 0.55));

// "Fades out, is removed, and the scene is told": a call right after RemoveSelf in the same
// sequence still runs, once; a timed action after it ends the sequence there. A call that
// stops the node's actions still stops the rest.
TEST_F(CoverageTest, CallsRightAfterRemoveSelfStillRun) {
    int told = 0, late = 0;
    const engine::RefPtr<engine::Node> kept = node_;  // read after it leaves the scene
    node_->runAction(engine::Sequence::create(
        engine::FadeOut::create(0.3f), engine::RemoveSelf::create(),
        engine::CallFunc::create([&] { ++told; }), engine::CallFunc::create([&] { ++told; }),
        engine::DelayTime::create(0.1f), engine::CallFunc::create([&] { ++late; })));
    engine::Node* other = engine::Node::create();
    scene_->addChild(other);
    int after = 0;
    other->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f), engine::CallFunc::create([&] { other->stopAllActions(); }),
        engine::CallFunc::create([&] { ++after; })));
    harness_.advance(0.4);
    EXPECT_EQ(node_->getParent(), nullptr);
    EXPECT_EQ(told, 2);
    harness_.advance(1.0);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(after, 0);
}

// The shared generator's ranges as the screens draw them: the wheel angle 2880..3240 and the
// comet's 0..40 both inclusive, the gift index 0..3 uniform enough, floats in [0, 1).
TEST(CoverageRandomTest, InclusiveRangesAndUnitFloats) {
    engine::setRandomSeed(7);
    int lowHits = 0, highHits = 0;
    int gift[4] = {0, 0, 0, 0};
    for (int i = 0; i < 200000; ++i) {
        int a = engine::random(2880, 3240);
        ASSERT_GE(a, 2880);
        ASSERT_LE(a, 3240);
        lowHits += a == 2880;
        highHits += a == 3240;
        int j = engine::random(0, 40);
        ASSERT_GE(j, 0);
        ASSERT_LE(j, 40);
        ++gift[engine::random(0, 3)];
        float r = engine::randomFloat();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        ASSERT_GE(engine::random(), 0);
    }
    EXPECT_GT(lowHits, 0);
    EXPECT_GT(highHits, 0);
    for (int g : gift) EXPECT_NEAR(g, 50000, 2000);
}

// A seed draws the same integers wherever the game was built: the mapping of the generator's
// words onto a range is the game's own, not a standard library's distribution (the browser
// build's library maps them otherwise). The values are those the desktop build always drew, so
// seeded journeys and replays keep their wheel prizes; the wide range rejects about one word in
// four and the whole range none.
TEST(CoverageRandomTest, SeededRangesDrawTheSameValuesOnEveryBuild) {
    struct Case {
        uint32_t seed;
        int32_t low, high;
        int32_t expected[6];
    };
    const Case cases[] = {
        {7, 2880, 3240, {2907, 2962, 3161, 2995, 3038, 3233}},
        {12345, 0, 3, {3, 3, 1, 0, 0, 0}},
        {1, -20, 20, {-3, 20, 9, 18, -20, -15}},
        {99,
         0,
         2147483647,
         {1443707200, 1551642129, 1048140380, 1786594900, 1772737380, 1576387444}},
        {2024,
         -1610612736,
         1610612735,
         {828349051, -1004532844, -1469495474, 1266094217, -950200482, 1569708383}},
        {5,
         INT32_MIN,
         INT32_MAX,
         {-1194030237, -1910486834, 1592283119, 1423042237, -1259631642, -585245578}},
    };
    for (const Case& c : cases) {
        engine::setRandomSeed(c.seed);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(engine::random(c.low, c.high), c.expected[i])
                << "seed " << c.seed << " range " << c.low << ".." << c.high << " draw " << i;
    }
}

}  // namespace
