// The screens' routes: a filled route replaces the running scene with the scene of its own
// factory; one left empty, or whose scene cannot be built, stays where it is, with one line.
// The same for the map's goals popup and the rewarded videos.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/testing/LogCapture.h"
#include "ui/Popup.h"
#include "ui/ScreenRoutes.h"
#include "ui/UIScene.h"

namespace vantile {

namespace {

// Runs ScreenRoutes against a live scene: SetUp puts a plain UIScene on the harness, then each
// test fills some slots with lambdas, calls the table, and checks the running scene, the log or
// counters the lambdas captured. GoogleTest makes a new fixture for each test, so routes_ starts
// with no slot filled by another test, which the cases of empty routes depend on.
class ScreenRoutesTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        here_ = createAutoreleased<UIScene>();
        harness_.runScene(here_);
    }
    ScreenRoutes routes_;
    UIScene* here_ = nullptr;
};

TEST_F(ScreenRoutesTest, EachStartRouteBuildsItsOwnScene) {
    for (SceneRoute route :
         {SceneRoute::Terms, SceneRoute::DailyGift, SceneRoute::LevelPlay, SceneRoute::Map}) {
        // A table of its own for each pass, so no factory from the previous route is left in a
        // slot, and built counts this pass alone.
        ScreenRoutes routes;
        int built = 0;
        ScreenRoutes::SceneFactory factory = [&built] {
            ++built;
            return createAutoreleased<UIScene>();
        };
        // Every other route is a factory that must not be called.
        for (SceneRoute other :
             {SceneRoute::Terms, SceneRoute::DailyGift, SceneRoute::LevelPlay, SceneRoute::Map}) {
            // The last branch takes whatever the others did not match. A new route added to the
            // lists without a branch here would land in the map's slot and overwrite it.
            ScreenRoutes::SceneFactory& slot = other == SceneRoute::Terms       ? routes.terms
                                               : other == SceneRoute::DailyGift ? routes.dailyGift
                                               : other == SceneRoute::LevelPlay ? routes.levelPlay
                                                                                : routes.map;
            slot = other == route ? factory : [] {
                ADD_FAILURE() << "another route's scene was built";
                return static_cast<engine::Scene*>(nullptr);
            };
        }
        // Read again in each pass, because after the first one the running scene is the one the
        // previous route built, no longer here_.
        engine::Scene* before = harness_.runningScene();
        EXPECT_TRUE(routes.replaceWith(route)) << ScreenRoutes::nameOf(route);
        harness_.step();
        EXPECT_EQ(built, 1) << ScreenRoutes::nameOf(route);
        EXPECT_NE(harness_.runningScene(), before) << ScreenRoutes::nameOf(route);
    }
}

TEST_F(ScreenRoutesTest, AMissingOrFailingRouteStaysWithOneLine) {
    // Made before the first call, since the total at the end counts the lines of all five
    // refusals.
    engine::testing::LogCapture log;
    EXPECT_FALSE(routes_.replaceWith(SceneRoute::DailyGift));
    EXPECT_EQ(log.count("ROUTES: no scene for the daily gift yet"), 1);
    // A filled slot whose factory returns null is a different case from an empty one: replaceWith
    // returns false for both, but the line says "could not be built".
    routes_.levelPlay = [] { return static_cast<engine::Scene*>(nullptr); };
    EXPECT_FALSE(routes_.replaceWith(SceneRoute::LevelPlay));
    EXPECT_EQ(log.count("ROUTES: the level play scene could not be built"), 1);
    // The argument is a zero-based index and the line shows the player's number, so 4 is logged as
    // level 5.
    EXPECT_FALSE(routes_.openMapGoalsPopup(here_, 4));
    EXPECT_EQ(log.count("MAP: no goals popup yet for level 5"), 1);
    routes_.mapGoalsPopup = [](engine::Node*, int) { return static_cast<Popup*>(nullptr); };
    EXPECT_FALSE(routes_.openMapGoalsPopup(here_, 4));
    EXPECT_EQ(log.count("MAP: the goals popup of level 5 could not be built"), 1);
    int answers = 0;
    // Starts as true so that the false checked below can only have come from the callback; answers
    // shows that it ran exactly once.
    bool watched = true;
    routes_.showVideo(RewardedVideo::Purpose::Lottery, [&](bool w) {
        ++answers;
        watched = w;
    });
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(watched);
    EXPECT_EQ(log.count("ADS: no rewarded video flow for lottery yet"), 1);
    // Two scene routes, two popups and one video give five lines. The counts by text would miss an
    // additional line with other words; this total does not.
    EXPECT_EQ(log.lines().size(), 5u);
    // Gives a wrongly scheduled scene change the chance to happen before the running scene is
    // compared.
    harness_.step();
    EXPECT_EQ(harness_.runningScene(), here_);
}

TEST_F(ScreenRoutesTest, EachVideoGoesToItsOwnFlow) {
    int lives = 0;
    int lottery = 0;
    // The two flows answer differently, and the lives answer is checked at the caller, which shows
    // that showVideo hands its callback through to the flow.
    routes_.livesVideo = [&lives](RewardedVideo::Done done) {
        ++lives;
        done(true);
    };
    routes_.lotteryVideo = [&lottery](RewardedVideo::Done done) {
        ++lottery;
        done(false);
    };
    bool livesWatched = false;
    routes_.showVideo(RewardedVideo::Purpose::Lives, [&](bool w) { livesWatched = w; });
    EXPECT_EQ(lives, 1);
    EXPECT_EQ(lottery, 0);
    EXPECT_TRUE(livesWatched);
    routes_.showVideo(RewardedVideo::Purpose::Lottery, [](bool) {});
    EXPECT_EQ(lottery, 1);
}

}  // namespace

}  // namespace vantile
