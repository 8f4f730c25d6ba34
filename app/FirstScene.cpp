#include "app/FirstScene.h"

#include "play/ExtraPopups.h"
#include "play/LevelPopups.h"
#include "play/PlayPopups.h"
#include "play/PlayWiring.h"
#include "play/WinPopup.h"
#include "ui/IntroScene.h"
#include "ui/MapRoutes.h"
#include "ui/RewardedVideo.h"
#include "ui/SceneRoutes.h"
#include "ui/TermsScene.h"
#include "ui/ads/UIWindowInterstitialScene.h"
#include "ui/ads/WatchAd.h"

namespace vantile {

void wireRoutes() {
    // The start screens: the terms, the first level, the map and the daily gift.
    SceneRoutes::set(SceneRoute::Terms, [] { return TermsScene::createScene(); });
    registerPlayRoutes();
    MapRoutes::registerSceneRoutes();
    // The goals popup on the map and after the scene between levels, the win and lose
    // popups of a play, the rate-app popup after a win.
    registerLevelPopups();
    // The quit, too-many-shuffles and boosters popups of a play.
    registerPlayExtraPopups();
    // The rewarded videos of the map's screens.
    RewardedVideo::setHook(RewardedVideo::Purpose::Lives, watchAdLives);
    RewardedVideo::setHook(RewardedVideo::Purpose::Lottery, watchAdLottery);
}

std::vector<RouteState> routeStates() {
    const PlayPopups& play = PlayPopups::get();
    return {
        {"terms", SceneRoutes::has(SceneRoute::Terms)},
        {"daily gift", SceneRoutes::has(SceneRoute::DailyGift)},
        {"level play", SceneRoutes::has(SceneRoute::LevelPlay)},
        {"map", SceneRoutes::has(SceneRoute::Map)},
        {"map: goals popup", MapRoutes::hasGoalsPopup()},
        {"map: lives video", RewardedVideo::hasHook(RewardedVideo::Purpose::Lives)},
        {"map: lottery video", RewardedVideo::hasHook(RewardedVideo::Purpose::Lottery)},
        {"between levels: goals popup", UIWindowInterstitialScene::hasGoalsPopupOpener()},
        {"play: win popup", static_cast<bool>(play.win)},
        {"play: lose popup", static_cast<bool>(play.lose)},
        {"play: quit popup", static_cast<bool>(play.quit)},
        {"play: too-many-shuffles popup", static_cast<bool>(play.tooManyShuffles)},
        {"play: boosters popup", static_cast<bool>(play.boosters)},
        {"win popup: rate-app popup", WinPopup::hasRateAppOpener()},
    };
}

engine::Scene* createFirstScene() {
    wireRoutes();
    return IntroScene::createScene();
}

}  // namespace vantile
