#pragma once

#include <functional>

namespace engine {
class Node;
}

namespace vantile {

class Popup;

// What the map opens that lives in other folders: the goals popup of a level
// (the level's play flow), reached through a factory that the play flow
// registers at start-up. Until then a tapped level logs one line and the map
// stays. Also registers the map's own scenes on the start screens' routes.
// Main thread.
class MapRoutes {
public:
    // Builds the goals popup of a level index for a scene (autoreleased, not
    // shown), or null.
    using GoalsPopupFactory = std::function<Popup*(engine::Node* scene, int level)>;

    // Registers (or, empty, removes) the goals popup.
    static void setGoalsPopup(GoalsPopupFactory factory);
    [[nodiscard]] static bool hasGoalsPopup();
    // Builds the goals popup of the level and shows it on the scene. False,
    // with one "MAP:" line, when there is none yet or it could not be built.
    static bool openGoalsPopup(engine::Node* scene, int level);

    // Puts the map (centred on the last unlocked level) and the daily gift on
    // the start screens' routes (SceneRoutes).
    static void registerSceneRoutes();
};

}  // namespace vantile
