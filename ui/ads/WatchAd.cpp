/*
 * Turns a request for a rewarded video into a scene pushed over the running one, with one shared
 * helper behind the four wrappers, which differ only in the purpose they pass. A request that
 * cannot be shown is logged and answered with false before the wrapper returns, so a caller must
 * be ready for its callback to run during the call.
 */
#include "ui/ads/WatchAd.h"

#include <utility>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "platform/AdsSetting.h"
#include "services/InterstitialAd.h"
#include "ui/ads/RewardVideoScene.h"

namespace vantile {

namespace {

void watchAd(platform::AdPurpose purpose, WatchAdCallback callback) {
    engine::Director* director = engine::Director::getInstance();
    if (dynamic_cast<RewardVideoScene*>(director->getRunningScene()) != nullptr) {
        engine::log(engine::LogLevel::Warn, "ADS: a rewarded video is already on screen (%s)",
                    platform::adPurposeName(purpose));
        if (callback) callback(false);
        return;
    }
    // The callback is passed without a move, so it is still usable below when no scene comes back.
    RewardVideoScene* scene = RewardVideoScene::create(adUnitIdFor(purpose), callback);
    if (scene == nullptr) {
        engine::log(engine::LogLevel::Warn, "ADS: the rewarded video scene cannot be built (%s)",
                    platform::adPurposeName(purpose));
        if (callback) callback(false);
        return;
    }
    director->pushScene(scene);
}

}  // namespace

void watchAdLives(WatchAdCallback callback) {
    watchAd(platform::AdPurpose::Lives, std::move(callback));
}

void watchAdLottery(WatchAdCallback callback) {
    watchAd(platform::AdPurpose::Lottery, std::move(callback));
}

void watchAdMoves(WatchAdCallback callback) {
    watchAd(platform::AdPurpose::Moves, std::move(callback));
}

void watchAdBoosters(WatchAdCallback callback) {
    watchAd(platform::AdPurpose::Boosters, std::move(callback));
}

}  // namespace vantile
