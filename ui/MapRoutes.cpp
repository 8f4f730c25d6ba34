/*
 * Keeps one program-wide goals popup factory, used to build and show a level's popup, and fills
 * the Map and DailyGift routes with scene factories. Until a factory is set, openGoalsPopup
 * returns false and leaves the scene untouched.
 */
#include "ui/MapRoutes.h"

#include <utility>

#include "engine/core/Log.h"
#include "ui/Popup.h"
#include "ui/SceneRoutes.h"
#include "ui/StartScene.h"
#include "ui/UIWindowGiftScene.h"

namespace vantile {

namespace {

// The local static is built on first use, so start-up code can register a factory whatever order
// globals are initialised in.
MapRoutes::GoalsPopupFactory& goalsPopup() {
    static MapRoutes::GoalsPopupFactory factory;
    return factory;
}

}  // namespace

void MapRoutes::setGoalsPopup(GoalsPopupFactory factory) {
    goalsPopup() = std::move(factory);
}

bool MapRoutes::hasGoalsPopup() {
    return static_cast<bool>(goalsPopup());
}

bool MapRoutes::openGoalsPopup(engine::Node* scene, int level) {
    const GoalsPopupFactory factory = goalsPopup();  // a copy: it may register itself
    if (!factory) {
        // Level indexes are 0-based, so index 0 is logged as level 1.
        engine::log(engine::LogLevel::Warn, "MAP: no goals popup yet for level %d, staying here",
                    level + 1);
        return false;
    }
    Popup* popup = factory(scene, level);
    if (!popup) {
        engine::log(engine::LogLevel::Warn,
                    "MAP: the goals popup of level %d could not be built, staying here", level + 1);
        return false;
    }
    popup->addToScene(scene);
    return true;
}

void MapRoutes::registerSceneRoutes() {
    SceneRoutes::set(SceneRoute::Map, [] { return StartScene::createScene(-1, -1); });
    SceneRoutes::set(SceneRoute::DailyGift, [] { return UIWindowGiftScene::createScene(); });
}

}  // namespace vantile
