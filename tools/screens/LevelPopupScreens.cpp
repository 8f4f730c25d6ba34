#include "tools/screens/LevelPopupScreens.h"

#include "app/FirstScene.h"
#include "board/Level.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "play/GameScene.h"
#include "play/GoalsPopup.h"
#include "play/LosePopup.h"
#include "play/WinPopup.h"
#include "profile/Config.h"
#include "profile/Context.h"
#include "tools/screens/Gallery.h"
#include "ui/EngineLevelFiles.h"
#include "ui/StartScene.h"
#include "ui/ads/UIWindowInterstitialScene.h"

namespace vantile::screens {

namespace {

constexpr int kLevel = 7;  // level 8 (reference score 100): a full board, two kinds of goal

// The packaged levels and the configuration, when no picture before has read them (or a map
// picture left fewer levels than `needed`, a 0-based index, asks for), and the popups where
// the screens look for them.
void preparePlay(int needed = kLevel) {
    if (Config::get() == nullptr) Config::load("config.plist");
    if (!Level::loaded() || Level::list.size() <= static_cast<std::size_t>(needed)) {
        Level::resetLoaded();
        EngineLevelFiles files;
        Level::loadAll(files, -1);
    }
}

// A play of level 8 that repeats (its own seed, no replay written); `moves` replaces the
// level's move limit for this play only.
GameScene* galleryPlay(int moves = -1) {
    preparePlay();
    if (Level::list.size() <= static_cast<std::size_t>(kLevel)) return nullptr;
    Level& level = Level::list[kLevel];
    const int saved = level.moves;
    if (moves >= 0) level.moves = moves;
    GameScene::PlayOptions options;
    options.engineSeed = 20240601;
    options.writeReplay = false;
    GameScene* scene = GameScene::createScene(galleryRoutes().play, kLevel, options);
    level.moves = saved;
    return scene;
}

engine::Scene* winWith(int score) {
    GameScene* play = galleryPlay();
    if (play == nullptr) return nullptr;
    Context::getInstance()->scores[kLevel] = score;
    if (WinPopup* popup = WinPopup::create(play, galleryRoutes().play, kLevel, score))
        popup->addToScene(play);
    return play;
}

// The board is at rest half a second in; a play without moves is then lost.
constexpr float kLoseAt = 0.5f;

engine::Scene* goalsPopupOf(int level) {
    preparePlay(level);
    if (Level::list.size() <= static_cast<std::size_t>(level)) return nullptr;
    StartScene* map = StartScene::createScene(galleryRoutes().screens, level, -1);
    if (map == nullptr) return nullptr;
    if (GoalsPopup* popup = GoalsPopup::create(map, galleryRoutes().play, level, false))
        popup->addToScene(map);
    return map;
}

engine::Scene* winPopupOf(int level) {
    preparePlay(level);
    if (Level::list.size() <= static_cast<std::size_t>(level)) return nullptr;
    GameScene::PlayOptions options;
    options.engineSeed = 20240601;
    options.writeReplay = false;
    GameScene* play = GameScene::createScene(galleryRoutes().play, level, options);
    if (play == nullptr) return nullptr;
    if (WinPopup* popup = WinPopup::create(play, galleryRoutes().play, level, 2000))
        popup->addToScene(play);
    return play;
}

}  // namespace

engine::Scene* goalsPopup() {
    preparePlay();
    Context* context = Context::getInstance();
    for (int i = 0; i < kLevel; ++i) context->scores[i] = 100;
    context->scores[kLevel] = 80;
    StartScene* map = StartScene::createScene(galleryRoutes().screens, kLevel, -1);
    if (map == nullptr) return nullptr;
    if (GoalsPopup* popup = GoalsPopup::create(map, galleryRoutes().play, kLevel, false))
        popup->addToScene(map);
    return map;
}

engine::Scene* goalsPopupFourGoals() {
    return goalsPopupOf(149);
}

engine::Scene* goalsPopupFiveGoals() {
    return goalsPopupOf(129);
}

engine::Scene* winPopupFourGoals() {
    return winPopupOf(149);
}

engine::Scene* winPopupFiveGoals() {
    return winPopupOf(129);
}

engine::Scene* goalsPopupBetweenLevels() {
    preparePlay();
    Context* context = Context::getInstance();
    for (int i = 0; i < 5; ++i) context->scores[i] = 100;
    // No interstitial ad is due: the tip alone, then the goals popup.
    context->interstitialLevelLimit = 1000000;
    return UIWindowInterstitialScene::createScene(galleryRoutes().screens, 5);
}

engine::Scene* winPopupOneStar() {
    return winWith(60);
}

engine::Scene* winPopupTwoStars() {
    return winWith(80);
}

engine::Scene* winPopupThreeStars() {
    return winWith(97);
}

engine::Scene* losePopup() {
    GameScene* play = galleryPlay(0);
    if (play == nullptr) return nullptr;
    play->scheduleOnce([play](float) { play->done(); }, kLoseAt, "gallery");
    return play;
}

engine::Scene* losePopupMovesUsed() {
    GameScene* play = galleryPlay(0);
    if (play == nullptr) return nullptr;
    play->scheduleOnce(
        [play](float) {
            // The first loss, its video watched and the seven moves spent: the second loss.
            play->done();
            if (auto* first = dynamic_cast<LosePopup*>(play->getChildByName("lose_popup")))
                first->removeFromParent();
            play->backInGame(0);
            play->done();
        },
        kLoseAt, "gallery");
    return play;
}

engine::Scene* losePopupNoLives() {
    GameScene* play = galleryPlay(0);
    if (play == nullptr) return nullptr;
    Context* context = Context::getInstance();
    context->lives = 0;
    context->lastLivesUpdated = engine::now();
    play->scheduleOnce([play](float) { play->done(); }, kLoseAt, "gallery");
    return play;
}

}  // namespace vantile::screens
