// Tracks, queues and cross-fades of AnimationState, stepped the way the scheduler steps it
// (1/60 s frames), with the pose checked at chosen times.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "engine/fx/AnimationState.h"

namespace {

using engine::AnimationState;
using engine::Skeleton;
using engine::SkeletonData;

// Drives an AnimationState over a small parsed skeleton and compares what it reports with what it
// poses. SetUp builds the skeleton and the state from the same data and installs listeners that
// append text lines to events_. A test then sets, queues or mixes animations, calls advance(), and
// reads bone values, the current name or the count of a given event. Names change as soon as an
// animation is set, but the skeleton changes only when apply() runs at the end of advance(), so
// pose checks must follow an advance().
class AnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        data_ = SkeletonData::parse(fxtest::kSkeletonJson, error);
        // A fatal assertion here stops SetUp before the null data would be dereferenced below, and
        // the test body is not run.
        ASSERT_TRUE(data_) << error;
        skeleton_ = std::make_unique<Skeleton>(*data_);
        state_ = std::make_unique<AnimationState>(*data_);
        state_->setCompleteListener([this](int track, const std::string& name) {
            events_.push_back("complete " + std::to_string(track) + " " + name);
        });
        state_->setStartListener([this](int track, const std::string& name) {
            events_.push_back("start " + std::to_string(track) + " " + name);
        });
        state_->setEndListener([this](int track, const std::string& name) {
            events_.push_back("end " + std::to_string(track) + " " + name);
        });
    }

    // Advances in frames of 1/60 s; the last frame is shortened to land exactly.
    void advance(double seconds) {
        const double frame = 1.0 / 60.0;
        // The small threshold absorbs the rounding left by repeated subtraction, which could
        // otherwise add a frame of almost no length. With 0 seconds the loop is skipped.
        while (seconds > 1e-9) {
            double dt = seconds < frame ? seconds : frame;
            state_->update(static_cast<float>(dt));
            seconds -= dt;
        }
        // The pose is applied once, after the last frame, so advance(0.0) refreshes the skeleton
        // without moving time.
        state_->apply(*skeleton_);
    }

    float armRotation() const { return skeleton_->findBone("arm")->rotation; }
    int count(const std::string& event) const {
        int n = 0;
        // The comparison yields 0 or 1, so this adds one for each exact match of the whole text,
        // such as "end 0 idle".
        for (const auto& e : events_) n += e == event;
        return n;
    }

    // Declared before the skeleton and the state built from it, so it is destroyed after both.
    std::unique_ptr<SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::vector<std::string> events_;
};

TEST_F(AnimationStateTest, EmptyTrackHasNoName) {
    EXPECT_EQ(state_->getCurrentAnimationName(0), "");
    // Asking for a track that was never used gives an empty name too.
    EXPECT_EQ(state_->getCurrentAnimationName(3), "");
    advance(0.5);
    EXPECT_FLOAT_EQ(armRotation(), 0.0f);  // setup pose
}

TEST_F(AnimationStateTest, SetAnimationPlaysItOverTime) {
    ASSERT_TRUE(state_->setAnimation(0, "turn", false));
    EXPECT_EQ(state_->getCurrentAnimationName(0), "turn");
    // The arm turns 90 degrees in one second, so half a second gives 45. The next step reaches 1.5
    // s, past the end, where the pose must stay at 90.
    advance(0.5);
    EXPECT_NEAR(armRotation(), 45.0f, 1e-3f);
    advance(1.0);
    EXPECT_NEAR(armRotation(), 90.0f, 1e-3f);  // held at the end, still current
    EXPECT_EQ(state_->getCurrentAnimationName(0), "turn");
    // Half a second of holding after the end must not report the pass again.
    EXPECT_EQ(count("complete 0 turn"), 1);
}

TEST_F(AnimationStateTest, UnknownNameChangesNothing) {
    ASSERT_TRUE(state_->setAnimation(0, "idle", true));
    // A refused name must leave both the current animation and the queue alone, hence the checks
    // of the name and of a queue length of 0.
    EXPECT_FALSE(state_->setAnimation(0, "dance", true));
    EXPECT_FALSE(state_->addAnimation(0, "dance", true, 0.0f));
    EXPECT_EQ(state_->getCurrentAnimationName(0), "idle");
    EXPECT_EQ(state_->getQueueLength(0), 0u);
}

