/*
 * Builds the prize wheel screen and carries it from a tap to the way back. init() lays out the
 * pictures and two buttons at the same spot, one of them shown. The spin button leads to
 * startSpin(), which settles the prize before it starts the turn; the end of the turn calls
 * show(). The other button leads to startWatchAd(), whose callback either brings out the spin
 * button or goes back to the countdown. The flags spinTapped_, adTapped_ and adReady_ are tested
 * in the touch listeners, not in startSpin() or startWatchAd(), so other callers must make sure
 * themselves that a start is due.
 */
#include "ui/UIWindowLotteryScene.h"

#include <cstdio>

#include "engine/core/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Ease.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "profile/Context.h"
#include "services/Analytics.h"
#include "ui/Audio.h"
#include "ui/Pulsing.h"
#include "ui/Rewards.h"
#include "ui/ScreenRoutes.h"
#include "ui/UIButton.h"
#include "ui/detail/ScreenParts.h"

namespace vantile {

namespace {

using engine::Vec2;

constexpr int kWaitTag = 0x107e;  // the repeated cool-down display
// Length of the wheel's turn. The prize appears right after it, since show() is chained behind the
// rotation and not timed on its own.
constexpr float kSpinSeconds = 5.0f;
// The watch-video button while it cannot act (cool-down, a video on): greyed.
const engine::Color3B kAdWaitingTint(150, 150, 150);

}  // namespace

UIWindowLotteryScene* UIWindowLotteryScene::createScene(const ScreenRoutes& routes) {
    return createAutoreleased<UIWindowLotteryScene>(routes);
}

bool UIWindowLotteryScene::init(const ScreenRoutes& routes) {
    if (!UIWindowScene::init()) return false;
    // Only the address is kept, so the routes must outlive this screen, up to the moment
    // startWatchAd() uses them.
    routes_ = &routes;
    initSpriteFrames();
    screenView("lottery");
    initBackground();
    initWheel();
    initBulbs(false);
    initVokra();
    initButton();
    initHomeButton();
    return true;
}

void UIWindowLotteryScene::initWheel() {
    addChild(createSpriteWithOffset("daily_lottery_sign.png"), 1);
    wheel_ = createSpriteWithOffset("daily_lottery_wheel.png");
    wheel_->setName("wheel");
    addChild(wheel_, 1);
    // Added last but drawn underneath: z 0 puts it below the sign and the wheel at z 1.
    addChild(createSpriteWithOffset("daily_lottery_wheel_back.png"), 0);
}

// Idle bulbs fade in and out together once a second. In the chase, bulb i waits i * 0.1 s after
// its first fade-in: the first bulb starts blinking at 0.1 s, the twelfth at 1.2 s. One blink
// cycle lasts 0.05 + 0.05 + 1.2 = 1.3 s, so the light has passed all twelve before the first
// blinks again. After 100 cycles, about 130 s, the chase ends with the bulbs lit.
void UIWindowLotteryScene::initBulbs(bool flashing) {
    char name[32];
    for (int i = 0; i < 12; ++i) {
        // The loop counts from 0 but the pictures from 1: bulb_on_1.png to bulb_on_12.png.
        std::snprintf(name, sizeof name, "bulb_on_%d.png", i + 1);
        engine::Sprite* bulb = createSpriteWithOffset(name);
        bulb->setName("bulb");
        addChild(bulb, 1);
        bulbs_.push_back(bulb);
        if (!flashing) {
            bulb->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::FadeIn::create(0.5f), engine::FadeOut::create(0.5f))));
            continue;
        }
        // Each bulb starts a little after the one before: a light running round.
        bulb->runAction(engine::Sequence::create(
            engine::FadeIn::create(0.1f), engine::DelayTime::create(static_cast<float>(i) * 0.1f),
            engine::Repeat::create(engine::Sequence::create(engine::FadeOut::create(0.05f),
                                                            engine::FadeIn::create(0.05f),
                                                            engine::DelayTime::create(1.2f)),
                                   100)));
    }
}

