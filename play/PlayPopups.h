#pragma once
// The popups a play shows (the goals, win and lose popups, the quit, too-many-shuffles and
// boosters popups) are built elsewhere; the game scene reaches them only through this table,
// which each popup fills in at start-up. Until a popup has registered, asking for it logs one
// line ("PLAY: no lose popup yet") and the scene goes on as the popup would have left it
// waiting: nothing is shown.

#include <functional>

namespace vantile {

class GameScene;

struct PlayPopups {
    // The lose popup for the scene (its buttons restart, leave, or give moves back through
    // GameScene::backInGame).
    std::function<void(GameScene&)> lose;
    // The win popup for the scene with the level index and the score.
    std::function<void(GameScene&, int level, int score)> win;
    // The quit popup (the home button while the level is played).
    std::function<void(GameScene&)> quit;
    // The too-many-shuffles popup.
    std::function<void(GameScene&)> tooManyShuffles;
    // The boosters popup of a booster (slot 0..3); `reward` grants the booster.
    std::function<void(GameScene&, int slot, std::function<void()> reward)> boosters;

    // The table of the process.
    static PlayPopups& get();
    // Forgets every popup (tests).
    static void clear();

    // What the scene calls: the registered popup, or one log line.
    static void showLose(GameScene& scene);
    static void showWin(GameScene& scene, int level, int score);
    static void showQuit(GameScene& scene);
    static void showTooManyShuffles(GameScene& scene);
    static void showBoosters(GameScene& scene, int slot, std::function<void()> reward);
};

}  // namespace vantile
