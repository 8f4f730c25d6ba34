/*
 * Builds the whole demo scene as one tree of nodes layered by z-order: sky at -1, board at 0, gems
 * at 2, star at 3, button at 4, effects at 5 and labels at 6. The atlas is loaded into the shared
 * SpriteFrameCache first, because the helpers look up their sprites by frame name. After that the
 * motion comes from repeating actions attached to the nodes, and input comes through the button's
 * touch listener, which writes into the status label. That label therefore has to exist before the
 * button is added. The particle and skeleton parts are compiled in only when their build switches
 * are on.
 */
#include "DemoScene.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Ease.h"
#include "engine/render/Animation.h"
#include "engine/render/Button.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#if VANTILE_DEMO_PARTICLES
#include "engine/fx/ParticleSystem.h"
#endif
#if VANTILE_DEMO_SKELETON
#include "engine/fx/SkeletonAnimation.h"
#endif

using namespace engine;

namespace demo {

namespace {

// The game's own font when the art has been generated, else the fallback (logged once).
const char* kFont = "fonts/dimbo.ttf";

// Sends four gems back and forth between the same two x positions, one row each, so that the
// easing curves can be compared side by side.
void addMovingGems(Scene* scene) {
    struct Path {
        const char* frame;
        Vec2 from, to;
        // Picks the case in the switch below; the value 3 of the last row lands in the default
        // branch.
        int ease;
    } paths[] = {
        {"gem_1.png", {250, 1900}, {1342, 1900}, 0},
        {"gem_2.png", {250, 1650}, {1342, 1650}, 1},
        {"gem_3.png", {250, 1400}, {1342, 1400}, 2},
        {"gem_4.png", {250, 1150}, {1342, 1150}, 3},
    };
    for (const auto& p : paths) {
        Sprite* s = Sprite::createWithSpriteFrameName(p.frame);
        // A missing frame costs only its own gem; the other rows are still added.
        if (!s) continue;
        s->setPosition(p.from);
        s->setScale(1.4f);
        // Each direction is an action of its own, so the curve starts afresh at both ends of the
        // row.
        ActionInterval* there = MoveTo::create(1.6f, p.to);
        ActionInterval* back = MoveTo::create(1.6f, p.from);
        switch (p.ease) {
            case 0:
                there = EaseInOut::create(there, 2.0f);
                back = EaseInOut::create(back, 2.0f);
                break;
            case 1:
                there = EaseBounceOut::create(there);
                back = EaseBounceOut::create(back);
                break;
            case 2:
                there = EaseElasticOut::create(there, 0.4f);
                back = EaseElasticOut::create(back, 0.4f);
                break;
            default:
                there = EaseBackInOut::create(there);
                back = EaseBackInOut::create(back);
                break;
        }
        // The nullptr ends the argument list of Sequence and must stay last. There and back take
        // 1.6 + 1.6 = 3.2 seconds, the same as one full turn below, so a gem is upright again
        // whenever it is back at its start.
        s->runAction(RepeatForever::create(Sequence::create(there, back, nullptr)));
        s->runAction(RepeatForever::create(RotateBy::create(3.2f, 360)));
        scene->addChild(s, 2);
    }
}

void addStar(Scene* scene) {
    // Six frames at a twelfth of a second each give one spin every half second.
    Animation* spin = Animation::create(1.f / 12.f);
    for (int i = 1; i <= 6; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "star_%02d.png", i);
        spin->addSpriteFrameWithName(name);
    }
    Sprite* s = Sprite::createWithSpriteFrameName("star_01.png");
    Animate* a = Animate::create(spin);
    // Without its first frame or its animation the star is left out and the rest of the scene goes
    // on.
    if (!s || !a) return;
    s->setPosition(1380, 2700);
    s->setScale(1.8f);
    s->runAction(RepeatForever::create(a));
    // The pulse ends at 1.8, the scale set above, so the loop repeats without a jump. One cycle
    // takes 1.2 seconds and runs independently of the frame animation.
    s->runAction(RepeatForever::create(
        Sequence::create(EaseSineInOut::create(ScaleTo::create(0.6f, 2.2f)),
                         EaseSineInOut::create(ScaleTo::create(0.6f, 1.8f)), nullptr)));
    scene->addChild(s, 3);
}

// The listener keeps plain pointers to the button and the status label, so both must live as long
// as touches can arrive; here both are children of the same scene.
void addButton(Scene* scene, Label* status) {
    Button* b = Button::create("button.png", "button_down.png");
    if (!b) return;
    b->setPosition(796, 700);
    b->setScale(1.5f);
    b->setTitleFontName(kFont);
    b->setTitleFontSize(64);
    b->setTitleText("Tap me");
    b->getTitleLabel()->enableShadow(Color4B(9, 0, 80, 60), Size(6, -6), 0);
    // The count is shared because the listener outlives this function, and copies of the listener
    // must go on counting together.
    auto taps = std::make_shared<int>(0);
    b->addTouchEventListener([b, status, taps](Ref*, Button::TouchEventType type) {
        switch (type) {
            case Button::TouchEventType::Began:
                // The scales are absolute targets, 1.6 pressed and 1.5 at rest, so repeated taps
                // do not add up.
                b->runAction(ScaleTo::create(0.08f, 1.6f));
                break;
            case Button::TouchEventType::Ended: {
                ++*taps;
                char text[64];
                std::snprintf(text, sizeof text, "Tapped %d time%s", *taps, *taps == 1 ? "" : "s");
                status->setString(text);
                b->runAction(EaseElasticOut::create(ScaleTo::create(0.6f, 1.5f), 0.3f));
                break;
            }
            // A cancelled press returns to the resting scale without being counted.
            case Button::TouchEventType::Canceled:
                b->runAction(ScaleTo::create(0.1f, 1.5f));
                break;
            default:
                break;
        }
    });
    scene->addChild(b, 4);
}

// With both build switches off neither parameter is used, hence the void casts at the end.
void addEffects(Scene* scene, const std::string& art) {
#if VANTILE_DEMO_PARTICLES
    ParticleConfig sparks;
    sparks.texture = "spark.png";
    // At 120 sparks a second and a mean life of 1.4 seconds about 168 are alive at once, which
    // stays under this cap.
    sparks.maxParticles = 250;
    sparks.emissionRate = 120;
    sparks.lifespan = 1.4f;
    sparks.lifespanVariance = 0.4f;
    sparks.angle = 90;
    sparks.angleVariance = 35;
    sparks.speed = 520;
    sparks.speedVariance = 120;
    sparks.gravityY = -600;
    sparks.startColor = Color4F(1.0f, 0.8f, 0.3f, 1.0f);
    // The alpha of 0 lets a spark fade out instead of vanishing at the end of its life.
    sparks.endColor = Color4F(1.0f, 0.2f, 0.1f, 0.0f);
    sparks.startSize = 42;
    sparks.endSize = 10;
    sparks.blendAdditive = true;
    if (ParticleSystem* ps = ParticleSystem::createWithConfig(sparks, art)) {
        ps->setPosition(400, 2250);
        scene->addChild(ps, 5);
    }
#endif
#if VANTILE_DEMO_SKELETON
    if (auto* robot =
            SkeletonAnimation::createWithFile(art + "/robot.json", art + "/robot.atlas", 1.2f)) {
        robot->setPosition(1150, 2000);
        robot->setAnimation(0, "wave", true);
        scene->addChild(robot, 5);
    }
#endif
    (void)scene;
    (void)art;
}

}  // namespace

