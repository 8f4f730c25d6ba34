// The program's routes between screens: a set built empty lists every route once, unfilled
// (the start screens' four among them); the program's own set, built as the program builds
// it, has every route filled (none is left for a screen to fill later), its play part
// leading on to its own screens' part; and wiring an empty set fills every route too.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/FirstScene.h"

namespace vantile {
namespace {

TEST(RoutesTest, TheProgramsRoutesFillEveryRouteListedOnce) {
    const Routes unwired{Routes::Unwired{}};
    std::set<std::string> names;
    for (const RouteState& route : routeStates(unwired)) {
        EXPECT_TRUE(names.insert(route.name).second) << route.name << " is listed twice";
        EXPECT_FALSE(route.set) << route.name << " is filled before the wiring";
    }
    for (SceneRoute route :
         {SceneRoute::Terms, SceneRoute::DailyGift, SceneRoute::LevelPlay, SceneRoute::Map})
        EXPECT_EQ(names.count(ScreenRoutes::nameOf(route)), 1u) << ScreenRoutes::nameOf(route);

    const Routes routes;
    EXPECT_EQ(&routes.play.screens, &routes.screens) << "the play leads on to its own screens";
    for (const RouteState& route : routeStates(routes))
        EXPECT_TRUE(route.set) << route.name << " is not filled by the wiring";

    Routes rewired{Routes::Unwired{}};
    wireRoutes(rewired);
    for (const RouteState& route : routeStates(rewired))
        EXPECT_TRUE(route.set) << route.name << " is not filled by the wiring";
}

}  // namespace
}  // namespace vantile
