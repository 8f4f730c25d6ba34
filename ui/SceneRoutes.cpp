/*
 * Holds one scene factory per SceneRoute in a fixed array; replaceWith runs the route's factory
 * and hands the scene it gives to the Director. The lookup happens at the moment of the switch, so
 * the last factory set for a route is the one used. When no scene comes out, the Director is not
 * called.
 */
#include "ui/SceneRoutes.h"

#include <array>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace vantile {

namespace {

// Must match the number of SceneRoute values, because a route's numeric value is used directly as
// the array index: Terms is 0 and Map is 3.
constexpr std::size_t kRouteCount = 4;

std::array<SceneRoutes::Factory, kRouteCount>& table() {
    static std::array<SceneRoutes::Factory, kRouteCount> factories;
    return factories;
}

std::size_t indexOf(SceneRoute route) {
    return static_cast<std::size_t>(route);
}

}  // namespace

void SceneRoutes::set(SceneRoute route, Factory factory) {
    table()[indexOf(route)] = std::move(factory);
}

void SceneRoutes::clear(SceneRoute route) {
    table()[indexOf(route)] = nullptr;
}

void SceneRoutes::clearAll() {
    for (Factory& factory : table()) factory = nullptr;
}

bool SceneRoutes::has(SceneRoute route) {
    return static_cast<bool>(table()[indexOf(route)]);
}

bool SceneRoutes::replaceWith(SceneRoute route) {
    // A copy: the factory may register routes itself.
    const Factory factory = table()[indexOf(route)];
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

const char* SceneRoutes::nameOf(SceneRoute route) {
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
    // Reached only by a value outside the enum, since every named route returns above.
    return "unknown";
}

}  // namespace vantile