TEST_F(AnimationStateTest, QueuedEntriesFollowOnePassEach) {
    ASSERT_TRUE(state_->setAnimation(0, "happy", false));       // 0.5 s
    ASSERT_TRUE(state_->addAnimation(0, "idle", false, 0.0f));  // 1 s
    ASSERT_TRUE(state_->addAnimation(0, "idle", false, 0.0f));
    ASSERT_TRUE(state_->addAnimation(0, "bored", true, 0.0f));
    // The animation started by setAnimation is current and not counted; only the three added after
    // it are.
    EXPECT_EQ(state_->getQueueLength(0), 3u);
    struct At {
        double time;
        const char* name;
        float rotation;
    };
    double now = 0.0;
    // The switches fall at 0.5, 1.5 and 2.5 s, and the samples lie 0.1 s to either side of them.
    // The last one shows that the looping entry stays.
    for (At at : {At{0.4, "happy", 30.0f}, At{0.6, "idle", 10.0f}, At{1.4, "idle", 10.0f},
                  At{1.6, "idle", 10.0f}, At{2.4, "idle", 10.0f}, At{2.6, "bored", 20.0f},
                  At{9.0, "bored", 20.0f}}) {
        // The times in the table are absolute, so only the difference from the previous sample is
        // stepped: 0.4, then 0.2, then 0.8 and so on.
        advance(at.time - now);
        now = at.time;
        EXPECT_EQ(state_->getCurrentAnimationName(0), at.name) << "at " << at.time;
        EXPECT_NEAR(armRotation(), at.rotation, 1e-3f) << "at " << at.time;
    }
    EXPECT_EQ(state_->getQueueLength(0), 0u);
    // The two idle entries share a name and a pose, so only the event counts show that they ran as
    // separate entries.
    EXPECT_EQ(count("start 0 idle"), 2);
    EXPECT_EQ(count("end 0 happy"), 1);
    EXPECT_EQ(count("end 0 idle"), 2);
}

TEST_F(AnimationStateTest, FifteenPassesThenALoop) {
    // The mascot's queue: idle fifteen times, then bored for ever.
    ASSERT_TRUE(state_->setAnimation(0, "idle", false));
    // Counting starts at 1 because setAnimation already supplied the first pass. Fifteen passes of
    // 1 s end at 15.0, between the samples at 14.9 and 15.1.
    for (int i = 1; i < 15; ++i) ASSERT_TRUE(state_->addAnimation(0, "idle", false, 0.0f));
    ASSERT_TRUE(state_->addAnimation(0, "bored", true, 0.0f));
    advance(14.9);
    EXPECT_EQ(state_->getCurrentAnimationName(0), "idle");
    advance(0.2);
    EXPECT_EQ(state_->getCurrentAnimationName(0), "bored");
    EXPECT_EQ(count("complete 0 idle"), 15);
}

TEST_F(AnimationStateTest, QueueAfterALoopWaitsForTheLoopInProgress) {
    ASSERT_TRUE(state_->setAnimation(0, "idle", true));
    // At 2.3 s the third pass is under way, so the entry added now has to wait for the boundary at
    // 3.0.
    advance(2.3);
    ASSERT_TRUE(state_->addAnimation(0, "happy", false, 0.0f));
    advance(0.6);  // 2.9: the third loop is still running
    EXPECT_EQ(state_->getCurrentAnimationName(0), "idle");
    advance(0.2);  // 3.1
    EXPECT_EQ(state_->getCurrentAnimationName(0), "happy");
}

TEST_F(AnimationStateTest, DelayWaitsAfterThePass) {
    ASSERT_TRUE(state_->setAnimation(0, "turn", false));
    // The delay counts from the end of the pass: 1.0 s of turn plus 0.5 s makes the switch at 1.5,
    // between the samples at 1.3 and 1.6.
    ASSERT_TRUE(state_->addAnimation(0, "raise", false, 0.5f));
    advance(1.3);
    EXPECT_EQ(state_->getCurrentAnimationName(0), "turn");
    advance(0.3);
    EXPECT_EQ(state_->getCurrentAnimationName(0), "raise");
}

TEST_F(AnimationStateTest, AddOnAnEmptyTrackStartsAtOnce) {
    // With nothing current to wait for, the added entry becomes current before any time is
    // stepped.
    ASSERT_TRUE(state_->addAnimation(1, "raise", true, 0.0f));
    EXPECT_EQ(state_->getCurrentAnimationName(1), "raise");
    advance(0.1);
    EXPECT_NEAR(armRotation(), 90.0f, 1e-3f);
}

TEST_F(AnimationStateTest, SetAnimationDropsTheQueue) {
    ASSERT_TRUE(state_->setAnimation(0, "idle", false));
    ASSERT_TRUE(state_->addAnimation(0, "bored", true, 0.0f));
    ASSERT_TRUE(state_->setAnimation(0, "happy", false));
    EXPECT_EQ(state_->getQueueLength(0), 0u);
    // Long enough for the dropped entry to have taken over if it had survived the second
    // setAnimation.
    advance(3.0);
    EXPECT_EQ(state_->getCurrentAnimationName(0), "happy");
}

TEST_F(AnimationStateTest, CrossFadeBlendsOverTheMixDuration) {
    state_->setMix("hold", "raise", 0.5f);
    ASSERT_TRUE(state_->setAnimation(0, "hold", true));
    advance(0.3);
    ASSERT_TRUE(state_->setAnimation(0, "raise", true));
    EXPECT_EQ(state_->getCurrentAnimationName(0), "raise");
    // Half of the 0.5 s mix: the arm is midway between 0 for hold and 90 for raise, which is 45.
    advance(0.25);
    EXPECT_NEAR(armRotation(), 45.0f, 0.5f);
    EXPECT_EQ(count("end 0 hold"), 0);  // still fading out
    // The fade is now 0.55 s old and therefore complete. Only then is the end of hold reported and
    // the link to the outgoing entry cleared.
    advance(0.3);
    EXPECT_NEAR(armRotation(), 90.0f, 1e-3f);
    EXPECT_EQ(count("end 0 hold"), 1);
    EXPECT_EQ(state_->getCurrent(0)->mixingFrom, nullptr);
}

