#pragma once
// The routes between the program's screens, all in one place. Each layer declares the routes
// its scenes take over the types it may name: ui/ the screens' (ScreenRoutes: the start
// screens' scenes, the map's goals popup and rewarded videos, the goals popup after the
// scene between levels), play/ the play's (PlayRoutes: the popups of a play and the rate-app
// popup after a win). Routes holds one of each; the program builds it once, before the
// first screen, and hands each scene the part it takes, which the scene passes on to the
// scenes and popups it makes. Nothing registers a route later.

#include <string>
#include <vector>

#include "play/PlayRoutes.h"
#include "ui/ScreenRoutes.h"

namespace engine {
class Scene;
}

namespace vantile {

struct Routes {
    // Fills every route (wireRoutes).
    Routes();
    // The scenes keep references into it: it stays where it was built.
    Routes(const Routes&) = delete;
    Routes& operator=(const Routes&) = delete;

    ScreenRoutes screens;
    PlayRoutes play{screens};

    // A set with every route empty, for wireRoutes to fill (the wiring's test).
    struct Unwired {};
    explicit Routes(Unwired /*unused*/) {}
};

// Fills every route of `routes` by which one screen reaches another that lives in another
// folder; the closures keep references into `routes`.
void wireRoutes(Routes& routes);

// Every route of a set, by name, and whether it is filled.
struct RouteState {
    const char* name;
    bool set;
};
[[nodiscard]] std::vector<RouteState> routeStates(const Routes& routes);

// The scene start-up runs first: the splash, taking the routes (which outlive it). Returns
// it autoreleased, or nullptr when it could not be built.
engine::Scene* createFirstScene(const Routes& routes);

// `vantile --level FILE`: reads the file into Level::list before the launch, as every level
// from 1 to its number (level_027.txt is level 27, for its title and reference score; any
// other name is level 1), so that every play, retry and "next level" plays it. False with a
// one-line reason when the file is not a readable plain file or is over a megabyte.
bool loadLevelFile(const std::string& file, std::string& error);

// The first scene of a --level run: the map with the goals popup of the level file open, its
// atlases and sounds loaded as the splash loads them. Autoreleased, or nullptr.
engine::Scene* createLevelFileScene(const Routes& routes);

// The script a headless --level run plays without a --script of its own: the goals popup,
// the play button, the level's first moments, each with a screenshot.
extern const char* const kLevelFileScript;

}  // namespace vantile
