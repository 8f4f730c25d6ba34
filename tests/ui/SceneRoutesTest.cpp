// The table of scenes the start screens lead to: a route with its scene replaces the running
// scene; one without stays where it is, with one line.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/testing/LogCapture.h"
#include "ui/SceneRoutes.h"
#include "ui/UIScene.h"

namespace vantile {

namespace {

// Registers scene builders in the static route table and checks what replaceWith does to the
// running scene. Each test starts from an empty table with here_ running, asks for a route and
// then steps the harness, since a replacement is looked for after the next frame. A missing
// builder and one that returns null both give false and leave here_ in place.
class SceneRoutesTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        SceneRoutes::clearAll();
        here_ = createAutoreleased<UIScene>();
        harness_.runScene(here_);
    }
    void TearDown() override {
        // The table outlives the test and a builder may capture the test's locals by reference, so
        // no route may remain.
        SceneRoutes::clearAll();
        UiTest::TearDown();
    }
    UIScene* here_ = nullptr;
};

TEST_F(SceneRoutesTest, ARegisteredRouteReplacesTheRunningScene) {
    int built = 0;
    SceneRoutes::set(SceneRoute::Map, [&built] {
        ++built;
        return createAutoreleased<UIScene>();
    });
    EXPECT_TRUE(SceneRoutes::has(SceneRoute::Map));
    EXPECT_FALSE(SceneRoutes::has(SceneRoute::DailyGift));
    EXPECT_TRUE(SceneRoutes::replaceWith(SceneRoute::Map));
    harness_.step();
    EXPECT_EQ(built, 1);
    // Only the address of here_ is compared, because the replaced scene may already be released.
    EXPECT_NE(harness_.runningScene(), here_);
}

TEST_F(SceneRoutesTest, AMissingOrFailingSceneStaysWithOneLine) {
    engine::testing::LogCapture log;
    EXPECT_FALSE(SceneRoutes::replaceWith(SceneRoute::DailyGift));
    EXPECT_EQ(log.count("ROUTES: no scene for the daily gift yet"), 1);
    SceneRoutes::set(SceneRoute::LevelPlay, [] { return static_cast<engine::Scene*>(nullptr); });
    EXPECT_FALSE(SceneRoutes::replaceWith(SceneRoute::LevelPlay));
    EXPECT_EQ(log.count("ROUTES: the level play scene could not be built"), 1);
    // The total shows that each failure wrote its own line and nothing more.
    EXPECT_EQ(log.lines().size(), 2u);
    // A frame has to pass before the check, or a replacement that was queued by mistake would go
    // unnoticed.
    harness_.step();
    EXPECT_EQ(harness_.runningScene(), here_);
    SceneRoutes::clear(SceneRoute::LevelPlay);
    EXPECT_FALSE(SceneRoutes::has(SceneRoute::LevelPlay));
}

}  // namespace

}  // namespace vantile
