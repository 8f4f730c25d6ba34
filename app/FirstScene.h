#pragma once

#include <vector>

namespace engine {
class Scene;
}

namespace vantile {

// The scene start-up runs first: the splash, after wireRoutes. Returns it autoreleased, or
// nullptr when it could not be built.
engine::Scene* createFirstScene();

// Fills every route by which one screen reaches another that lives in another folder, all
// here and before the first screen runs (nothing registers a route later): the start
// screens' scenes, the map's goals popup and rewarded videos, the goals popup after the
// scene between levels, the popups of a play and the rate-app popup after a win.
void wireRoutes();

// Every route wireRoutes fills, by name, and whether it is filled now.
struct RouteState {
    const char* name;
    bool set;
};
[[nodiscard]] std::vector<RouteState> routeStates();

}  // namespace vantile
