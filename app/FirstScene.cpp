#include "app/FirstScene.h"

#include "play/ExtraPopups.h"
#include "play/LevelPopups.h"
#include "play/PlayWiring.h"
#include "ui/IntroScene.h"
#include "ui/MapRoutes.h"
#include "ui/RewardedVideo.h"
#include "ui/ads/WatchAd.h"

namespace vantile {

engine::Scene* createFirstScene() {
    // The screens reach each other through routes and hooks filled in here, once, before
    // the first of them runs: level play, the map and the daily gift, the rewarded videos.
    registerPlayRoutes();
    registerLevelPopups();
    registerPlayExtraPopups();
    MapRoutes::registerSceneRoutes();
    RewardedVideo::setHook(RewardedVideo::Purpose::Lives, watchAdLives);
    RewardedVideo::setHook(RewardedVideo::Purpose::Lottery, watchAdLottery);
    return IntroScene::createScene();
}

}  // namespace vantile
