// Skeletons and particle effects used the way the game's screens use them: an animated piece
// that fades, shrinks and removes itself when collected, a blocker switching its stage
// animations, a one-shot animation that holds, a mascot under a pushed scene, and a booster's
// arming effect placed turned and scaled and taken away again.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SkeletonFixture.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestScreen.h"

namespace {

namespace fs = std::filesystem;
using engine::SkeletonAnimation;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;

class FxCoverageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        dir_ = temp_.path();
        ASSERT_TRUE(fxtest::writeSkeletonFiles(dir_, "piece"));
        SkeletonAnimation::purgeCache();
        scene_ = engine::Scene::create();
        harness_.runScene(scene_);
    }
    void TearDown() override {
        SkeletonAnimation::purgeCache();
        engine::setLogToStderr(true);
    }
    SkeletonAnimation* make() {
        return SkeletonAnimation::createWithFile((dir_ / "piece.json").string(),
                                                 (dir_ / "piece.atlas").string(), 1.0f);
    }
    // The highest vertex alpha drawn with the part texture in the last frame (-1: none).
    int partAlpha() {
        engine::Texture* parts =
            engine::TextureCache::getInstance()->getTextureForKey((dir_ / "parts.bmp").string());
        int alpha = -1;
        for (const auto& c : harness_.renderer().getCalls())
            if (parts && c.texture == parts)
                for (const auto& v : c.vertices) alpha = std::max(alpha, int(v.color.a));
        return alpha;
    }

    engine::testing::Harness harness_{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    engine::Scene* scene_ = nullptr;
    engine::testing::TempDir temp_{"vantile-fxcov"};
    fs::path dir_;
};

// An animated piece is collected: it turns by 60 degrees, shrinks by 0.75 and fades out over
// 0.3 s, then leaves the scene; what it draws fades with it, and nothing is drawn afterwards.
TEST_F(FxCoverageTest, CollectedAnimatedPieceFadesShrinksAndRemovesItself) {
    SkeletonAnimation* piece = make();
    ASSERT_TRUE(piece);
    piece->setPosition(292, 553);
    ASSERT_TRUE(piece->setAnimation(0, "turn", true));
    scene_->addChild(piece, 5);
    harness_.step();
    EXPECT_EQ(partAlpha(), 255);
    bool reported = false;
    piece->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::RotateBy::create(0.3f, 60),
                              engine::ScaleBy::create(0.3f, 0.75f), engine::FadeOut::create(0.3f)),
        engine::RemoveSelf::create(), engine::CallFunc::create([&] { reported = true; })));
    harness_.advance(0.15);
    EXPECT_NEAR(partAlpha(), 128, 12);
    EXPECT_NEAR(piece->getRotation(), 30.0f, 2.0f);
    harness_.advance(0.2);
    EXPECT_TRUE(reported);
    EXPECT_EQ(harness_.findByType<SkeletonAnimation>(), nullptr);
    harness_.advance(1.0);
    EXPECT_EQ(partAlpha(), -1);
}

// A blocker switches its looping stage animation on each crack, with cross-fades set between
// the stages; the current name is the new stage at once. A stage without an animation logs
// once and leaves the track as it was.
TEST_F(FxCoverageTest, StageSwitchesWithCrossFadesAndUnknownStageKeepsTheTrack) {
    SkeletonAnimation* blocker = make();
    ASSERT_TRUE(blocker);
    scene_->addChild(blocker);
    blocker->setMix("idle", "bored", 0.5f);
    blocker->setMix("bored", "happy", 0.5f);
    engine::testing::LogCapture capture;
    EXPECT_FALSE(blocker->setAnimation(0, "00", true));
    EXPECT_FALSE(blocker->setAnimation(0, "00", true));
    EXPECT_EQ(capture.count("\"00\""), 1);
    EXPECT_EQ(blocker->getCurrentAnimationName(0), "");
    ASSERT_TRUE(blocker->setAnimation(0, "idle", true));
    harness_.advance(2.3);
    EXPECT_EQ(blocker->getCurrentAnimationName(0), "idle");
    ASSERT_TRUE(blocker->setAnimation(0, "bored", true));
    EXPECT_EQ(blocker->getCurrentAnimationName(0), "bored");
    harness_.advance(0.25);  // half way through the fade from 10 to 20 degrees
    EXPECT_NEAR(blocker->getSkeleton().findBone("arm")->rotation, 15.0f, 1.0f);
    harness_.advance(0.5);
    EXPECT_NEAR(blocker->getSkeleton().findBone("arm")->rotation, 20.0f, 0.01f);
    EXPECT_FALSE(blocker->setAnimation(0, "05", true));
    EXPECT_EQ(blocker->getCurrentAnimationName(0), "bored");
}

