/*
 * Builds the advertisement scenes with scripted ad outcomes. A creator first installs a new
 * process-wide ad service from a piece of JSON and then makes the scene, which meets that service
 * through globalAdService. A scheduled update moves the service along with the engine's clock, so
 * load and display times pass as the scene runs.
 */
#include "tools/screens/AdScreens.h"

#include <memory>
#include <string>

#include "app/FirstScene.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "platform/Ads.h"
#include "platform/AdsSetting.h"
#include "tools/screens/Gallery.h"
#include "ui/UILabel.h"
#include "ui/UIScene.h"
#include "ui/UIWindowScene.h"
#include "ui/ads/RewardVideoScene.h"
#include "ui/ads/UIWindowInterstitialScene.h"
#include "ui/ads/WatchAd.h"

namespace vantile::screens {

namespace {

// A new advertising service with these outcomes (the "ads" section of the services
// setting), the process-wide one from now on. Every frame it moves to the engine's clock, as
// the program's overlay moves it, and the ads it shows run their time unseen.
void startAds(const std::string& adsJson) {
    // The static pointer owns the service and outlives the scene creators; globalAdService merely
    // points at it. The address of kPumpTarget serves as the key under which the update is
    // scheduled and removed.
    static std::unique_ptr<platform::AdService> service;
    static const int kPumpTarget = 0;
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // The old update is removed and the global pointer cleared before the assignment destroys the
    // old service, so neither can still refer to it.
    scheduler->unscheduleUpdate(&kPumpTarget);
    globalAdService = nullptr;
    service = std::make_unique<platform::AdService>(platform::AdsSetting::fromJson(adsJson),
                                                    engine::now());
    globalAdService = service.get();
    scheduler->scheduleUpdate(
        [](float) {
            if (globalAdService == nullptr) return;
            globalAdService->advanceTo(engine::now());
            // Takes presentations until none is left, as more than one may be waiting after a
            // step.
            while (globalAdService->takePresentation()) {
            }
        },
        &kPumpTarget, 0, false);
}

engine::Scene* rewardVideo(const std::string& adsJson) {
    startAds(adsJson);
    // Reads the ad unit from the service, so startAds has to come first. The result callback is
    // empty because the picture is of the video scene itself.
    return RewardVideoScene::create(globalAdService->setting().adUnitId(platform::AdPurpose::Moves),
                                    [](bool) {});
}

// The screen that asked for seven more moves; it shows what the flow answered.
class RewardCallerScene : public UIWindowScene {
public:
    bool init() override {
        if (!UIWindowScene::init()) return false;
        initSpriteFrames();
        initBackground();
        initWindow("watchAdMoves", 90);
        answer_ = UILabel::create("...", 90);
        answer_->setPosition(engine::Vec2(796, 1408));
        addChild(answer_, 4);
        // Asks shortly after the scene starts rather than within init, when the scene is not yet
        // complete or running. Until the answer arrives the label shows "...".
        scheduleOnce(
            [this](float) {
                watchAdMoves([this](bool rewarded) {
                    answer_->setString(rewarded ? "rewarded: 7 more moves" : "no reward");
                });
            },
            0.05f, "ask");
        return true;
    }

private:
    UILabel* answer_ = nullptr;
};

engine::Scene* interstitial(const std::string& adsJson, int level) {
    startAds(adsJson);
    return UIWindowInterstitialScene::createScene(galleryRoutes().screens, level);
}

}  // namespace

engine::Scene* createRewardVideoWaiting() {
    return rewardVideo(R"({"moves": {"load": {"delay": 600}}})");
}

engine::Scene* createRewardVideoFailed() {
    return rewardVideo(R"({"moves": {"load": {"result": "error", "errorCode": 7}}})");
}

engine::Scene* createRewardVideoNoReward() {
    return rewardVideo(R"({"moves": {"reward": false, "open": 1}})");
}

engine::Scene* createRewardVideoSuccess() {
    // The service is installed before the scene exists, ready for the request the scene schedules
    // in its init.
    startAds(R"({"moves": {"open": 1}})");
    return createAutoreleased<RewardCallerScene>();
}

engine::Scene* createInterstitialEdu() {
    return interstitial("{}", 17);
}

engine::Scene* createInterstitialWaiting() {
    return interstitial(R"({"interstitial": {"load": {"result": "never"}}})", 20);
}

engine::Scene* createInterstitialFailed() {
    return interstitial(R"({"interstitial": {"load": {"result": "error", "errorCode": 7}}})", 21);
}

}  // namespace vantile::screens
