#pragma once
// The routes a play takes to what is built elsewhere: the win and lose popups, the quit,
// too-many-shuffles and boosters popups, and the rate-app popup the win popup asks for after
// some levels; with them the screens' routes, for the map and the scenes between levels that
// a play and its popups lead to. The program builds one set at start-up (app/Routes.h) and
// hands it to each game scene, whose popups take it from the scene; a test builds its own.
// A popup route left empty logs one line ("PLAY: no lose popup yet") when it is taken and
// the scene goes on as the popup would have left it waiting: nothing is shown. Main thread.

#include <functional>

namespace engine {
class Node;
}

namespace vantile {

class GameScene;
struct ScreenRoutes;

struct PlayRoutes {
    // The screens' routes the play leads on to; they live at least as long as these.
    explicit PlayRoutes(const ScreenRoutes& screenRoutes) : screens(screenRoutes) {}
    PlayRoutes(const PlayRoutes&) = default;
    PlayRoutes& operator=(const PlayRoutes&) = delete;

    const ScreenRoutes& screens;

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
    // The rate-app popup over the scene that showed the win popup of level index `level`.
    // Without it no rate prompt is counted and the win popup goes straight on.
    std::function<void(engine::Node* scene, int level)> rateApp;

    // What the scene calls: the popup, or one log line.
    void showLose(GameScene& scene) const;
    void showWin(GameScene& scene, int level, int score) const;
    void showQuit(GameScene& scene) const;
    void showTooManyShuffles(GameScene& scene) const;
    void showBoosters(GameScene& scene, int slot, std::function<void()> reward) const;
};

}  // namespace vantile
