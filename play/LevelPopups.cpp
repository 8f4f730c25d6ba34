/*
 * Installs the functions that open the goals, win and lose popups. The one for the map returns the
 * popup for its caller to show, null included; the others add it to the scene themselves and do
 * nothing when it could not be built.
 */
#include "play/LevelPopups.h"

#include "engine/core/Scene.h"
#include "play/GameScene.h"
#include "play/GoalsPopup.h"
#include "play/LosePopup.h"
#include "play/PlayPopups.h"
#include "play/WinPopup.h"
#include "ui/MapRoutes.h"
#include "ui/ads/UIWindowInterstitialScene.h"

namespace vantile {

void registerLevelPopups() {
    MapRoutes::setGoalsPopup([](engine::Node* scene, int level) -> Popup* {
        return GoalsPopup::create(scene, level, false);
    });
    UIWindowInterstitialScene::setGoalsPopupOpener([](engine::Scene* scene, int level) {
        if (GoalsPopup* popup = GoalsPopup::create(scene, level, true)) popup->addToScene(scene);
    });
    PlayPopups& popups = PlayPopups::get();
    popups.win = [](GameScene& scene, int level, int score) {
        if (WinPopup* popup = WinPopup::create(&scene, level, score)) popup->addToScene(&scene);
    };
    popups.lose = [](GameScene& scene) {
        if (LosePopup* popup = LosePopup::create(&scene, scene.levelIndex(), &scene))
            popup->addToScene(&scene);
    };
}

}  // namespace vantile
