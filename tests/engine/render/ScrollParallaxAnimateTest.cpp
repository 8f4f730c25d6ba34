// Scroll view positions and dragging, parallax placement, and frame animation timing.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "engine/core/Actions.h"
#include "engine/render/Animation.h"
#include "engine/render/DrawNode.h"
#include "engine/render/ParallaxNode.h"
#include "engine/render/ScrollView.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

using namespace engine;
using rendertest::Rgba;

namespace {

// Exercises scroll views, parallax nodes and frame animations on a simulated clock, with scripted
// touches in place of real input. Each test builds its nodes under the fixture's scene, moves time
// or the finger through the harness, then reads back positions, pixels or the frame a sprite
// shows. The scroll tests share one view layout, so the expected container positions are all
// worked out from the same travel of 1200 points. The animation tests share a small atlas written
// to disk before each test, and tell frames apart by their index in it.
class ScrollTest : public rendertest::RenderFixture {
protected:
    // A 400 x 400 view over a container of 400 x 1600 (three screens of scrolling).
    ScrollView* makeView() {
        // Centred on (200, 200) with a size of 400, the view spans 0..400 both ways, so the touch
        // points used by the tests fall inside it. The container's y runs from 400 - 1600 = -1200
        // (its top edge at the view's top) up to 0 (its bottom edge at the view's bottom).
        ScrollView* v = ScrollView::create();
        v->setContentSize(Size(400, 400));
        v->setAnchorPoint(Vec2(0.5f, 0.5f));
        v->setPosition(200, 200);
        v->setInnerContainerSize(Size(400, 1600));
        scene_->addChild(v);
        harness_.step();
        return v;
    }
};

// The expected y is -1200 * (1 - percent / 100): 25 gives -1200 * 0.75 = -900. Percentages outside
// 0..100 stop at the nearer end, so -10 behaves as 0 and 250 as 100.
struct PercentCase {
    float percent;
    float containerY;
};

class ScrollPercentTest : public ScrollTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(ScrollPercentTest, JumpPutsTheContainerAtThePercentage) {
    ScrollView* v = makeView();
    v->jumpToPercentVertical(GetParam().percent);
    EXPECT_FLOAT_EQ(v->getInnerContainer()->getPositionY(), GetParam().containerY);
    // The view must report the percentage it really reached, not the one asked for: a jump to 250
    // reads back as 100.
    float expectedPercent = std::clamp(GetParam().percent, 0.f, 100.f);
    EXPECT_NEAR(v->getScrolledPercentVertical(), expectedPercent, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Percentages, ScrollPercentTest,
                         ::testing::Values(PercentCase{0, -1200}, PercentCase{100, 0},
                                           PercentCase{50, -600}, PercentCase{25, -900},
                                           PercentCase{-10, -1200}, PercentCase{250, 0}));

TEST_F(ScrollTest, ContainerNoTallerThanTheViewStaysPut) {
    ScrollView* v = makeView();
    // A container smaller than the view is grown to the view's size, 100 to 400 here. That leaves
    // no travel, so any percentage maps to y = 0.
    v->setInnerContainerSize(Size(400, 100));
    EXPECT_EQ(v->getInnerContainerSize(), Size(400, 400));
    v->jumpToPercentVertical(50);
    EXPECT_FLOAT_EQ(v->getInnerContainer()->getPositionY(), 0);
}

TEST_F(ScrollTest, DragMovesTheContentWithTheFingerWithinItsEnds) {
    ScrollView* v = makeView();
    // With inertia off, the release adds no movement and the position depends on the finger's path
    // alone.
    v->setInertiaScrollEnabled(false);
    v->jumpToPercentVertical(50);  // y = -600
    harness_.touchBegin({200, 100});
    harness_.touchMove({200, 150});
    harness_.touchMove({200, 250});
    // The whole path from touch-down counts, the first move included: 250 - 100 = 150 points, and
    // -600 + 150 = -450.
    EXPECT_FLOAT_EQ(v->getInnerContainer()->getPositionY(), -450);
    harness_.touchEnd({200, 250});
    harness_.advance(1.0);
    EXPECT_FLOAT_EQ(v->getInnerContainer()->getPositionY(), -450);

    // Each stroke is 340 points up. The first takes -450 to -110; the second would reach 230 and
    // is held at 0.
    harness_.stroke({200, 50}, {200, 390}, 0.2);
    harness_.stroke({200, 50}, {200, 390}, 0.2);
    EXPECT_FLOAT_EQ(v->getInnerContainer()->getPositionY(), 0);  // clamped at the bottom end
    // The overshoot at the end is not remembered: 380 points down from 0 gives exactly -380.
    harness_.stroke({200, 390}, {200, 10}, 0.2);
    EXPECT_FLOAT_EQ(v->getInnerContainer()->getPositionY(), -380);
}

TEST_F(ScrollTest, FlickGlidesOnAndComesToRest) {
    ScrollView* v = makeView();
    v->jumpToPercentVertical(0);                   // y = -1200, room to move up
    harness_.stroke({200, 100}, {200, 300}, 0.1);  // fast flick up: 2000 points/s
    // The stroke ends with one frame after the release, so the glide has begun.
    float released = v->getInnerContainer()->getPositionY();
    // The drag alone brings the container to -1200 + 200 = -1000. One frame of glide at 2000
    // points/s adds at most 33.3 points, which sets the upper bound; the rest is tolerance.
    EXPECT_GT(released, -1000.5f);
    EXPECT_LT(released, -1000.f + 2000.f / 60.f + 1.f);
    EXPECT_GT(v->getVelocity(), 500);
    harness_.advance(0.2);
    float later = v->getInnerContainer()->getPositionY();
    EXPECT_GT(later, released + 50);
    harness_.advance(5.0);
    // The speed has to reach zero, not just become small, or the position would still creep during
    // the extra second below.
    EXPECT_FLOAT_EQ(v->getVelocity(), 0);
    float rest = v->getInnerContainer()->getPositionY();
    harness_.advance(1.0);
    EXPECT_FLOAT_EQ(v->getInnerContainer()->getPositionY(), rest);
    // The glide adds at most v / decay (the integral of the decaying speed).
    EXPECT_LT(rest - released, 2000.f / ScrollView::kDecay + 1);
}

TEST_F(ScrollTest, FingerThatRestsBeforeLiftingLeavesNoGlide) {
    ScrollView* v = makeView();
    v->jumpToPercentVertical(0);
    harness_.touchBegin({200, 100});
    // The wait gives the move a real speed, 100 points in about 0.05 s, so only the later pause
    // can explain the missing glide.
    harness_.advance(0.05);
    harness_.touchMove({200, 200});
    harness_.advance(0.5);  // held still
    harness_.touchEnd({200, 200});
    float y = v->getInnerContainer()->getPositionY();
    harness_.advance(1.0);
    EXPECT_FLOAT_EQ(v->getInnerContainer()->getPositionY(), y);
}

TEST_F(ScrollTest, ClipsItsContentToTheView) {
    ScrollView* v = ScrollView::create();
    v->setContentSize(Size(200, 200));
    v->setPosition(100, 100);  // anchor (0, 0): covers 100..300
    v->setInnerContainerSize(Size(200, 200));
    DrawNode* d = DrawNode::create();
    // In world space the rectangle covers 0..400, 100 points past the view on each side, so the
    // two outer sample points would be white without clipping.
    d->drawSolidRect(Vec2(-100, -100), Vec2(300, 300), Color4F(1, 1, 1, 1));
    v->addChild(d);
    scene_->addChild(v);
    render();
    EXPECT_EQ(pixelAt({200, 200}).r, 255);
    EXPECT_EQ(pixelAt({50, 200}).r, 0);
    EXPECT_EQ(pixelAt({350, 350}).r, 0);
}

TEST_F(ScrollTest, ParallaxChildrenMoveByTheirRates) {
    ScrollView* v = makeView();
    ParallaxNode* p = ParallaxNode::create();
    Node* slow = Node::create();
    Node* fast = Node::create();
    Node* still = Node::create();
    // The expected place of a child is offset - abs + abs * rate on each axis. At 0 percent abs is
    // (200, 200 - 1200) = (200, -1000), so the child with rate 1.15 sits at y = -1000 * 0.15 =
    // -150. Rate 1 keeps a child fixed in its parent, rate 0 keeps it fixed on screen.
    p->addChild(slow, 1, Vec2(0, 1.0f), Vec2(400, 0));
    p->addChild(fast, 2, Vec2(0, 1.15f), Vec2(400, 0));
    p->addChild(still, 3, Vec2(0.5f, 0.0f), Vec2(10, 20));
    v->addChild(p);
    for (float percent : {0.f, 40.f, 100.f}) {
        v->jumpToPercentVertical(percent);
        harness_.step();  // positions are brought up to date when drawn
        backend().renderFrame();
        // Absolute position: the view's, its container's and the parallax node's own.
        Vec2 abs = v->getPosition() + v->getInnerContainer()->getPosition() + p->getPosition();
        EXPECT_EQ(p->getAbsolutePosition(), abs);
        EXPECT_NEAR(slow->getPositionX(), 400 - abs.x, 1e-3);
        EXPECT_NEAR(slow->getPositionY(), 0, 1e-3);
        EXPECT_NEAR(fast->getPositionY(), abs.y * 0.15f, 1e-2);
        EXPECT_NEAR(still->getPositionX(), 10 - abs.x * 0.5f, 1e-3);
        EXPECT_NEAR(still->getPositionY(), 20 - abs.y, 1e-3);
    }
    p->removeChild(fast);
    harness_.step();  // a removed child is no longer moved (and nothing dangles)
    backend().renderFrame();
    EXPECT_EQ(p->getChildrenCount(), 2u);
}

TEST_F(ScrollTest, PlainChildrenOfAParallaxMoveWithIt) {
    ParallaxNode* p = ParallaxNode::create();
    p->setPosition(30, 40);
    Node* plain = Node::create();
    plain->setPosition(5, 6);
    // This overload takes a name instead of a rate and an offset, so the child's own position has
    // to survive drawing.
    p->addChild(plain, 1, "plain");
    scene_->addChild(p);
    harness_.step();
    backend().renderFrame();
    EXPECT_EQ(plain->getPosition(), Vec2(5, 6));
    EXPECT_EQ(p->getChildByName("plain"), plain);
    p->setPosition(300, 400);
    backend().renderFrame();
    EXPECT_EQ(plain->getPosition(), Vec2(5, 6));  // rate 1: fixed inside the container
}

class AnimateTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Red rises with x and tops out at 39 * 6 = 234, which still fits in a byte.
        ASSERT_TRUE(rendertest::savePng(dir_.file("fx.png"), 40, 10, [](int x, int) {
            return Rgba{uint8_t(x * 6), 0, 0, 255};
        }));
        std::vector<rendertest::FrameDesc> frames;
        for (int i = 0; i < 4; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "vfx_bomb_%02d.png", i + 1);
            frames.push_back({name, i * 10, 0, 10, 10});
        }
        ASSERT_TRUE(rendertest::writeAtlas(dir_.file("fx.plist"), "fx.png", 40, 10, frames));
        // A wrong count ends the set-up here, and the test body is then not run with missing
        // frames.
        ASSERT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir_.file("fx.plist")),
                  4);
        for (int i = 0; i < 4; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "vfx_bomb_%02d.png", i + 1);
            // Names count from 01 and the vector from 0, so frames_[0] is vfx_bomb_01.png.
            frames_.push_back(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
        }
    }
    // Gives -1 when the sprite shows none of the atlas frames, so a failed check prints that
    // instead of a misleading index.
    int shownIndex(Sprite* s) {
        for (size_t i = 0; i < frames_.size(); ++i)
            if (s->isFrameDisplayed(frames_[i])) return int(i);
        return -1;
    }
    std::vector<SpriteFrame*> frames_;
};

