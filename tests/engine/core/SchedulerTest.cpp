// Delayed and repeated calls from the clock, through nodes and the scheduler itself.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestScreen.h"

namespace {

// Tests timers against a clock the tests move themselves, then the clock, the random generator and
// the log. The fixture runs a scene with one node in it; a test schedules callbacks on that node,
// advances the harness by a known time and counts the calls. Callbacks hold the test's locals by
// reference, so no time may pass in the harness once a test body has returned. Clock, Random and
// Log use no fixture but change global settings.
class SchedulerTest : public ::testing::Test {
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

// The two steps add up to exactly 1.0 s. The callback is given the whole second it waited, not the
// last 0.01 s, and its key is free again afterwards.
TEST_F(SchedulerTest, ScheduleOnceFiresAfterItsDelayOnly) {
    int calls = 0;
    float given = 0;
    node_->scheduleOnce(
        [&](float dt) {
            ++calls;
            given = dt;
        },
        1.0f, "once");
    harness_.advance(0.99);
    EXPECT_EQ(calls, 0);
    harness_.advance(0.01);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(given, 1.0f);
    harness_.advance(5.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node_->isScheduled("once"));
}

TEST_F(SchedulerTest, IntervalCallbackCountsOverLongRuns) {
    int calls = 0;
    node_->schedule([&](float) { ++calls; }, 7.0f, "hint");
    harness_.advance(69.9);
    // 69.9 / 7 is 9.98, so nine intervals are complete; the last 0.1 s reaches 70 and the tenth.
    EXPECT_EQ(calls, 9);
    harness_.advance(0.1);
    EXPECT_EQ(calls, 10);
}

TEST_F(SchedulerTest, RepeatCountAndDelay) {
    std::vector<double> times;
    double start = engine::now();
    // The 2 counts repeats after the first call, so three calls come: at the 0.5 s delay, then one
    // interval apart. The 10 s run leaves room for a fourth to show.
    node_->schedule([&](float) { times.push_back(engine::now() - start); }, 1.0f, 2, 0.5f, "r");
    harness_.advance(10.0);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 0.5, 1e-6);
    EXPECT_NEAR(times[1], 1.5, 1e-6);
    EXPECT_NEAR(times[2], 2.5, 1e-6);
}

TEST_F(SchedulerTest, ReschedulingAKeyReplacesIt) {
    int first = 0, second = 0;
    node_->scheduleOnce([&](float) { ++first; }, 1.0f, "k");
    node_->scheduleOnce([&](float) { ++second; }, 2.0f, "k");
    // Three seconds pass both delays, so the first callback would have run by now had it kept its
    // place.
    harness_.advance(3.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItself) {
    int calls = 0;
    node_->schedule(
        [&](float) {
            // Twenty intervals fit in the 2 s below, so a count of 3 shows that a timer removed
            // from inside its own call stays removed.
            if (++calls == 3) node_->unschedule("self");
        },
        0.1f, "self");
    harness_.advance(2.0);
    EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, OnceCallbackMayRescheduleItselfUnderTheSameKey) {
    int steps = 0;
    // The function is named before the lambda is made because the lambda schedules it again by
    // that name. Calls fall at 0.1, 0.2 and 0.3 s, hence 3 by 0.35 s; the fifth schedules nothing
    // and the chain ends.
    std::function<void(float)> step = [&](float) {
        if (++steps < 5) node_->scheduleOnce(step, 0.1f, "progress");
    };
    node_->scheduleOnce(step, 0.1f, "progress");
    harness_.advance(0.35);
    EXPECT_EQ(steps, 3);
    harness_.advance(1.0);
    EXPECT_EQ(steps, 5);
    EXPECT_FALSE(node_->isScheduled("progress"));
}

TEST_F(SchedulerTest, EveryFrameCallbackAndUpdate) {
    int frames = 0;
    // With no interval given, the callback runs once a frame.
    node_->schedule([&](float) { ++frames; }, "frame");
    harness_.advanceFrames(10);
    EXPECT_EQ(frames, 10);
}

TEST_F(SchedulerTest, CallbacksWaitWhileNodeIsOffTheScene) {
    // No parent owns this node yet, so the RefPtr keeps it alive when the frames drain the
    // autorelease pool.
    const engine::RefPtr<engine::Node> loose = engine::Node::create();
    int calls = 0;
    loose->scheduleOnce([&](float) { ++calls; }, 0.5f, "later");
    harness_.advance(1.0);
    EXPECT_EQ(calls, 0);
    scene_->addChild(loose);
    harness_.advance(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, DestroyedNodeNeverCallsBack) {
    int calls = 0;
    {
        auto* doomed = engine::Node::create();
        scene_->addChild(doomed);
        doomed->schedule([&](float) { ++calls; }, 0.1f, "tick");
        harness_.advance(0.1);
        // Nothing here holds the node after this, so the pointer must not be used again. Left
        // scheduled, the timer would add about ten calls in the next second.
        doomed->removeFromParent();  // cleanup unschedules
    }
    harness_.advance(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, PlainSchedulerTimersAndPause) {
    engine::Scheduler scheduler;
    int target = 0;
    int calls = 0;
    // The address of target only identifies the owner of the timer. Sixty updates make one second,
    // two intervals of 0.5 s; the paused second adds no calls and is not made up for later, so the
    // total is 4, not 6.
    scheduler.schedule([&](float) { ++calls; }, &target, 0.5f, false, "t");
    for (int i = 0; i < 60; ++i) scheduler.update(1.0f / 60);
    EXPECT_EQ(calls, 2);
    scheduler.pauseTarget(&target);
    for (int i = 0; i < 60; ++i) scheduler.update(1.0f / 60);
    EXPECT_EQ(calls, 2);
    scheduler.resumeTarget(&target);
    for (int i = 0; i < 60; ++i) scheduler.update(1.0f / 60);
    EXPECT_EQ(calls, 4);
    scheduler.unscheduleAllForTarget(&target);
    EXPECT_FALSE(scheduler.isScheduled("t", &target));
}

TEST(Clock, VirtualClockDrivesNowAndMilliseconds) {
    engine::VirtualClock clock(1000.123);
    engine::setClock(&clock);
    EXPECT_DOUBLE_EQ(engine::now(), 1000.123);
    EXPECT_EQ(engine::nowMs(), 1000123);
    clock.advance(0.0005);
    // Half a millisecond more is not rounded up; the count moves only when the second half
    // completes it.
    EXPECT_EQ(engine::nowMs(), 1000123);
    clock.advance(0.0005);
    EXPECT_EQ(engine::nowMs(), 1000124);
    // The clock is a local of this test, so it has to be unset before it goes out of scope.
    engine::setClock(nullptr);
    // The system clock is seconds since the epoch (well after 2020).
    EXPECT_GT(engine::now(), 1577836800.0);
}

TEST(Random, SeededSequenceRepeatsAndStaysInRange) {
    engine::setRandomSeed(99);
    std::vector<int32_t> first;
    for (int i = 0; i < 50; ++i) first.push_back(engine::random());
    engine::setRandomSeed(99);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(engine::random(), first[static_cast<size_t>(i)]);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        int32_t r = engine::random();
        ASSERT_GE(r, 0);
        float f = engine::randomFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        sum += f;
        int32_t d = engine::random(3, 5);
        ASSERT_GE(d, 3);
        ASSERT_LE(d, 5);
    }
    // The mean of 20000 even draws strays by about 0.002, so 0.02 leaves wide room.
    EXPECT_NEAR(sum / 20000, 0.5, 0.02);
}

TEST(Log, LevelsHookAndFile) {
    engine::testing::LogCapture capture;
    engine::setLogLevel(engine::LogLevel::Warn);
    engine::log(engine::LogLevel::Info, "TEST: hidden %d", 1);
    engine::log(engine::LogLevel::Error, "TEST: shown %d", 2);
    engine::setLogLevel(engine::LogLevel::Info);
    engine::log("TEST: plain %s", "info");
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0], "TEST: shown 2");
    EXPECT_EQ(capture.lines()[1], "TEST: plain info");
    engine::testing::TempDir dir("vantile-core-log");
    const std::string path = dir.file("log.txt");
    ASSERT_TRUE(engine::setLogFile(path));
    engine::log(engine::LogLevel::Warn, "TEST: to file");
    engine::setLogFile("");
    FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    std::fclose(f);
    // The file gets a line break after the message, which the captured lines above do not have.
    EXPECT_STREQ(line, "TEST: to file\n");
}

TEST(Log, LinesFromSeveralThreadsStayWhole) {
    engine::testing::LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                engine::log(engine::LogLevel::Warn, "TEST: thread %d line %d", t, i);
        });
    for (auto& thread : threads) thread.join();
    ASSERT_EQ(capture.lines().size(), 800u);
    EXPECT_EQ(capture.count("thread 3 line 199"), 1);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with the prefix.
    for (const auto& line : capture.lines()) EXPECT_EQ(line.rfind("TEST: thread ", 0), 0u);
}

}  // namespace