Scene* createDemoScene(const std::string& artFolder) {
    // Adding no frames is not a failure by itself: if gem_1.png is already in the cache, the scene
    // can still be built.
    if (SpriteFrameCache::getInstance()->addSpriteFramesWithFile(artFolder + "/demo.plist") == 0 &&
        !SpriteFrameCache::getInstance()->findSpriteFrame("gem_1.png")) {
        return nullptr;
    }
    Scene* scene = Scene::create();
    Sprite* sky = Sprite::create(artFolder + "/sky.png");
    if (sky) {
        // This is the middle of the 1592 by 2816 design size set in main.cpp.
        sky->setPosition(796, 1408);
        sky->setScale(4);
        scene->addChild(sky, -1);
    }
    DrawNode* board = DrawNode::create(6);
    board->drawSolidRect(Vec2(120, 1000), Vec2(1472, 2050), Color4F(1, 1, 1, 0.08f));
    board->drawRect(Vec2(120, 1000), Vec2(1472, 2050), Color4F(1, 1, 1, 0.5f));
    // Five dots, 60 apart, at x = 200, 260, 320, 380 and 440.
    for (int i = 0; i < 5; ++i)
        board->drawDot(Vec2(200.f + i * 60.f, 2650), 18, Color4F(1, 0.8f, 0.2f, 1));
    scene->addChild(board, 0);

    Label* title = Label::createWithTTF("vantile engine demo", kFont, 110, Size::kZero,
                                        TextHAlignment::Center, TextVAlignment::Center);
    title->setPosition(796, 2500);
    title->enableShadow(Color4B(9, 0, 80, 60), Size(11, -11), 0);
    title->setTextColor(Color4B(255, 235, 120, 255));
    scene->addChild(title, 6);

    // The text changes with each tap, so it is centred in a fixed box rather than sized to its
    // first wording.
    Label* status = Label::createWithTTF("Press the button", kFont, 72, Size(1200, 200),
                                         TextHAlignment::Center, TextVAlignment::Center);
    status->setPosition(796, 420);
    status->enableShadow(Color4B(9, 0, 80, 60), Size(7, -7), 0);
    scene->addChild(status, 6);

    addMovingGems(scene);
    addStar(scene);
    addButton(scene, status);
    addEffects(scene, artFolder);
    return scene;
}

}  // namespace demo