TEST_F(AnimationStateTest, MixesAreBetweenNamedPairsOnly) {
    state_->setMix("hold", "raise", 0.5f);
    ASSERT_TRUE(state_->setAnimation(0, "raise", true));
    advance(0.1);
    ASSERT_TRUE(state_->setAnimation(0, "hold", true));  // the reverse pair has no mix
    // One frame is enough to tell: a fade of 0.5 s would still show the arm close to 90, while a
    // direct switch shows 0.
    advance(1.0 / 60.0);
    EXPECT_NEAR(armRotation(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(state_->getMix("hold", "raise"), 0.5f);
    EXPECT_FLOAT_EQ(state_->getMix("raise", "hold"), 0.0f);
    // The default applies to pairs without a mix of their own, so raise to hold now reads 0.2.
    state_->setDefaultMix(0.2f);
    EXPECT_FLOAT_EQ(state_->getMix("raise", "hold"), 0.2f);
}

TEST_F(AnimationStateTest, WhatOnlyTheOldAnimationMovedFadesBackToSetup) {
    state_->setMix("shift", "raise", 1.0f);
    ASSERT_TRUE(state_->setAnimation(0, "shift", true));
    advance(0.1);
    EXPECT_NEAR(skeleton_->findBone("body")->x, 50.0f, 1e-3f);
    ASSERT_TRUE(state_->setAnimation(0, "raise", true));
    // Raise does not move the body, so its x fades from 50 towards the setup value 0 and stands at
    // 25 halfway through the one-second mix.
    advance(0.5);
    EXPECT_NEAR(skeleton_->findBone("body")->x, 25.0f, 1.0f);
    advance(0.6);
    EXPECT_NEAR(skeleton_->findBone("body")->x, 0.0f, 1e-3f);
}

TEST_F(AnimationStateTest, QueuedEntryCrossFadesToo) {
    state_->setMix("idle", "bored", 0.5f);
    ASSERT_TRUE(state_->setAnimation(0, "idle", false));
    ASSERT_TRUE(state_->addAnimation(0, "bored", true, 0.0f));
    advance(1.25);  // bored began at 1.0, a quarter second into its half-second fade
    EXPECT_EQ(state_->getCurrentAnimationName(0), "bored");
    // Halfway through the fade the arm lies midway between 10 for idle and 20 for bored.
    EXPECT_NEAR(armRotation(), 15.0f, 0.5f);
}

TEST_F(AnimationStateTest, HigherTracksOverrideLowerOnes) {
    ASSERT_TRUE(state_->setAnimation(0, "slide", true));
    ASSERT_TRUE(state_->setAnimation(1, "raise", true));
    advance(1.0);
    EXPECT_NEAR(armRotation(), 90.0f, 1e-3f);                   // track 1
    EXPECT_NEAR(skeleton_->findBone("body")->x, 50.0f, 1e-3f);  // track 0, not keyed on 1
    state_->clearTrack(1);
    EXPECT_EQ(state_->getCurrentAnimationName(1), "");
    // Clearing changes the name at once, but the skeleton keeps its old pose until it is applied
    // again. Zero seconds does that without moving track 0.
    advance(0.0);
    EXPECT_NEAR(armRotation(), 0.0f, 1e-3f);
}

TEST_F(AnimationStateTest, LoopsReportEachPassAndTimeScaleSpeedsThemUp) {
    ASSERT_TRUE(state_->setAnimation(0, "idle", true));
    advance(3.5);
    EXPECT_EQ(count("complete 0 idle"), 3);
    // Emptying the log makes the next count cover only the faster stretch. One second at double
    // speed plays two seconds, from 3.5 to 5.5, which completes two more passes.
    events_.clear();
    state_->setTimeScale(2.0f);
    advance(1.0);
    EXPECT_EQ(count("complete 0 idle"), 2);
    state_->setTimeScale(0.0f);
    // At scale 0 the time passed in has no effect, so the count stays at 2.
    advance(5.0);
    EXPECT_EQ(count("complete 0 idle"), 2);
}

TEST_F(AnimationStateTest, ListenersMaySetAnimations) {
    state_->setCompleteListener([this](int track, const std::string& name) {
        // This call is made from inside update(), while the track is being stepped. The name check
        // keeps later passes of the looping bored from starting it again.
        if (name == "happy") state_->setAnimation(track, "bored", true);
    });
    ASSERT_TRUE(state_->setAnimation(0, "happy", false));
    advance(0.6);
    EXPECT_EQ(state_->getCurrentAnimationName(0), "bored");
    advance(0.2);
    EXPECT_NEAR(armRotation(), 20.0f, 1e-3f);
}

}  // namespace
