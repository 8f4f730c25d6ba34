// The program's wiring of the routes between screens: with every table empty, wireRoutes
// fills each route the screens take (none is left for a screen to fill later), and the list
// of routes names each once, the start screens' four among them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/FirstScene.h"
#include "play/PlayPopups.h"
#include "play/WinPopup.h"
#include "ui/MapRoutes.h"
#include "ui/RewardedVideo.h"
#include "ui/SceneRoutes.h"
#include "ui/ads/UIWindowInterstitialScene.h"

namespace vantile {
namespace {

void clearRoutes() {
    SceneRoutes::clearAll();
    MapRoutes::setGoalsPopup(nullptr);
    RewardedVideo::setHook(RewardedVideo::Purpose::Lives, nullptr);
    RewardedVideo::setHook(RewardedVideo::Purpose::Lottery, nullptr);
    UIWindowInterstitialScene::setGoalsPopupOpener(nullptr);
    PlayPopups::clear();
    WinPopup::setRateAppOpener(nullptr);
}

class RoutesTest : public ::testing::Test {
protected:
    void SetUp() override { clearRoutes(); }
    void TearDown() override { clearRoutes(); }
};

TEST_F(RoutesTest, TheWiringFillsEveryRouteOnce) {
    std::set<std::string> names;
    for (const RouteState& route : routeStates()) {
        EXPECT_TRUE(names.insert(route.name).second) << route.name << " is listed twice";
        EXPECT_FALSE(route.set) << route.name << " is filled before the wiring";
    }
    // The start screens' routes are all among them.
    for (SceneRoute route :
         {SceneRoute::Terms, SceneRoute::DailyGift, SceneRoute::LevelPlay, SceneRoute::Map})
        EXPECT_EQ(names.count(SceneRoutes::nameOf(route)), 1u) << SceneRoutes::nameOf(route);

    wireRoutes();
    for (const RouteState& route : routeStates())
        EXPECT_TRUE(route.set) << route.name << " is not filled by the wiring";
}

}  // namespace
}  // namespace vantile
