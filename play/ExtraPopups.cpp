/*
 * Builds the popups that a play or its win opens and adds them to the scene. The three that take a
 * GameScene first look for a child with the popup's name, so a repeated request leaves the open
 * one alone. A create that returns null shows nothing.
 */
#include "play/ExtraPopups.h"

#include <string>
#include <utility>

#include "board/Level.h"
#include "engine/core/Log.h"
#include "play/Boosters.h"
#include "play/BoostersPopup.h"
#include "play/GameScene.h"
#include "play/QuitPopup.h"
#include "play/RateAppPopup.h"
#include "play/TooManyShufflePopup.h"

namespace vantile {

namespace {

// Whether a popup of that name is on the scene already (logged when it is).
bool alreadyShown(const engine::Node& scene, const char* name) {
    if (scene.getChildByName(name) == nullptr) return false;
    engine::log(engine::LogLevel::Info, "PLAY: the %s is up already", name);
    return true;
}

}  // namespace

void showQuitPopup(GameScene& scene) {
    if (alreadyShown(scene, QuitPopup::kName)) return;
    if (QuitPopup* popup = QuitPopup::create(&scene, scene.routes(), Level::current))
        popup->addToScene(&scene);
}

void showTooManyShufflesPopup(GameScene& scene) {
    if (alreadyShown(scene, TooManyShufflePopup::kName)) return;
    if (TooManyShufflePopup* popup =
            TooManyShufflePopup::create(&scene, scene.routes(), Level::current))
        popup->addToScene(&scene);
}

void showBoostersPopup(GameScene& scene, int slot, std::function<void()> reward) {
    // When one is up, the reward passed here is dropped and the open popup keeps its own.
    if (alreadyShown(scene, BoostersPopup::kName)) return;
    // Slot 2 gives "bomb"; -1 or 4 gives an empty name, for which the popup falls back to its
    // general title.
    const std::string name =
        slot >= 0 && slot < static_cast<int>(kBoosters.size()) ? kBoosters[slot].name : "";
    if (BoostersPopup* popup = BoostersPopup::create(&scene, name, std::move(reward)))
        popup->addToScene(&scene);
}

void showRateAppPopup(const PlayRoutes& routes, engine::Node* scene, int level) {
    if (scene == nullptr) return;
    if (RateAppPopup* popup = RateAppPopup::create(scene, routes, level, 0))
        popup->addToScene(scene);
}

}  // namespace vantile
