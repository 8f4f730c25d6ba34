/*
 * Waits on a rewarded video by polling its ad object on a timer and copying its status into a
 * label. Both ways out, a reward found by a poll and the home button, stop the timer and meet in
 * finish(), which pops the scene and reports the result. The finished_ flag closes that path after
 * its first use, and later polls or presses return at once.
 */
#include "ui/ads/RewardVideoScene.h"

#include <utility>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Ease.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "services/Analytics.h"
#include "ui/UILabel.h"

namespace vantile {

namespace {

constexpr engine::Vec2 kUfoPlace{796.0f, 1608.0f};
constexpr engine::Vec2 kLabelPlace{796.0f, 1208.0f};
constexpr int kDepth = 10;
constexpr float kLabelSize = 100.0f;

// Four moves of 0.5 s around a small square while it rocks by 10 degrees and back, bouncing.
engine::RepeatForever* ufoWobble() {
    // The four moves add up to zero and take 2 seconds, as do the two rotations, so each repeat
    // starts from the same place and angle. Changing one duration or offset alone would make the
    // ufo drift or pause.
    auto* moves = engine::Sequence::create(engine::MoveBy::create(0.5f, engine::Vec2(15, 0)),
                                           engine::MoveBy::create(0.5f, engine::Vec2(0, 15)),
                                           engine::MoveBy::create(0.5f, engine::Vec2(-15, 0)),
                                           engine::MoveBy::create(0.5f, engine::Vec2(0, -15)));
    auto* rocking = engine::Sequence::create(engine::RotateBy::create(1.0f, 10.0f),
                                             engine::RotateBy::create(1.0f, -10.0f));
    return engine::RepeatForever::create(
        engine::EaseBounceOut::create(engine::Spawn::create(moves, rocking)));
}

}  // namespace

RewardVideoScene* RewardVideoScene::create(const std::string& adUnitId, Callback callback,
                                           platform::AdService* service) {
    return createAutoreleased<RewardVideoScene>(adUnitId, std::move(callback), service);
}

bool RewardVideoScene::init(const std::string& adUnitId, Callback callback,
                            platform::AdService* service) {
    if (!UIWindowScene::init()) return false;
    ad_ = std::make_unique<RewardVideoAd>(adUnitId, service);
    callback_ = std::move(callback);
    // The scene may be the first to need the UI frames (loading them twice is harmless).
    initSpriteFrames();

    engine::Sprite* ufo = createSprite("map_ufo.png");
    ufo->setPosition(kUfoPlace);
    ufo->setScale(getContentScaleFactor());
    ufo->runAction(ufoWobble());
    addChild(ufo, kDepth);

    label_ = UILabel::create("--", kLabelSize);
    label_->setPosition(kLabelPlace);
    label_->setName("reward_video_status");
    addChild(label_, kDepth);

    initBackground();
    initHomeButton();

    // The ad and the label have to exist by now, since a poll uses both. The direct call below
    // shows a first status without waiting for the timer.
    schedule([this](float) { updateState(); }, kPollInterval, kPollKey);
    updateState();
    return true;
}

void RewardVideoScene::updateState() {
    if (finished_ || !ad_) return;
    const RewardVideoAd::State state = ad_->updateState();
    // The text is set only when it differs, not on each of the ten polls a second.
    if (label_->getString() != ad_->status()) label_->setString(ad_->status());
    switch (state) {
        case RewardVideoAd::State::Rewarded:
            unschedule(kPollKey);
            finish(true);
            break;
        case RewardVideoAd::State::Failed:
            // Final: only the home button is left.
            unschedule(kPollKey);
            break;
        case RewardVideoAd::State::Working:
        case RewardVideoAd::State::NoReward:
            break;
    }
}

void RewardVideoScene::homeButtonCallback() {
    if (finished_) return;
    logEvent("ad_reward_gma_clicked_go_back");
    // From here on the service reaches nothing: a reward it reports later is dropped.
    if (ad_) ad_->release();
    unschedule(kPollKey);
    finish(false);
}

void RewardVideoScene::finish(bool rewarded) {
    if (finished_) return;
    // Set before popping and calling back, so a call that comes back here from either of them ends
    // at the check above.
    finished_ = true;
    // Keeps the scene alive until the callback returned (popping hands it to the pool).
    const engine::RefPtr<RewardVideoScene> alive = this;
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene() == this) {
        director->popScene();
    } else {
        engine::log(engine::LogLevel::Warn, "ADS: the rewarded video scene is not on top");
    }
    // Moved to a local and cleared first, so the scene no longer holds the callback while it runs.
    // It is called after the pop, and also when the scene was not on top.
    Callback callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback(rewarded);
}

}  // namespace vantile
