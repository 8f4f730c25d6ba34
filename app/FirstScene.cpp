#include "app/FirstScene.h"

#include "play/ExtraPopups.h"
#include "play/GameScene.h"
#include "play/LevelPopups.h"
#include "ui/IntroScene.h"
#include "ui/StartScene.h"
#include "ui/TermsScene.h"
#include "ui/UIWindowGiftScene.h"
#include "ui/ads/WatchAd.h"

namespace vantile {

Routes::Routes() {
    wireRoutes(*this);
}

void wireRoutes(Routes& routes) {
    ScreenRoutes& screens = routes.screens;
    PlayRoutes& play = routes.play;
    // The start screens: the terms, the daily gift, the first level and the map (centred on
    // the last unlocked level).
    screens.terms = [&screens] { return TermsScene::createScene(screens); };
    screens.dailyGift = [&screens] { return UIWindowGiftScene::createScene(screens); };
    screens.levelPlay = [&play] { return GameScene::createScene(play, 0); };
    screens.map = [&screens] { return StartScene::createScene(screens, -1, -1); };
    // The goals popup on the map and after the scene between levels.
    screens.mapGoalsPopup = [&play](engine::Node* map, int level) {
        return mapGoalsPopup(play, map, level);
    };
    screens.betweenLevelsGoalsPopup = [&play](engine::Scene* scene, int level) {
        showBetweenLevelsGoalsPopup(play, scene, level);
    };
    // The rewarded videos of the map's screens.
    screens.livesVideo = watchAdLives;
    screens.lotteryVideo = watchAdLottery;
    // The win and lose popups of a play, its quit, too-many-shuffles and boosters popups,
    // and the rate-app popup after a win.
    play.win = showWinPopup;
    play.lose = showLosePopup;
    play.quit = showQuitPopup;
    play.tooManyShuffles = showTooManyShufflesPopup;
    play.boosters = showBoostersPopup;
    play.rateApp = [&play](engine::Node* scene, int level) {
        showRateAppPopup(play, scene, level);
    };
}

std::vector<RouteState> routeStates(const Routes& routes) {
    const ScreenRoutes& screens = routes.screens;
    const PlayRoutes& play = routes.play;
    return {
        {"terms", static_cast<bool>(screens.terms)},
        {"daily gift", static_cast<bool>(screens.dailyGift)},
        {"level play", static_cast<bool>(screens.levelPlay)},
        {"map", static_cast<bool>(screens.map)},
        {"map: goals popup", static_cast<bool>(screens.mapGoalsPopup)},
        {"map: lives video", static_cast<bool>(screens.livesVideo)},
        {"map: lottery video", static_cast<bool>(screens.lotteryVideo)},
        {"between levels: goals popup", static_cast<bool>(screens.betweenLevelsGoalsPopup)},
        {"play: win popup", static_cast<bool>(play.win)},
        {"play: lose popup", static_cast<bool>(play.lose)},
        {"play: quit popup", static_cast<bool>(play.quit)},
        {"play: too-many-shuffles popup", static_cast<bool>(play.tooManyShuffles)},
        {"play: boosters popup", static_cast<bool>(play.boosters)},
        {"win popup: rate-app popup", static_cast<bool>(play.rateApp)},
    };
}

engine::Scene* createFirstScene(const Routes& routes) {
    return IntroScene::createScene(routes.screens);
}

}  // namespace vantile
