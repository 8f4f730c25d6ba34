/*
 * Builds the popups that frame a play and adds them to the scene that shows them. Creation can
 * fail with null: then nothing is shown and the caller is not told, except for the map's popup,
 * which is handed back without being added.
 */
#include "play/LevelPopups.h"

#include "engine/core/Scene.h"
#include "play/GameScene.h"
#include "play/GoalsPopup.h"
#include "play/LosePopup.h"
#include "play/WinPopup.h"

namespace vantile {

Popup* mapGoalsPopup(const PlayRoutes& routes, engine::Node* map, int level) {
    return GoalsPopup::create(map, routes, level, false);
}

void showBetweenLevelsGoalsPopup(const PlayRoutes& routes, engine::Scene* scene, int level) {
    if (GoalsPopup* popup = GoalsPopup::create(scene, routes, level, true))
        popup->addToScene(scene);
}

void showWinPopup(GameScene& scene, int level, int score) {
    if (WinPopup* popup = WinPopup::create(&scene, scene.routes(), level, score))
        popup->addToScene(&scene);
}

void showLosePopup(GameScene& scene) {
    // The scene goes in twice, as the node to build for and as the lost play.
    if (LosePopup* popup = LosePopup::create(&scene, scene.routes(), scene.levelIndex(), &scene))
        popup->addToScene(&scene);
}

}  // namespace vantile
