/*
 * Carries out a route for the screens: swaps in a scene, lays a goals popup over the map, or
 * starts a video flow. replaceWith gets its factory from factoryOf and turns to the Director only
 * once the factory has proved to be set and its scene non-null; openMapGoalsPopup makes the same
 * two checks before it shows anything. The methods are const and read the std::function members at
 * each call.
 */
#include "ui/ScreenRoutes.h"

#include <utility>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "ui/Popup.h"

namespace vantile {

// Map leaves the switch by its break, so the last return also serves a value outside the enum. The
// reference is to a member and lives no longer than this object.
const ScreenRoutes::SceneFactory& ScreenRoutes::factoryOf(SceneRoute route) const {
    switch (route) {
        case SceneRoute::Terms:
            return terms;
        case SceneRoute::DailyGift:
            return dailyGift;
        case SceneRoute::LevelPlay:
            return levelPlay;
        case SceneRoute::Map:
            break;
    }
    return map;
}

bool ScreenRoutes::replaceWith(SceneRoute route) const {
    const SceneFactory& factory = factoryOf(route);
    // Calling an empty std::function throws, so this test has to come before the call.
    if (!factory) {
        engine::log(engine::LogLevel::Warn, "ROUTES: no scene for the %s yet, staying here",
                    nameOf(route));
        return false;
    }
    engine::Scene* scene = factory();
    if (!scene) {
        engine::log(engine::LogLevel::Warn, "ROUTES: the %s scene could not be built, staying here",
                    nameOf(route));
        return false;
    }
    engine::Director::getInstance()->replaceScene(scene);
    return true;
}

bool ScreenRoutes::openMapGoalsPopup(engine::Node* map, int level) const {
    if (!mapGoalsPopup) {
        engine::log(engine::LogLevel::Warn, "MAP: no goals popup yet for level %d, staying here",
                    level + 1);
        return false;
    }
    Popup* popup = mapGoalsPopup(map, level);
    if (!popup) {
        engine::log(engine::LogLevel::Warn,
                    "MAP: the goals popup of level %d could not be built, staying here", level + 1);
        return false;
    }
    popup->addToScene(map);
    return true;
}

// Once `done` has been moved into the hook, the hook alone owes the answer, and the return keeps
// the fallback from answering too. The fallback accepts an empty `done`.
void ScreenRoutes::showVideo(RewardedVideo::Purpose purpose, RewardedVideo::Done done) const {
    const bool lives = purpose == RewardedVideo::Purpose::Lives;
    const RewardedVideo::Hook& hook = lives ? livesVideo : lotteryVideo;
    if (hook) {
        hook(std::move(done));
        return;
    }
    engine::log("ADS: no rewarded video flow for %s yet; not watched", lives ? "lives" : "lottery");
    if (done) done(false);
}

const char* ScreenRoutes::nameOf(SceneRoute route) {
    switch (route) {
        case SceneRoute::Terms:
            return "terms";
        case SceneRoute::DailyGift:
            return "daily gift";
        case SceneRoute::LevelPlay:
            return "level play";
        case SceneRoute::Map:
            return "map";
    }
    return "unknown";
}

}  // namespace vantile