TEST_F(AnimateTest, FramesChangeEveryDelay) {
    Sprite* s = Sprite::createWithSpriteFrame(frames_[0]);
    scene_->addChild(s);
    Animate* a = Animate::create(Animation::createWithSpriteFrames(frames_, 0.25f));
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->getDuration(), 1.0f);
    bool ended = false;
    // The callback runs after the animation in the sequence, so the flag marks its end. The
    // closing nullptr terminates the argument list.
    s->runAction(Sequence::create(a, CallFunc::create([&] { ended = true; }), nullptr));
    harness_.step();  // the first step starts the action at its first frame
    // Four frames of 0.25 s: 0.55 / 0.25 = 2.2 shows frame 2. The samples keep at least 0.05 s
    // from every change, so being one 60 Hz step out does not alter the result.
    const struct {
        double at;
        int frame;
    } timeline[] = {{0.10, 0}, {0.30, 1}, {0.55, 2}, {0.80, 3}, {0.95, 3}};
    double now = harness_.clock().now() - 1.0 / 60.0;
    double start = now;
    for (const auto& t : timeline) {
        // Advancing by what is left to an absolute time keeps step rounding from adding up over
        // the samples.
        harness_.advance(t.at - (harness_.clock().now() - start));
        EXPECT_EQ(shownIndex(s), t.frame) << "at " << t.at;
        EXPECT_FALSE(ended);
    }
    harness_.advance(0.2);
    EXPECT_TRUE(ended);
    EXPECT_EQ(shownIndex(s), 3);  // the last frame stays
}

