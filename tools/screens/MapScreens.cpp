/*
 * Puts shared state into the shape a picture needs, then creates the scene that shows it. That
 * state is the static level list, rebuilt through useLevels, and the Context singleton, which
 * holds scores, lives, claims and cool-down times. It has to be set before createScene is called,
 * so the level list and the profile come first in each builder. Popups are attached to a finished
 * map, and moments that need a tap are played by a delayed call on the scene.
 */
#include "tools/screens/MapScreens.h"

#include <functional>
#include <vector>

#include "app/FirstScene.h"
#include "board/Level.h"
#include "engine/core/Actions.h"
#include "engine/core/Clock.h"
#include "profile/Context.h"
#include "tools/screens/Gallery.h"
#include "ui/EngineLevelFiles.h"
#include "ui/LivesPopup.h"
#include "ui/SettingsPopup.h"
#include "ui/StartScene.h"
#include "ui/UIWindowCreditsScene.h"
#include "ui/UIWindowGiftScene.h"
#include "ui/UIWindowLotteryScene.h"
#include "ui/UIWindowTrophyScene.h"

namespace vantile::screens {

namespace {

// The packaged levels, read once; a longer list repeats them (the map of all
// levels before every level file exists).
void useLevels(int count) {
    // Built on the first call and kept for the whole run, so later pictures copy from memory
    // instead of reading the files again.
    static const std::vector<Level> kPackaged = [] {
        std::vector<Level> levels;
        EngineLevelFiles files;
        // Numbering starts at 1 and stops at the first missing file: with files 1 to 12 and 14
        // present, the list has 12 levels and file 14 is not read.
        for (int n = 1; files.exists(Level::pathOf(n)); ++n) {
            const std::string path = Level::pathOf(n);
            levels.emplace_back(files.wholeText(path), files.md5Hex(path));
        }
        return levels;
    }();
    // Cleared before the empty check, so a longer list from an earlier picture does not linger
    // even when no level file was found.
    Level::list.clear();
    if (kPackaged.empty()) return;
    // The remainder wraps around the packaged levels: with 150 of them, index 150 becomes 0, so
    // level 151 repeats level 1. The return above keeps the divisor from being zero.
    for (int i = 0; i < count; ++i)
        Level::list.push_back(kPackaged[static_cast<size_t>(i) % kPackaged.size()]);
    Level::current = 0;
}

// Fills indices 0 to levels - 1, which are levels 1 to `levels`. Scores beyond that are left as
// they were.
void win(int levels, int score) {
    for (int i = 0; i < levels; ++i) Context::getInstance()->scores[i] = score;
}

// Runs a call on the scene after a delay (what a tap would do then).
engine::Scene* after(engine::Scene* scene, float delay, std::function<void()> call) {
    // A null scene is handed back untouched and the call is dropped, so a builder can pass on the
    // result of createScene directly, and a lambda that captured the null pointer does not run.
    if (scene) {
        scene->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                  engine::CallFunc::create(std::move(call))));
    }
    return scene;
}

}  // namespace

engine::Scene* mapStart() {
    useLevels(12);
    return StartScene::createScene(galleryRoutes().screens, -1, -1);
}

engine::Scene* mapMiddle() {
    useLevels(202);
    win(100, 700);
    Context::getInstance()->activateBoosters(true);
    return StartScene::createScene(galleryRoutes().screens, -1, -1);
}

engine::Scene* mapTop() {
    useLevels(202);
    win(202, 2100);
    Context::getInstance()->activateBoosters(true);
    Context::getInstance()->dailyLotteryClaimed();
    return StartScene::createScene(galleryRoutes().screens, -1, -1);
}

engine::Scene* mapLevelWon() {
    useLevels(12);
    win(5, 48);
    // Both numbers are 0-based: 4 is level 5, the last one win(5, 48) scored, and 5 is level 6,
    // the next to play.
    return StartScene::createScene(galleryRoutes().screens, 5, 4);
}

engine::Scene* lotteryFreeSpin() {
    return UIWindowLotteryScene::createScene(galleryRoutes().screens);
}