void UIWindowLotteryScene::initVokra() {
    const Vec2 at = getFrameOffset("daily_lottery_vokra.png");
    vokra_ = engine::SkeletonAnimation::createWithFile("animations/VOKRA_ANIMATION.json",
                                                       "animations/VOKRA_ANIMATION.atlas", 1.0f);
    // Without its animation the screen still works: vokra_ stays null, and startSpin() tests it
    // before use.
    if (!vokra_) return;
    vokra_->setPosition(at);
    vokra_->setAnchorPoint(Vec2(0.5f, 0.5f));
    vokra_->setName("vokra");
    addChild(vokra_, 2);
}

void UIWindowLotteryScene::initButton() {
    Context* context = Context::getInstance();
    const Vec2 at = getFrameOffset("daily_lottery_button_1.png");
    for (const char* frame : {"daily_lottery_button_1_down.png", "daily_lottery_button_2.png",
                              "daily_lottery_button_2_down.png"}) {
        (void)getFrameOffset(frame);
    }
    prizePosition_ = at;
    const float scale = getContentScaleFactor();

    spinButton_ = UIButton::createWithFrameNames("daily_lottery_button_1.png",
                                                 "daily_lottery_button_1_down.png");
    spinButton_->setTitle(context->getLangItem(Lang::LotterySpin), scale);
    screens::openTitleLines(spinButton_);
    spinButton_->setPosition(at);
    spinButton_->setName("spin");
    addChild(spinButton_, 2);
    pulsing(spinButton_, 1.05f);
    // The spin starts as the finger goes down.
    spinButton_->addTouchEventListener([this](engine::Ref*, engine::Button::TouchEventType type) {
        // The button stays visible while the wheel turns, so the flag has to block further
        // touches; each would credit another prize. It is never reset, which limits the button to
        // one spin per screen.
        if (type != engine::Button::TouchEventType::Began || spinTapped_) return;
        Audio::playButtonDown();
        spinTapped_ = true;
        startSpin();
    });

    watchAdButton_ = UIButton::createWithFrameNames("daily_lottery_button_2.png",
                                                    "daily_lottery_button_2_down.png");
    watchAdButton_->setTitle(context->getLangItem(Lang::LotteryWatchAd), scale);
    screens::openTitleLines(watchAdButton_);
    watchAdButton_->setPosition(at);
    watchAdButton_->setName("watch_ad");
    addChild(watchAdButton_, 2);
    // Taken before any pulse starts, so that setAdReady() can return to it when it stops a pulse
    // halfway.
    adButtonScale_ = watchAdButton_->getScale();
    watchAdButton_->addTouchEventListener(
        [this](engine::Ref*, engine::Button::TouchEventType type) {
            if (type != engine::Button::TouchEventType::Began || !adReady_ || adTapped_) return;
            Audio::playButtonDown();
            adTapped_ = true;
            setAdReady(false);  // until the video answers
            startWatchAd();
        });

    // Runs even when the spin button is the one to be shown, so the hidden button already has the
    // right title and state.
    updateWaitForAdLottery();
    const bool due = context->isAvailableDailyLottery();
    spinButton_->setVisible(due);
    watchAdButton_->setVisible(!due);
}

void UIWindowLotteryScene::updateWaitForAdLottery() {
    // Drops a pending tick first. startWatchAd() also calls this method, and without the stop two
    // chains of one-second ticks could run side by side.
    stopAllActionsByTag(kWaitTag);
    const int seconds = Context::getInstance()->waitForAdLotteryAvailable();
    // The wait is asked for afresh at each tick instead of being counted down here, so a late tick
    // can't make the title drift. At 1 there is one more tick; at 0 the button becomes ready and
    // the chain ends.
    if (seconds < 1) {
        screens::setTitleText(watchAdButton_,
                              Context::getInstance()->getLangItem(Lang::LotteryWatchAd).text);
        setAdReady(true);
        return;
    }
    setAdReady(false);
    screens::setTitleText(watchAdButton_, Rewards::countdown(seconds, true));
    auto* again =
        engine::Sequence::create(engine::DelayTime::create(1.0f),
                                 engine::CallFunc::create([this] { updateWaitForAdLottery(); }));
    again->setTag(kWaitTag);
    runAction(again);
}

