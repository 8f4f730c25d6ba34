/*
 * Runs the daily gift from the box's intro to the map. A tap after the intro reaches open, which
 * draws the prize, credits it and replaces the box with a button, and that button's callback swaps
 * the scene for the map. Three flags keep the order: busy_ holds taps off, opened_ lets open do
 * its work once, and leaving_ stops a second map from being put in place. When no gift is due,
 * init skips all of this and schedules the change to the map.
 */
#include "ui/UIWindowGiftScene.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "profile/Context.h"
#include "services/Analytics.h"
#include "ui/Audio.h"
#include "ui/Pulsing.h"
#include "ui/Rewards.h"
#include "ui/StartScene.h"
#include "ui/UIButton.h"
#include "ui/detail/ScreenParts.h"

namespace vantile {

namespace {

const engine::Vec2 kBoxAt{796, 1877};
// The confetti lies behind the box and its rays, and the prize in front of them.
constexpr int kConfettiZ = 2;
constexpr int kBoxZ = 3;
constexpr int kPrizeZ = 4;

}  // namespace

UIWindowGiftScene* UIWindowGiftScene::createScene(const ScreenRoutes& routes) {
    return createAutoreleased<UIWindowGiftScene>(routes);
}

bool UIWindowGiftScene::init(const ScreenRoutes& routes) {
    if (!UIWindowScene::init()) return false;
    // Only the address is kept, and toMap reads through it later, so the routes must outlive the
    // scene.
    routes_ = &routes;
    initSpriteFrames();
    if (!Context::getInstance()->isAvailableDailyGift()) {
        engine::log("GIFT: no gift is due today; on to the map");
        screenView("gift");
        initBackground();
        // Marking the gift as opened turns any later call of open into a no-op while the scene
        // waits to leave.
        opened_ = true;
        // The change is scheduled because init runs before the caller has made this the running
        // scene. Replacing scenes from here would come too early.
        scheduleOnce([this](float) { toMap(); }, 0.0f, "gift_none");
        return true;
    }
    if (auto* confetti = engine::ParticleSystem::create("vfx/vfx_confetti.plist")) {
        confetti->setPosition(kDesignCentre);
        confetti->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        addChild(confetti, kConfettiZ);
    }
    screenView("gift");

    busy_ = true;
    auto* box = engine::SkeletonAnimation::createWithFile("animations/daily_gift.json",
                                                          "animations/daily_gift.atlas", 0.6f);
    engine::Node* boxNode = box;
    if (box) {
        box->setAnimation(0, "animation", false);
        box->addAnimation(0, "loop", true);
    } else {
        boxNode = engine::Node::create();  // no box art: the intro still runs
    }
    boxNode->setName("gift_box");
    boxNode->setPosition(kBoxAt);
    boxNode->setScale(0.1f);
    boxNode->setOpacity(0);
    addChild(boxNode, kBoxZ);
    box_ = boxNode;
    // The box fades in while growing from 0.1 to 1.5 in half a second, and only then do taps
    // count.
    boxNode->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeIn::create(0.5f), engine::ScaleTo::create(0.5f, 1.5f)),
        engine::CallFunc::create([this] { busy_ = false; })));

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        // The touch is claimed even while busy, so an early tap is swallowed and does not reach
        // what lies below.
        if (!busy_) open();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);

    initBackground();
    return true;
}

void UIWindowGiftScene::open() {
    if (opened_) return;
    opened_ = true;
    busy_ = true;
    Context* context = Context::getInstance();
    const float s = getContentScaleFactor();
    if (!context->isAvailableDailyGift()) {
        // The clock went back since the scene came: nothing to give, nothing to show.
        engine::log("GIFT: the gift of today was already claimed; on to the map");
        toMap();
        return;
    }
    // The prize is drawn once and kept, so the picture shown and the lives credited come from the
    // same draw.
    prize_ = Rewards::giftPrize(engine::random(0, 3));
    addChild(screens::createRays(*this, kBoxAt, s, 90.f), kBoxZ);
    addChild(screens::createPrize(*this, prize_, kBoxAt, s, 1.25f), kPrizeZ);
    // Credited and recorded together, before any animation: leaving now
    // neither loses the gift nor gives it twice.
    context->addLives(Rewards::livesOf(prize_));
    context->dailyGiftClaimed();
    Audio::play("prize");
    engine::Node* box = box_;
    box->runAction(engine::Sequence::create(
        engine::FadeOut::create(0.5f), engine::CallFunc::create([this] {
            UIButton* button =
                initButtonMiddle(Context::getInstance()->getLangItem(Lang::GiftClaim));
            pulsing(button, 1.05f);
            // The pointer is dropped just before RemoveSelf takes the node out of the scene, so
            // box_ does not outlast the box.
            box_ = nullptr;
        }),
        engine::RemoveSelf::create()));
}

void UIWindowGiftScene::buttonMiddleCallback() {
    toMap();
}

void UIWindowGiftScene::toMap() {
    if (leaving_) return;
    if (StartScene* map = StartScene::createScene(*routes_, -1, -1)) {
        // Set only once a map exists: if creating it fails, this scene stays and a later call can
        // try again.
        leaving_ = true;
        engine::Director::getInstance()->replaceScene(map);
    }
}

}  // namespace vantile