engine::Scene* lotteryPrize() {
    UIWindowLotteryScene* wheel = UIWindowLotteryScene::createScene(galleryRoutes().screens);
    // The picture is taken at 6.5 s, which leaves 6.3 s for the wheel to stop and the prize to
    // appear.
    return after(wheel, 0.2f, [wheel] { wheel->startSpin(); });
}

engine::Scene* lotteryWatchAd() {
    Context::getInstance()->dailyLotteryClaimed();
    return UIWindowLotteryScene::createScene(galleryRoutes().screens);
}

engine::Scene* lotteryCooldown() {
    Context* context = Context::getInstance();
    context->dailyLotteryClaimed();
    context->adLotteryWatched();
    // Assigned after adLotteryWatched, so this time stands whatever that call stored. 754 s is
    // 12:34, and about 12:33 is left after the screen's one second.
    context->adLotteryAfter = engine::now() + 754;
    return UIWindowLotteryScene::createScene(galleryRoutes().screens);
}

engine::Scene* trophyClaim() {
    useLevels(202);
    win(27, 500);
    return UIWindowTrophyScene::createScene();
}

engine::Scene* trophyProgress() {
    useLevels(202);
    win(110, 500);
    Context* context = Context::getInstance();
    // The badges are claimed after the wins and before the room is created, so the room opens with
    // them already collected.
    for (const Context::BadgeToClaim& badge : std::vector<Context::BadgeToClaim>{
             {2, "silver", 1}, {1, "silver", 1}, {5, "bronze", 1}, {7, "bronze", 1}})
        context->claimAchievement(badge);
    return UIWindowTrophyScene::createScene();
}

engine::Scene* trophyClaiming() {
    useLevels(202);
    win(32, 500);
    Context::getInstance()->claimAchievement({2, "bronze", 1});
    UIWindowTrophyScene* room = UIWindowTrophyScene::createScene();
    // The claim starts at 0.5 s and the picture comes at 1.3 s, so it catches the claim 0.8 s in.
    // Changing either time changes the moment shown.
    return after(room, 0.5f, [room] { room->claim(); });
}

engine::Scene* livesPopup() {
    useLevels(12);
    win(3, 500);
    Context::getInstance()->lives = 2;
    Context::getInstance()->lastLivesUpdated = engine::now() - 170;
    StartScene* map = StartScene::createScene(galleryRoutes().screens, -1, -1);
    if (LivesPopup* popup = LivesPopup::create(map, galleryRoutes().screens))
        popup->addToScene(map);
    return map;
}

engine::Scene* livesPopupEmpty() {
    useLevels(12);
    win(3, 500);
    Context* context = Context::getInstance();
    context->lives = 0;
    context->lastLivesUpdated = engine::now() - 45;
    context->adLivesWatched();
    // Set last for the same reason as the lottery's cool-down: 1321 s is 22:01 when the map is
    // built.
    context->adLivesAfter = engine::now() + 1321;
    StartScene* map = StartScene::createScene(galleryRoutes().screens, -1, -1);
    // When no popup is created, the map is still returned and shown without it.
    if (LivesPopup* popup = LivesPopup::create(map, galleryRoutes().screens))
        popup->addToScene(map);
    return map;
}

engine::Scene* giftWaiting() {
    return UIWindowGiftScene::createScene(galleryRoutes().screens);
}

engine::Scene* giftOpened() {
    UIWindowGiftScene* gift = UIWindowGiftScene::createScene(galleryRoutes().screens);
    return after(gift, 0.6f, [gift] { gift->open(); });
}

engine::Scene* settingsPopup() {
    useLevels(12);
    win(3, 500);
    StartScene* map = StartScene::createScene(galleryRoutes().screens, -1, -1);
    if (SettingsPopup* popup = SettingsPopup::create(map, galleryRoutes().screens, false))
        popup->addToScene(map);
    return map;
}

engine::Scene* credits() {
    return UIWindowCreditsScene::createScene();
}

}  // namespace vantile::screens