void UIWindowLotteryScene::setAdReady(bool ready) {
    // Skips calls that change nothing, such as the one at each countdown tick. The flag alone is
    // not enough: adReady_ starts out false, so a first call with false would return with the
    // button still enabled and bright.
    if (ready == adReady_ && watchAdButton_->isEnabled() == ready) return;
    adReady_ = ready;
    // A button that cannot act looks it: greyed, still, deaf to taps; a ready one pulses.
    watchAdButton_->setEnabled(ready);
    watchAdButton_->setColor(ready ? engine::Color3B::kWhite : kAdWaitingTint);
    watchAdButton_->stopAllActions();
    watchAdButton_->setScale(adButtonScale_);
    if (ready) pulsing(watchAdButton_, 1.05f);
}

void UIWindowLotteryScene::startSpin() {
    Context* context = Context::getInstance();
    // The angle decides the prize, not the reverse. wheelPrize() gets the part beyond kSpinMin, so
    // an angle of kSpinMin + 90 is read as 90. The wheel must turn by this same angle, or it would
    // stop on something other than the prize credited.
    angle_ = engine::random(Rewards::kSpinMin, Rewards::kSpinMax);
    prize_ = Rewards::wheelPrize(angle_ - Rewards::kSpinMin);
    Rewards::credit(*context, prize_);
    context->dailyLotteryClaimed();
    logEvent("lottery_claim");

    if (vokra_) vokra_->setAnimation(0, "animation", false);
    wheel_->runAction(
        engine::Sequence::create(engine::EaseQuarticOut::create(engine::RotateBy::create(
                                     kSpinSeconds, static_cast<float>(angle_))),
                                 engine::CallFunc::create([this] {
                                     Audio::play("prize");
                                     show(prize_);
                                 })));
    // The idle bulbs go before the chasing ones come. bulbs_ holds plain pointers, so it is
    // emptied together with the removal and keeps none to a removed sprite.
    for (engine::Sprite* bulb : bulbs_) bulb->removeFromParent();
    bulbs_.clear();
    initBulbs(true);
}

void UIWindowLotteryScene::show(const std::string& prize) {
    const float s = getContentScaleFactor();
    // The prize takes the place of the spin button, which has done its work.
    spinButton_->setVisible(false);
    if (auto* confetti = engine::ParticleSystem::create("vfx/vfx_confetti.plist")) {
        confetti->setPosition(kDesignCentre);
        confetti->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(confetti, 1);
    }
    // Rays at z 3 and the prize at z 4 lie above the wheel and the buttons; the confetti at z 1
    // stays below them.
    addChild(screens::createRays(*this, prizePosition_, s, 90.f), 3);
    addChild(screens::createPrize(*this, prize, prizePosition_, s, 1.2f), 4);
    initButtonBottom(Context::getInstance()->getLangItem(Lang::LotteryClaim));
    pulsing(this, UIElement::BottomButton, 1.05f);
}

void UIWindowLotteryScene::startWatchAd() {
    Audio::stopStartMusic();
    // Comes before the outcome of the video is known, so it applies whether or not the video is
    // watched.
    Context::getInstance()->adLotteryWatched();
    const double start = engine::now();
    // The callback may come after the player has left this screen. The counted reference keeps the
    // screen, and with it the buttons used below, alive until then.
    const engine::RefPtr<UIWindowLotteryScene> self = this;
    routes_->showVideo(RewardedVideo::Purpose::Lottery, [self, start](bool watched) {
        engine::log("watched = %d", watched ? 1 : 0);
        Audio::playStartMusic();
        const double elapsed = engine::now() - start;
        if (watched) {
            logEventTime("ad_lottery_watched", elapsed);
            Context::getInstance()->activateDailyLottery();
            // adTapped_ stays true on this path: the spin button takes over, and the video button
            // is not shown again on this screen.
            self->watchAdButton_->setVisible(false);
            self->spinButton_->setVisible(true);
        } else {
            logEventTime("ad_lottery_not_watched", elapsed);
            // The button acts again once its cool-down is over, on this visit too.
            self->adTapped_ = false;
            self->updateWaitForAdLottery();
        }
    });
}

void UIWindowLotteryScene::leave() {
    auto* director = engine::Director::getInstance();
    // Both the home and the claim button end here. A second tap, or one that comes when another
    // scene is running, must not pop again, as that would take the wrong scene off the stack.
    if (leaving_ || director->getRunningScene() != this) return;
    leaving_ = true;
    director->popScene();
    screenView("map");
}

void UIWindowLotteryScene::homeButtonCallback() {
    leave();
}

void UIWindowLotteryScene::buttonBottomCallback() {
    leave();
}

}  // namespace vantile
