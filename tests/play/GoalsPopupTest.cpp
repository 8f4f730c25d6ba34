// The goals popup on the real map and on the real scene between two levels: the title, the
// best score and its stars, the goal icons across the content area, and its routes (play
// into the level, which takes a life; back to the map, closing over the map or replacing the
// scene between levels).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "play/GoalsPopup.h"
#include "profile/Scores.h"
#include "tests/play/LevelPopupFixture.h"
#include "ui/StartScene.h"

namespace playtest {
namespace {

using vantile::GameScene;
using vantile::GoalsPopup;
using vantile::Level;
using vantile::StartScene;

class GoalsPopupTest : public LevelPopupTest {
protected:
    // The map, with the goals popup of the level opened as a tapped level opens it.
    GoalsPopup* openOnMap(int level) {
        map_ = StartScene::createScene(screens_, -1, -1);
        harness_.runScene(map_);
        if (!screens_.openMapGoalsPopup(map_, level)) return nullptr;
        harness_.advance(1.0);
        return harness_.findByType<GoalsPopup>();
    }
    StartScene* map_ = nullptr;
};

// --- The icons' columns ---------------------------------------------------------------------

struct ColumnsCase {
    const char* name;
    std::size_t goals;
    std::vector<float> expected;  // for a centre of 796 and a width of 800
};

class GoalColumns : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(GoalColumns, SpreadEveryCountCentredAndInsideTheArea) {
    EXPECT_EQ(GoalsPopup::goalColumns(GetParam().goals, 796.0f, 800.0f), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Goals, GoalColumns,
                         ::testing::Values(ColumnsCase{"none", 0, {}}, ColumnsCase{"one", 1, {796}},
                                           ColumnsCase{"two", 2, {696, 896}},
                                           ColumnsCase{"three", 3, {596, 796, 996}},
                                           ColumnsCase{"four", 4, {496, 696, 896, 1096}},
                                           ColumnsCase{"five", 5, {476, 636, 796, 956, 1116}}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- Content on the map ---------------------------------------------------------------------

struct ScoreCase {
    const char* name;
    int level;  // index
    int best;   // stored best score; 0: never won
    int stars;  // shown
};

class GoalsPopupScore : public GoalsPopupTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(GoalsPopupScore, ShowsTheBestScoreAndItsStars) {
    const ScoreCase& c = GetParam();
    if (c.best > 0) ctx()->scores[c.level] = c.best;
    GoalsPopup* popup = openOnMap(c.level);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLevel(), c.level);
    EXPECT_FALSE(popup->isFromInterstitial());
    EXPECT_NE(harness_.findByText(
                  ctx()->getLangItemf(vantile::Lang::WindowLevelTitle, c.level + 1).text, popup),
              nullptr);
    EXPECT_EQ(harness_.textOf(popup->getChildByName("goals_score")), std::to_string(c.best));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(popup->getChildByName("goals_star_" + std::to_string(i)) != nullptr, i <= c.stars)
            << "star " << i;
    if (c.best > 0) {
        EXPECT_EQ(vantile::getScoreStars(c.level + 1, c.best), c.stars);
    }
}

// Level 11 (reference 602): 451 gives one star, 452 two, 572 three.
INSTANTIATE_TEST_SUITE_P(Best, GoalsPopupScore,
                         ::testing::Values(ScoreCase{"never_won", 10, 0, 0},
                                           ScoreCase{"one_star", 10, 451, 1},
                                           ScoreCase{"two_stars", 10, 452, 2},
                                           ScoreCase{"three_stars", 10, 572, 3}),
                         [](const auto& param) { return std::string(param.param.name); });

struct GoalsCase {
    const char* name;
    std::string goals;         // kind count ...
    std::vector<float> steps;  // icon x - centre, in widths of the content area
    float grown = 1.7f;        // the icons' scale once grown, against the content scale
};

class GoalsPopupGoals : public GoalsPopupTest, public ::testing::WithParamInterface<GoalsCase> {};

TEST_P(GoalsPopupGoals, PlacesOneIconAndCountPerGoalAcrossTheContentArea) {
    const GoalsCase& c = GetParam();
    putLevel(2, levelText(5, 20, "1 1 2 1 3 1 4 1", c.goals,
                          std::vector<std::string>(9, "1 1 1 1 1 1 1 1 1")));
    GoalsPopup* popup = openOnMap(2);
    ASSERT_NE(popup, nullptr);
    engine::SpriteFrame* area =
        engine::SpriteFrameCache::getInstance()->findSpriteFrame("content_txt_large.png");
    ASSERT_NE(area, nullptr);
    const engine::Vec2 centre = popup->getFrameOffset("content_txt_large.png");
    const engine::Size size = area->getRectInPixels().size;
    ASSERT_EQ(Level::list[2].goals.size(), c.steps.size());
    std::size_t i = 0;
    for (const auto& [kind, count] : Level::list[2].goals) {
        auto* icon = popup->getChildByName("goals_icon_" + std::to_string(kind));
        auto* label = popup->getChildByName("goals_count_" + std::to_string(kind));
        ASSERT_NE(icon, nullptr) << kind;
        ASSERT_NE(label, nullptr) << kind;
        const float x = centre.x + c.steps[i++] * size.width;
        const float y = centre.y + size.height / 6.0f;
        EXPECT_NEAR(icon->getPosition().x, x, 0.01f) << kind;
        EXPECT_NEAR(icon->getPosition().y, y, 0.01f) << kind;
        EXPECT_NEAR(label->getPosition().x, x, 0.01f) << kind;
        EXPECT_NEAR(label->getPosition().y, y - size.height / 3.0f + 20.0f, 0.01f) << kind;
        EXPECT_EQ(harness_.textOf(label), std::to_string(count));
        EXPECT_EQ(icon->getLocalZOrder(), 20);
    }
    // The icons grow (by 1.7) after 0.3 s, elastically, over 3 s.
    harness_.advance(3.5);
    const auto* first =
        popup->getChildByName("goals_icon_" + std::to_string(Level::list[2].goals.begin()->first));
    EXPECT_NEAR(first->getScale(), c.grown * kScale, 0.01f);
    // No two icons overlap, and every one lies inside the content area.
    std::vector<engine::Rect> boxes;
    for (const auto& [kind, count] : Level::list[2].goals) {
        const engine::Rect box =
            popup->getChildByName("goals_icon_" + std::to_string(kind))->getBoundingBox();
        EXPECT_GE(box.getMinX(), centre.x - size.width / 2) << kind;
        EXPECT_LE(box.getMaxX(), centre.x + size.width / 2) << kind;
        for (const engine::Rect& other : boxes) EXPECT_FALSE(box.intersectsRect(other)) << kind;
        boxes.push_back(box);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Goals, GoalsPopupGoals,
    ::testing::Values(
        GoalsCase{"one_centred", "2 30", {0.0f}},
        GoalsCase{"two_an_eighth_apart", "1 10 3 12", {-0.125f, 0.125f}},
        GoalsCase{"three", "1 10 3 12 4 9", {-0.25f, 0.0f, 0.25f}},
        GoalsCase{"four", "1 5 2 5 3 5 4 5", {-0.375f, -0.125f, 0.125f, 0.375f}},
        GoalsCase{"five", "1 5 2 5 3 5 4 5 5 5", {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f}, 1.7f * 0.8f}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Routes ------------------------------------------------------------------------------------

TEST_F(GoalsPopupTest, PlayStartsTheLevelAndTakesALife) {
    ASSERT_EQ(ctx()->getLives(), 5);
    ASSERT_NE(openOnMap(3), nullptr);
    ASSERT_TRUE(tapNamed("goals_play"));
    GameScene* game = runningAs<GameScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->levelIndex(), 3);
    EXPECT_EQ(ctx()->getLives(), 4);
    EXPECT_EQ(sentCount("goals_go_to_map"), 0);
}

TEST_F(GoalsPopupTest, BackOnTheMapClosesThePopupAndStaysOnTheMap) {
    GoalsPopup* popup = openOnMap(3);
    ASSERT_NE(popup, nullptr);
    const engine::RefPtr<GoalsPopup> keep = popup;
    ASSERT_TRUE(tapNamed("goals_close"));
    harness_.advance(0.5);
    EXPECT_EQ(running(), map_);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(levelsOf("goals_go_to_map"), std::vector<int64_t>{4});
    EXPECT_EQ(screenViews().back(), "map");
    EXPECT_EQ(ctx()->getLives(), 5);
    // A second press of the slid-away popup changes nothing.
    popup->back();
    EXPECT_EQ(levelsOf("goals_go_to_map").size(), 1u);
}

// The scene between two levels opens the goals popup of the next level after three seconds
// (no ad due); its close button leads to a new map, its play button into the level.
struct InterstitialCase {
    const char* name;
    const char* button;
    bool toGame;
};

class GoalsAfterInterstitial : public GoalsPopupTest,
                               public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(GoalsAfterInterstitial, LeadsIntoTheLevelOrToANewMap) {
    harness_.runScene(vantile::UIWindowInterstitialScene::createScene(screens_, 5));
    harness_.advance(2.9);
    EXPECT_EQ(harness_.findByType<GoalsPopup>(), nullptr) << "not before three seconds";
    harness_.advance(1.2);
    GoalsPopup* popup = harness_.findByType<GoalsPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLevel(), 5);
    EXPECT_TRUE(popup->isFromInterstitial());
    ASSERT_TRUE(tapNamed(GetParam().button));
    if (GetParam().toGame) {
        ASSERT_NE(runningAs<GameScene>(), nullptr);
        EXPECT_EQ(runningAs<GameScene>()->levelIndex(), 5);
        EXPECT_EQ(ctx()->getLives(), 4);
        EXPECT_TRUE(levelsOf("goals_go_to_map").empty());
    } else {
        EXPECT_NE(runningAs<StartScene>(), nullptr);
        EXPECT_EQ(ctx()->getLives(), 5);
        EXPECT_EQ(levelsOf("goals_go_to_map"), std::vector<int64_t>{6});
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, GoalsAfterInterstitial,
                         ::testing::Values(InterstitialCase{"play", "goals_play", true},
                                           InterstitialCase{"close", "goals_close", false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace playtest
