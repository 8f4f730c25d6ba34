#pragma once

namespace vantile {

struct ScreenRoutes;

// Where the splash's play button leads; each branch replaces the running scene:
// 1. the terms are not accepted: the terms screen (SceneRoute::Terms);
// 2. boosters are activated and the daily gift is available: the daily gift;
// 3. a new player (last level 0 or less): straight into level 1;
// 4. otherwise: the level map.
// Every branch goes through the screens' routes, which the program fills at start-up; a
// route without its scene leaves the running scene where it is (logged).
void playFromSplash(const ScreenRoutes& routes);
// The same from its second test: what follows the accepted terms.
void playAfterTerms(const ScreenRoutes& routes);

}  // namespace vantile
