/*
 * Trades a rewarded video for one booster. watchAd starts the cool-down and passes the video a
 * callback that ends in videoDone; a paid answer on a popup still in its scene runs the reward and
 * then showReward, whose last action removes the popup. Three flags gate this: interactive_ closes
 * the popup's input once it pays or leaves, videoReady_ follows the cool-down, and waiting_ spans
 * the time from request to answer.
 */
#include "play/BoostersPopup.h"

#include <utility>

#include "engine/core/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "play/detail/ExtraPopupParts.h"
#include "profile/Context.h"
#include "services/Analytics.h"
#include "ui/Audio.h"
#include "ui/Pulsing.h"
#include "ui/UIButton.h"
#include "ui/UIScene.h"
#include "ui/ads/WatchAd.h"

namespace vantile {

namespace {

// Higher values are drawn later: the shadow lies over the picture, and the reward's rays and prize
// cover both.
constexpr int kPictureZ = 5;
constexpr int kShadowZ = 6;
constexpr int kRaysZ = 20;
constexpr int kPrizeZ = 21;
constexpr float kPictureScale = 0.6f;
constexpr unsigned kPrizeBeats = 3;

const std::string& titleKeyOf(const std::string& name) {
    if (name == "rocket") return Lang::BoostersRocketWindowTitle;
    if (name == "gun") return Lang::BoostersGunWindowTitle;
    if (name == "bomb") return Lang::BoostersBombWindowTitle;
    if (name == "dynamite") return Lang::BoostersDynamiteWindowTitle;
    return Lang::BoostersWindowTitle;
}

}  // namespace

BoostersPopup* BoostersPopup::create(engine::Node* scene, const std::string& name, Reward reward) {
    return createAutoreleased<BoostersPopup>(scene, name, std::move(reward));
}

bool BoostersPopup::initWithScene(engine::Node* /*scene*/, const std::string& name, Reward reward) {
    Context* context = Context::getInstance();
    if (!Popup::init(context->getLangItem(titleKeyOf(name)))) return false;
    booster_ = name;
    reward_ = std::move(reward);
    interactive_ = true;
    videoReady_ = true;
    setName(kName);
    popupparts::finishButton(dynamic_cast<UIButton*>(getChildByName("button_x")), "boosters_close");
    screenView("booster_" + name);

    watchAdButton_ = popupparts::finishButton(
        initButton(Popup::Window1of1Button, context->getLangItem(Lang::BoostersWatchAd),
                   [this] { watchAd(); }),
        "boosters_watch_ad");
    // This has to follow the assignment of watchAdButton_, since it returns at once while the
    // pointer is null.
    updateWaitForAdBoosters();
    initLargeArea();
    const float s = getContentScaleFactor();
    engine::Sprite* picture = createSprite("daily_lottery_" + name + ".png");
    picture->setScale(kPictureScale * s);
    picture->setPosition(getFrameOffset("content_txt_large.png"));
    picture->setName("booster");
    addChild(picture, kPictureZ);
    addChild(createSpriteWithOffset("shadow.png"), kShadowZ);
    pulsing(watchAdButton_, 1.05f);
    return true;
}

void BoostersPopup::updateWaitForAdBoosters() {
    if (watchAdButton_ == nullptr) return;
    // Both the timer and watchAd come through here, so the pending call is stopped first;
    // otherwise each extra call would leave one more countdown running on the button.
    watchAdButton_->stopAllActionsByTag(kCountdownTag);
    const int seconds = Context::getInstance()->waitForAdBoostersAvailable();
    if (seconds < 1) {
        watchAdButton_->setTitleText(
            Context::getInstance()->getLangItem(Lang::BoostersWatchAd).text);
        videoReady_ = true;
        return;
    }
    // The remaining time is asked for afresh on each round instead of being counted down here, so
    // late frames add no error. 90 seconds shows as "01m 30s".
    videoReady_ = false;
    watchAdButton_->setTitleText(popupparts::countdown(seconds));
    auto* again =
        engine::Sequence::create(engine::DelayTime::create(1.0f),
                                 engine::CallFunc::create([this] { updateWaitForAdBoosters(); }));
    again->setTag(kCountdownTag);
    watchAdButton_->runAction(again);
}

void BoostersPopup::watchAd() {
    if (!interactive_ || !videoReady_ || waiting_) return;
    Audio::stopGameMusic();
    // The cool-down is counted before the video runs, so a video that is not watched to its end
    // uses it too. The refresh after it then shows the new countdown.
    Context::getInstance()->adBoostersWatched();
    updateWaitForAdBoosters();
    // Set before the request, because videoDone drops an answer that finds waiting_ false, even
    // one given during the call itself.
    waiting_ = true;
    const double start = engine::now();
    // The popup outlives its scene until the video has answered: the answer finds it and
    // sees whether it is still shown.
    const engine::RefPtr<BoostersPopup> self = this;
    watchAdBoosters(
        [self, start](bool watched) { self->videoDone(watched, engine::now() - start); });
}

void BoostersPopup::videoDone(bool watched, double seconds) {
    if (!waiting_) return;  // one answer per video
    waiting_ = false;
    const bool shown = getParent() != nullptr;
    if (watched && !rewarded_) {
        logEventTime("ad_boosters_" + booster_ + "_watched", seconds);
        // Returning here also keeps the game music from starting over whatever scene has replaced
        // the play.
        if (!shown) {
            engine::log(engine::LogLevel::Info,
                        "PLAY: the %s video paid after the play was left; nothing granted",
                        booster_.c_str());
            return;
        }
        Audio::playGameMusic();
        // Closed before the reward runs, so neither back nor watchAd can act during the closing
        // animation.
        interactive_ = false;
        rewarded_ = true;
        if (reward_) reward_();
        showReward();
        return;
    }
    logEventTime("ad_boosters_" + booster_ + "_not_watched", seconds);
    if (!shown) return;
    Audio::playGameMusic();
    interactive_ = true;
}

void BoostersPopup::showReward() {
    const float s = getContentScaleFactor();
    addChild(popupparts::createRays(*this, kDesignCentre, s), kRaysZ);
    engine::Sprite* prize = popupparts::createPrize(*this, booster_, kDesignCentre);
    addChild(prize, kPrizeZ);
    // One beat lasts a second, so three take about three seconds. ScaleTo sets absolute sizes, so
    // each beat ends at s and the repeats do not add up.
    auto* beat = engine::Sequence::create(engine::ScaleTo::create(0.5f, s * 1.25f),
                                          engine::ScaleTo::create(0.5f, s));
    prize->runAction(engine::Sequence::create(engine::Repeat::create(beat, kPrizeBeats),
                                              engine::CallFunc::create([this] {
                                                  removeFromScene();
                                                  screenView("game");
                                              })));
}

void BoostersPopup::back() {
    // While a video is out the popup stays, and clearing interactive_ makes a second press do
    // nothing.
    if (!interactive_ || waiting_) return;
    interactive_ = false;
    removeFromScene();
    screenView("game");
}

}  // namespace vantile