TEST_F(AnimateTest, LoopsAndRestoresTheOriginalFrame) {
    // The starting frame is not part of the animation, so seeing it again at the end can only come
    // from the restore.
    Sprite* s = Sprite::createWithSpriteFrame(frames_[2]);
    scene_->addChild(s);
    Animation* anim = Animation::createWithSpriteFrames({frames_[0], frames_[1]}, 0.1f, 3);
    anim->setRestoreOriginalFrame(true);
    Animate* a = Animate::create(anim);
    // Two frames * 0.1 s * 3 loops.
    EXPECT_FLOAT_EQ(a->getDuration(), 0.6f);
    s->runAction(a);
    harness_.step();
    harness_.advance(0.25);  // second loop, second half? 0.25 s -> loop 2 frame 0
    EXPECT_EQ(shownIndex(s), 0);
    harness_.advance(0.1);  // 0.35 s -> loop 2 frame 1
    EXPECT_EQ(shownIndex(s), 1);
    // This takes the time to about 0.85 s, past the 0.6 s duration, so the action has finished and
    // left the sprite.
    harness_.advance(0.5);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shownIndex(s), 2);
}

TEST_F(AnimateTest, EmptyAnimationMakesNoAction) {
    EXPECT_EQ(Animate::create(Animation::create(0.1f)), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    Animation* a = Animation::create(0.1f);
    // An unknown frame name adds nothing to the list, not even an empty entry.
    a->addSpriteFrameWithName("not_there.png");
    EXPECT_TRUE(a->getFrames().empty());
}

}  // namespace
