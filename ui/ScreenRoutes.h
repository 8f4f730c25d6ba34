#pragma once
// The routes by which the screens of ui/ reach what lives elsewhere: the scenes the start
// screens lead to, the goals popup that the map and the scene between levels open, and the
// rewarded videos of the map's screens. The program builds one set at start-up (app/Routes.h)
// and hands it to each scene that takes a route, which keeps a reference to it and passes it
// on to the scenes it makes; a test builds its own. A route left empty logs one line when it
// is taken and the screen stays as it is. Main thread.

#include <functional>

#include "ui/RewardedVideo.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace vantile {

class Popup;

// The scenes the splash and the terms screen lead to.
enum class SceneRoute {
    Terms,      // the privacy terms (TermsScene)
    DailyGift,  // the daily gift (UIWindowGiftScene)
    LevelPlay,  // level 1 (index 0) for a new player (GameScene)
    Map,        // the level map centred on the last unlocked level (StartScene (-1, -1))
};

struct ScreenRoutes {
    // Builds a new scene, autoreleased, or null when it cannot.
    using SceneFactory = std::function<engine::Scene*()>;

    SceneFactory terms;
    SceneFactory dailyGift;
    SceneFactory levelPlay;
    SceneFactory map;
    // Builds the goals popup of a level index for the map (autoreleased, not shown), or null.
    std::function<Popup*(engine::Node* map, int level)> mapGoalsPopup;
    // Opens the goals popup of a level index over the scene between two levels.
    std::function<void(engine::Scene* scene, int level)> betweenLevelsGoalsPopup;
    // The rewarded videos of the lives popup and of the wheel.
    RewardedVideo::Hook livesVideo;
    RewardedVideo::Hook lotteryVideo;

    // The factory of a start screens' route.
    [[nodiscard]] const SceneFactory& factoryOf(SceneRoute route) const;
    // Builds the route's scene and replaces the running scene with it. A route without a
    // factory, or a factory that gives no scene, logs one line and returns false: the
    // running scene stays.
    bool replaceWith(SceneRoute route) const;
    // Builds the goals popup of the level and shows it on the map. False, with one "MAP:"
    // line, when there is none or it could not be built.
    bool openMapGoalsPopup(engine::Node* map, int level) const;
    // Asks for a video of that purpose; `done` hears the outcome (false at once, with one
    // "ADS:" line, when there is no video flow).
    void showVideo(RewardedVideo::Purpose purpose, RewardedVideo::Done done) const;

    // The route's name for log lines ("terms", "daily gift", "level play", "map").
    [[nodiscard]] static const char* nameOf(SceneRoute route);
};

}  // namespace vantile
