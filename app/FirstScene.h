#pragma once

#include <string>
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

// `vantile --level FILE`: reads the file into Level::list before the launch, as every level
// from 1 to its number (level_027.txt is level 27, for its title and reference score; any
// other name is level 1), so that every play, retry and "next level" plays it. False with a
// one-line reason when the file is not a readable plain file or is over a megabyte.
bool loadLevelFile(const std::string& file, std::string& error);

// The first scene of a --level run: the map with the goals popup of the level file open, its
// atlases and sounds loaded as the splash loads them. Autoreleased, or nullptr.
engine::Scene* createLevelFileScene();

// The script a headless --level run plays without a --script of its own: the goals popup,
// the play button, the level's first moments, each with a screenshot.
extern const char* const kLevelFileScript;

}  // namespace vantile