// The wheel's mascot plays its animation once; it then holds on its last pose and stays the
// track's current animation until something replaces it.
TEST_F(FxCoverageTest, OneShotAnimationHoldsItsLastPose) {
    SkeletonAnimation* mascot = make();
    ASSERT_TRUE(mascot);
    scene_->addChild(mascot);
    ASSERT_TRUE(mascot->setAnimation(0, "turn", false));
    harness_.advance(0.5);
    EXPECT_NEAR(mascot->getSkeleton().findBone("arm")->rotation, 45.0f, 1.0f);
    harness_.advance(3.0);
    EXPECT_EQ(mascot->getCurrentAnimationName(0), "turn");
    EXPECT_NEAR(mascot->getSkeleton().findBone("arm")->rotation, 90.0f, 0.01f);
}

// The map's scenes pushed on top (lottery, trophy room, a video) stop the time of the scene
// below: its mascot's queue waits and goes on after the pop.
TEST_F(FxCoverageTest, QueueWaitsWhileAnotherSceneIsPushedOnTop) {
    SkeletonAnimation* mascot = make();
    ASSERT_TRUE(mascot);
    scene_->addChild(mascot);
    ASSERT_TRUE(mascot->setAnimation(0, "idle", false));
    ASSERT_TRUE(mascot->addAnimation(0, "bored", true));
    harness_.advance(0.5);
    engine::Director::getInstance()->pushScene(engine::Scene::create());
    harness_.advance(3.0);
    engine::Director::getInstance()->popScene();
    harness_.step();
    EXPECT_EQ(mascot->getCurrentAnimationName(0), "idle");
    harness_.advance(0.6);
    EXPECT_EQ(mascot->getCurrentAnimationName(0), "bored");
}

// A booster's arming effect: a particle system placed beside the button, turned by -45
// degrees and scaled; its particles follow the node's transform; disarming removes it and it
// draws and simulates no more.
TEST_F(FxCoverageTest, ArmingEffectFollowsItsNodeAndGoesWhenRemoved) {
    engine::setRandomSeed(99);
    engine::ParticleSystem* smoke =
        engine::ParticleSystem::create(std::string(VANTILE_FX_TEST_DATA) + "/smoke.plist");
    ASSERT_TRUE(smoke);
    smoke->setAnchorPoint(Vec2(0.5f, 0.5f));
    smoke->setPosition(400 + 90, 300 - 90);
    smoke->setRotation(-45);
    smoke->setScale(0.67f);
    scene_->addChild(smoke, 10);
    harness_.advance(1.0);
    ASSERT_GT(smoke->getParticleCount(), 0);
    // Every particle drawn lies where the node's transform puts its node-space position.
    const engine::AffineTransform world = smoke->getNodeToWorldTransform();
    const auto& p = smoke->getParticles().front();
    const Vec2 expected = world.apply(p.position);
    bool found = false;
    for (const auto& c : harness_.renderer().getCalls()) {
        for (size_t i = 0; i + 5 < c.vertices.size(); i += 6) {
            Vec2 centre;
            for (size_t k = 0; k < 6; ++k) centre = centre + c.vertices[i + k].position;
            centre = centre * (1.0f / 6.0f);
            if (centre.distance(expected) < 0.5f) found = true;
        }
    }
    EXPECT_TRUE(found);
    const engine::RefPtr<engine::ParticleSystem> kept = smoke;  // read after its removal
    smoke->removeFromParent();
    const int count = smoke->getParticleCount();
    harness_.advance(1.0);
    EXPECT_EQ(smoke->getParticleCount(), count);  // no longer simulated
    for (const auto& c : harness_.renderer().getCalls()) EXPECT_NE(c.texture, smoke->getTexture());
}

}  // namespace
