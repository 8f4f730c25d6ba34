/*
 * Offers one more life for a rewarded video and shows how long the player has to wait for the next
 * offer. initWithScene creates the buttons before waitForAd runs, because that method finds its
 * button by name; waitForAd then repeats itself each second until the button is ready. watchAd
 * starts the video, whose answer leads to rewardLife and, three seconds later, to back. adReady_
 * gates the video, and closing_ keeps back from closing the popup twice.
 */
#include "ui/LivesPopup.h"

#include <algorithm>
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "profile/Context.h"
#include "services/Analytics.h"
#include "ui/Audio.h"
#include "ui/Pulsing.h"
#include "ui/Rewards.h"
#include "ui/ScreenRoutes.h"
#include "ui/UIButton.h"
#include "ui/UIScene.h"
#include "ui/detail/ScreenParts.h"

namespace vantile {

namespace {

constexpr int kCreatureZ = 5;
constexpr int kShadowZ = 6;
constexpr int kRaysZ = 20;
constexpr int kLifeZ = 21;
// Lets waitForAd cancel its own pending repeat without touching the popup's other actions.
constexpr int kWaitTag = 0x11fe;  // the repeated cool-down display

}  // namespace

LivesPopup* LivesPopup::create(engine::Node* scene, const ScreenRoutes& routes) {
    return createAutoreleased<LivesPopup>(scene, routes);
}

bool LivesPopup::initWithScene(engine::Node* /*scene*/, const ScreenRoutes& routes) {
    routes_ = &routes;
    Context* context = Context::getInstance();
    // A negative count is shown as 0. The text is fixed here; a life won later does not change it.
    const Lang::Item title =
        context->getLangItemf(Lang::LivesWindowTitle, std::max(context->getLives(), 0));
    if (!Popup::init(title)) return false;
    screens::openTitleLines(initButton(
        Popup::Window1of2Button, context->getLangItem(Lang::LivesWatchAd), [this] { watchAd(); }));
    screens::openTitleLines(initButton(
        Popup::Window2of2Button, context->getLangItem(Lang::LivesDontWatchAd), [this] { back(); }));
    initLargeArea();
    initContent();
    waitForAd();
    return true;
}

void LivesPopup::initContent() {
    // One life gives the gorilla with "idle", zero gives the cat with "lose". If the skeleton
    // cannot be created, the popup still opens with the shadow alone.
    const bool hasLives = Context::getInstance()->getLives() >= 1;
    const std::string creature = hasLives ? "gorilla" : "cat";
    const std::string base = "animations/space_" + creature + "_export_small";
    auto* skeleton =
        engine::SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1.0f);
    if (skeleton) {
        skeleton->setAnimation(0, hasLives ? "idle" : "lose", true);
        skeleton->setPosition(getFrameOffset("content_pixel.png"));
        skeleton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        skeleton->setName(creature);
        addChild(skeleton, kCreatureZ);
    }
    addChild(createSpriteWithOffset("shadow.png"), kShadowZ);
}

UIButton* LivesPopup::watchAdButton() const {
    return dynamic_cast<UIButton*>(getChildByName(Popup::Window1of2Button));
}

void LivesPopup::waitForAd() {
    UIButton* button = watchAdButton();
    if (!button) return;
    // watchAd also calls this method, so a pending repeat is dropped first; otherwise two
    // countdowns would run side by side.
    stopAllActionsByTag(kWaitTag);
    const int seconds = Context::getInstance()->waitForAdLivesAvailable();
    if (seconds < 1) {
        screens::setTitleText(button, Context::getInstance()->getLangItem(Lang::LivesWatchAd).text);
        // The old pulse is stopped before a new one starts, so pulses do not pile up on the
        // button.
        button->stopAllActions();
        pulsing(button, 1.05f);
        adReady_ = true;
        return;
    }
    button->stopAllActions();
    adReady_ = false;
    screens::setTitleText(button, Rewards::countdown(seconds, false));
    auto* again = engine::Sequence::create(engine::DelayTime::create(1.0f),
                                           engine::CallFunc::create([this] { waitForAd(); }));
    again->setTag(kWaitTag);
    runAction(again);
}

void LivesPopup::watchAd() {
    engine::log("watch-ad %d", adReady_ ? 1 : 0);
    if (!adReady_ || closing_) return;
    // Cleared before anything else, so a second tap is ignored until waitForAd finds the button
    // ready again.
    adReady_ = false;
    Audio::stopStartMusic();
    Context::getInstance()->adLivesWatched();
    waitForAd();
    const double start = engine::now();
    // The popup stays alive until the video has answered, even if it is
    // closed meanwhile: a watched video always gives its life.
    const engine::RefPtr<LivesPopup> self = this;
    routes_->showVideo(RewardedVideo::Purpose::Lives, [self, start](bool watched) {
        engine::log("watched = %d", watched ? 1 : 0);
        // Comes before the watched test, so the map music is asked to resume after an unfinished
        // video too.
        Audio::playStartMusic();
        if (!watched) return;
        logEventTime("ad_lives_watched", engine::now() - start);
        self->rewardLife();
    });
}

void LivesPopup::rewardLife() {
    Context::getInstance()->addLives(1);
    // The life is already counted; only its display is skipped. closing_ covers the slide-out,
    // when the popup still has a parent, and the parent test covers the time after it.
    if (!getParent() || closing_) return;
    const float s = getContentScaleFactor();
    addChild(screens::createRays(*this, kDesignCentre, s, 90.f), kRaysZ);
    addChild(screens::createPrize(*this, "live", kDesignCentre, s, 1.25f, 3), kLifeZ);
    runAction(engine::Sequence::create(engine::DelayTime::create(3.0f),
                                       engine::CallFunc::create([this] { back(); })));
}

void LivesPopup::back() {
    // The second button, the close button and the timer after a reward can all arrive here; only
    // the first call acts.
    if (closing_) return;
    closing_ = true;
    removeFromScene();
    screenView("map");
}

}  // namespace vantile
