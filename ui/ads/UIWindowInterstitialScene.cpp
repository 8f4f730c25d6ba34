/*
 * Fills the pause before a level with a tip picture and, when an interstitial is due, a spinner
 * while the ad runs. Setup picks the starting state, and a scheduled poll carries it forward: the
 * ad's end is reported and clears the spinner, and the goals popup opens once the minimum time has
 * passed. Without an ad the state starts as Watched, so the same poll just waits out the time.
 */
#include "ui/ads/UIWindowInterstitialScene.h"

#include <cstdio>
#include <utility>

#include "engine/core/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "profile/Context.h"
#include "services/Analytics.h"
#include "ui/Audio.h"
#include "ui/ScreenRoutes.h"

namespace vantile {

namespace {

constexpr engine::Vec2 kTipPlace{796.0f, 1877.0f};
constexpr float kTipScale = 1.3f;
constexpr engine::Vec2 kSpinnerPlace{796.0f, 938.0f};
constexpr int kDepth = 2;
constexpr int kBackgroundOpacity = 180;
constexpr int kTips = 8;
constexpr uint8_t kBarRestOpacity = 31;
constexpr const char* kTipAtlases[] = {"ui/tutorials-0.plist", "ui/tutorials-1.plist"};

// One bar of the spinner: brightens at once, fades out over 0.4 s, rests 0.8 s.
engine::RepeatForever* barPulse() {
    // One round lasts 0.5 s of fades plus the 0.7 s delay, 1.2 s in all, which equals 12 bars
    // starting 0.1 s apart. The first bar therefore lights again right after the last one;
    // changing a duration or kSpinnerBars alone breaks the even rotation.
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(0.1f, 255), engine::FadeTo::create(0.1f, 127),
        engine::FadeTo::create(0.1f, 63), engine::FadeTo::create(0.1f, kBarRestOpacity),
        engine::FadeTo::create(0.1f, kBarRestOpacity), engine::DelayTime::create(0.7f)));
}

}  // namespace

engine::Scene* UIWindowInterstitialScene::createScene(const ScreenRoutes& routes, int level) {
    return createAutoreleased<UIWindowInterstitialScene>(routes, level);
}

bool UIWindowInterstitialScene::init(const ScreenRoutes& routes, int level) {
    if (!UIWindowScene::init()) return false;
    // Only the address is kept, so the routes must outlive the scene.
    routes_ = &routes;
    level_ = level;
    started_ = engine::now();
    watchState_ = WatchAdState::InProgress;
    goalsPopupShown_ = false;

    initSpriteFrames();
    initBackgroundByPath("map/map.jpg", kBackgroundOpacity);

    // Adding kTips before the second remainder keeps the number in 1..8 even for a negative level:
    // level 10 gives tip 3, level -1 gives tip 8.
    char tip[64];
    std::snprintf(tip, sizeof tip, "tutorial_inter_%d.png", (level % kTips + kTips) % kTips + 1);
    // The tips' atlases come with the splash's preload; a scene reached without it loads them.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (frames->findSpriteFrame(tip) == nullptr) {
        for (const char* atlas : kTipAtlases) frames->addSpriteFramesWithFile(atlas);
    }
    engine::Sprite* picture = createSprite(tip);
    picture->setName("interstitial_tip");
    picture->setScale(kTipScale * getContentScaleFactor());
    picture->setPosition(kTipPlace);
    addChild(picture, kDepth);

    if (Context::getInstance()->checkInterstitial(level)) {
        Audio::stopStartMusic();
        pollAd_ = watchAdInterstitial();
        engine::log("watch ad interstitial");
        screenView("ad_interstitial");
        addSpinner();
    } else {
        watchState_ = WatchAdState::Watched;
        engine::log("watch edu interstitial");
        screenView("edu_interstitial");
    }
    schedule([this](float) { poll(); }, kPollInterval, kPollKey);
    return true;
}

void UIWindowInterstitialScene::addSpinner() {
    for (int i = 0; i < kSpinnerBars; ++i) {
        engine::DrawNode* bar = engine::DrawNode::create();
        bar->drawSolidRect(engine::Vec2(-5, 30), engine::Vec2(5, 60), engine::Color4F(1, 1, 1, 1));
        // Twelve bars at 30 degree steps fill the circle; bar 3 stands at 90 degrees. The
        // rectangle starts 30 units from the node's origin, which leaves the middle of the ring
        // open.
        bar->setRotation(30.0f * static_cast<float>(i));
        bar->setPosition(kSpinnerPlace);
        bar->setOpacity(kBarRestOpacity);
        bar->setName("interstitial_spinner");
        // Each bar starts 0.1 s after the one before it, so the bright one goes round.
        bar->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.1f * static_cast<float>(i)),
            engine::CallFunc::create([bar] { bar->runAction(barPulse()); })));
        addChild(bar, kDepth);
        bars_[static_cast<size_t>(i)] = bar;
    }
}

int UIWindowInterstitialScene::getSpinnerBarCount() const {
    int count = 0;
    for (engine::DrawNode* bar : bars_) count += bar != nullptr ? 1 : 0;
    return count;
}

void UIWindowInterstitialScene::poll() {
    if (watchState_ == WatchAdState::InProgress) {
        // An empty poll function counts as a failed ad, so the scene cannot wait for ever on one.
        watchState_ = pollAd_ ? pollAd_() : WatchAdState::Failed;
        if (watchState_ == WatchAdState::InProgress) return;
        // The analytics level is the level's number.
        logEventTime(watchState_ == WatchAdState::Watched ? "ad_interstitial_watched"
                                                          : "ad_interstitial_not_watched",
                     engine::now() - started_, level_ + 1);
        // The loop variable is a reference to the pointer, so the null lands in bars_ itself; no
        // pointer to a removed bar stays behind and getSpinnerBarCount drops to 0.
        for (engine::DrawNode*& bar : bars_) {
            if (bar != nullptr) bar->removeFromParent();
            bar = nullptr;
        }
        Audio::playStartMusic();
    }
    // Runs in the same poll that saw the ad end: an ad over after 12 s opens the popup at once,
    // while one failing after 0.5 s still waits for the first poll past 3 s.
    if (!goalsPopupShown_ && engine::now() - started_ > kMinimumSeconds) {
        // The poll stays scheduled behind the popup, so this flag is what stops a second one from
        // opening.
        goalsPopupShown_ = true;
        openGoalsPopup();
    }
}

void UIWindowInterstitialScene::openGoalsPopup() {
    if (routes_->betweenLevelsGoalsPopup) {
        routes_->betweenLevelsGoalsPopup(this, level_);
        return;
    }
    engine::log(engine::LogLevel::Warn, "ADS: no goals popup for level %d; going to the map",
                level_ + 1);
    unschedule(kPollKey);
    routes_->replaceWith(SceneRoute::Map);
}

}  // namespace vantile
