// The level map over the harness with the game's art and texts and the real profile: what
// a new player and a seasoned one see, the taps that open the goals popup or the lives popup,
// the lives count and the time to the next life, the stars of a level just won, the daily
// buttons, the way to every screen and back, an edited profile, and a map of 202 levels that
// only decorates what is near the screen.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/render/Menu.h"
#include "engine/render/ScrollView.h"
#include "engine/render/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "ui/LivesPopup.h"
#include "ui/SettingsPopup.h"
#include "ui/StartScene.h"
#include "ui/UILabel.h"
#include "ui/UIWindowGiftScene.h"
#include "ui/UIWindowLotteryScene.h"
#include "ui/UIWindowTrophyScene.h"

namespace vantile {

namespace {

using engine::MenuItemSprite;
using engine::Node;
using testing::GoalsStandIn;

class StartSceneTest : public testing::ScreensTest {
protected:
    static constexpr double kFrame = 1.0 / 60;
    StartScene* showMap(int focus = -1, int completed = -1) {
        StartScene* map = StartScene::createScene(routes_, focus, completed);
        EXPECT_NE(map, nullptr);
        harness_.runScene(map);
        return map;
    }
    static int childrenNamed(Node* node, const std::string& name) {
        int n = 0;
        for (const auto& child : node->getChildren()) n += child->getName() == name ? 1 : 0;
        return n;
    }
    template <typename T>
    std::vector<T*> popups() const {
        return harness_.findAllByType<T>();
    }
};

TEST_F(StartSceneTest, NewPlayerSeesOneCurrentLevelAndNoDailyButtons) {
    StartScene* map = showMap();
    EXPECT_EQ(map->pages(), 1);
    ASSERT_EQ(map->levelItems().size(), 1u);
    MenuItemSprite* first = map->levelItems()[0];
    EXPECT_EQ(first->getName(), "level_1");
    EXPECT_EQ(childrenNamed(first, "flag"), 0) << "the current level has no flag";
    EXPECT_EQ(childrenNamed(first, "star"), 0);
    EXPECT_EQ(harness_.textOf(first->getChildByName("title")),
              ctx()->getLangItemf(Lang::LevelButtonTitle, 1).text);
    EXPECT_FLOAT_EQ(first->getRotation(), 30.f) << "even levels lean right";
    EXPECT_FLOAT_EQ(first->getChildByName("title")->getRotation(), -30.f) << "titles stay upright";
    EXPECT_EQ(harness_.findByName("UI_map_lottery_button.png"), nullptr);
    EXPECT_EQ(harness_.findByName("UI_map_trophy_button.png"), nullptr);
    EXPECT_NE(harness_.findByName("UI_map_lives_button.png"), nullptr);
    EXPECT_NE(harness_.findByName("UI_map_settings_button.png"), nullptr);
    EXPECT_EQ(screenViews(), std::vector<std::string>{"map"});
}

TEST_F(StartSceneTest, ScrollsToTheFocusLevel) {
    testing::winLevels(9);  // three pages of 18 slots
    StartScene* map = showMap();
    EXPECT_NEAR(map->scrollView()->getScrolledPercentVertical(), (18.f - 9 - 3) * 100 / 18, 0.01f);
    // Centred near the middle of the screen.
    const engine::Rect item = map->levelItems()[9]->getWorldBoundingBox();
    const float centre = item.origin.y + item.size.height / 2;
    EXPECT_GT(centre, 2816.f * 0.25f);
    EXPECT_LT(centre, 2816.f * 0.75f);
    map = showMap(2, -1);
    EXPECT_NEAR(map->scrollView()->getScrolledPercentVertical(), (18.f - 2 - 3) * 100 / 18, 0.01f);
}

TEST_F(StartSceneTest, LevelsShowTheirStarsAndFlagsAndTheCurrentOnePulses) {
    // Level numbers 1 to 5 have the reference 50: 48 gives three stars, 38 two, 10 one.
    const int scores[] = {48, 38, 10, 50, 200, 100, 100, 95};
    for (int i = 0; i < 8; ++i) ctx()->scores[i] = scores[i];
    StartScene* map = showMap();
    ASSERT_EQ(map->levelItems().size(), 9u);
    const int stars[] = {3, 2, 1, 3, 3, 3, 3, 3, 0};
    for (int i = 0; i < 9; ++i) {
        MenuItemSprite* item = map->levelItems()[static_cast<size_t>(i)];
        SCOPED_TRACE(item->getName());
        EXPECT_EQ(childrenNamed(item, "star"), stars[i]);
        EXPECT_EQ(childrenNamed(item, "flag"), i == 8 ? 0 : 1);
        EXPECT_FLOAT_EQ(item->getRotation(), i % 2 == 0 ? 30.f : -30.f);
    }
    // The current level's number pulses: still for 0.5 s, then up to 1.25 and back.
    Node* title = map->levelItems()[8]->getChildByName("title");
    harness_.advance(0.5 - kFrame);  // runScene stepped one frame
    EXPECT_FLOAT_EQ(title->getScale(), 1.0f);
    harness_.advance(0.25);
    EXPECT_NEAR(title->getScale(), 1.25f, 1e-3f);
    harness_.advance(0.25);
    EXPECT_NEAR(title->getScale(), 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(map->levelItems()[7]->getChildByName("title")->getScale(), 1.0f);
}

struct TapCase {
    const char* name;
    int lives;
    bool goals;  // the goals popup (else the lives popup)
};

class LevelTap : public StartSceneTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(LevelTap, OpensTheGoalsPopupOrWithoutLivesTheLivesPopup) {
    testing::winLevels(3);
    ctx()->lives = GetParam().lives;
    ctx()->lastLivesUpdated = kNoon;  // nothing regenerates meanwhile
    StartScene* map = showMap();
    harness_.tapNode(map->levelItems()[2]);
    harness_.step();
    if (GetParam().goals) {
        EXPECT_EQ(goalsOpened_, std::vector<int>{2});
        EXPECT_EQ(popups<GoalsStandIn>().size(), 1u);
        EXPECT_TRUE(popups<LivesPopup>().empty());
    } else {
        EXPECT_TRUE(goalsOpened_.empty());
        EXPECT_EQ(popups<LivesPopup>().size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Lives, LevelTap,
                         ::testing::Values(TapCase{"full", 5, true}, TapCase{"one", 1, true},
                                           TapCase{"none", 0, false},
                                           TapCase{"negative", -4, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(StartSceneTest, ALevelTapWithoutAGoalsPopupStaysOnTheMap) {
    routes_.mapGoalsPopup = nullptr;
    StartScene* map = showMap();
    engine::testing::LogCapture log;
    harness_.tapNode(map->levelItems()[0]);
    EXPECT_EQ(log.count("MAP: no goals popup"), 1);
    EXPECT_EQ(running<StartScene>(), map);
}

TEST_F(StartSceneTest, LivesCountAndTheTimeToTheNextLifeAtTheirBoundaries) {
    ctx()->lives = 3;
    ctx()->lastLivesUpdated = kNoon - 599;  // one second before the next life is due
    StartScene* map = showMap();
    EXPECT_EQ(harness_.textOf(map->livesLabel()), "3");
    EXPECT_EQ(harness_.textOf(map->livesCountdown()), "00m 01s");
    harness_.advance(1.0);  // the period is over, but a life needs strictly more
    EXPECT_EQ(harness_.textOf(map->livesLabel()), "3");
    EXPECT_EQ(harness_.textOf(map->livesCountdown()), "00m 00s");
    harness_.advance(1.0);
    EXPECT_EQ(harness_.textOf(map->livesLabel()), "4");
    EXPECT_EQ(harness_.textOf(map->livesCountdown()), "09m 59s");
    EXPECT_EQ(saved().at("lives").asInt(), 4) << "the regenerated life is saved";
    // The last one: at five the time goes away.
    harness_.advance(600.0);
    EXPECT_EQ(harness_.textOf(map->livesLabel()), "5");
    EXPECT_EQ(harness_.textOf(map->livesCountdown()), "");
}

TEST_F(StartSceneTest, AClockSetBackNeverShowsMoreThanOnePeriod) {
    ctx()->lives = 1;
    ctx()->lastLivesUpdated = kNoon + 5000;  // the timer started "in the future"
    StartScene* map = showMap();
    EXPECT_EQ(harness_.textOf(map->livesCountdown()), "10m 00s");
    EXPECT_EQ(harness_.textOf(map->livesLabel()), "1");
}

TEST_F(StartSceneTest, AWonLevelsStarsAnimateAndTheNextLevelFadesIn) {
    testing::winLevels(5, 48);  // level 5 (index 4) just won with three stars
    StartScene* map = showMap(5, 4);
    MenuItemSprite* won = map->levelItems()[4];
    MenuItemSprite* next = map->levelItems()[5];
    std::vector<Node*> stars;
    for (const auto& child : won->getChildren())
        if (child->getName() == "star") stars.push_back(child.get());
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_EQ(stars[1]->getOpacity(), 0);
    EXPECT_EQ(stars[2]->getOpacity(), 0);
    EXPECT_EQ(next->getOpacity(), 0);
    harness_.advance(0.3 - kFrame);  // runScene stepped one frame
    EXPECT_EQ(stars[0]->getOpacity(), 255);
    EXPECT_EQ(stars[2]->getOpacity(), 0);
    harness_.advance(0.6);
    EXPECT_EQ(stars[1]->getOpacity(), 255);
    EXPECT_EQ(stars[2]->getOpacity(), 255);
    EXPECT_EQ(next->getOpacity(), 51) << "0.2 s into its one-second fade";
    harness_.advance(0.8);
    EXPECT_EQ(next->getOpacity(), 255);
    // The other levels' stars stand still.
    for (const auto& child : map->levelItems()[3]->getChildren()) {
        if (child->getName() != "star") continue;
        EXPECT_EQ(child->getOpacity(), 255);
    }
}

TEST_F(StartSceneTest, DailyButtonsAppearWithBoostersWithTheirHints) {
    testing::winLevels(27);  // the first badge is ready to claim
    ctx()->boostersActivated = true;
    showMap();
    EXPECT_NE(harness_.findByName("UI_map_lottery_button.png"), nullptr);
    EXPECT_NE(harness_.findByName("UI_map_trophy_button.png"), nullptr);
    EXPECT_EQ(harness_.findAllByName("hint").size(), 2u) << "the wheel is due, a badge waits";
    harness_.advance(1.2);
    EXPECT_TRUE(harness_.findAllByName("hint").empty()) << "the hands go after a second";

    // Spun today and nothing to claim: no hands.
    ctx()->dailyLotteryClaimed();
    ctx()->claimAchievement({2, "bronze", 1});
    showMap();
    EXPECT_TRUE(harness_.findAllByName("hint").empty());
}

TEST_F(StartSceneTest, EveryScreenOpensFromTheMapAndComesBack) {
    ctx()->boostersActivated = true;
    StartScene* map = showMap();

    // Lives: a popup over the map, closed by its second button.
    harness_.tapNode(harness_.findByName("UI_map_lives_button.png"));
    ASSERT_EQ(popups<LivesPopup>().size(), 1u);
    harness_.advance(1.0);
    press(popups<LivesPopup>()[0]->getChildByName("button_3"));
    harness_.advance(0.3);
    EXPECT_TRUE(popups<LivesPopup>().empty());
    EXPECT_EQ(running<StartScene>(), map);

    // The wheel and the trophy room are pushed over this map and pop back to it.
    harness_.tapNode(harness_.findByName("UI_map_lottery_button.png"));
    harness_.step();
    ASSERT_NE(running<UIWindowLotteryScene>(), nullptr);
    press(harness_.findByName("button_home"));
    harness_.step();
    EXPECT_EQ(running<StartScene>(), map);
    harness_.tapNode(harness_.findByName("UI_map_trophy_button.png"));
    harness_.step();
    ASSERT_NE(running<UIWindowTrophyScene>(), nullptr);
    press(harness_.findByName("button_home"));
    harness_.step();
    EXPECT_EQ(running<StartScene>(), map);

    // Settings: closing rebuilds the map.
    harness_.tapNode(harness_.findByName("UI_map_settings_button.png"));
    ASSERT_EQ(popups<SettingsPopup>().size(), 1u);
    harness_.advance(1.0);
    press(popups<SettingsPopup>()[0]->getChildByName("button_x"));
    harness_.step();
    ASSERT_NE(running<StartScene>(), nullptr);
    EXPECT_NE(running<StartScene>(), map);

    EXPECT_EQ(screenViews(), (std::vector<std::string>{"map", "map", "lottery", "map", "trophy",
                                                       "map", "settings", "map"}));
}

TEST_F(StartSceneTest, AnEditedProfileStillGivesASaneMap) {
    ctx()->lives = -3;
    ctx()->lastLivesUpdated = kNoon;
    for (int i = 0; i < 500; ++i) ctx()->scores[i] = 100;  // beyond the 12 levels
    ctx()->scores[3] = -70;  // not 0, so it counts as won, but shows no stars
    ctx()->boosters = {{"rocket", -5}, {"gun", -1}};
    ctx()->achievements = {{42, "bronze", 0}, {1, "platinum", 0}};
    ctx()->boostersActivated = true;
    Level::current = 900;
    StartScene* map = showMap(9999, -50);
    EXPECT_EQ(map->model().lastLevel(), 11) << "no level beyond the list";
    EXPECT_EQ(map->levelItems().size(), 12u);
    EXPECT_EQ(childrenNamed(map->levelItems()[3], "star"), 0);
    EXPECT_NE(harness_.findByName("coming_soon"), nullptr);
    EXPECT_EQ(harness_.textOf(map->livesLabel()), "0");
    harness_.advance(2.0);
    // The trophy room of that profile opens too, its counters never below zero.
    harness_.tapNode(harness_.findByName("UI_map_trophy_button.png"));
    harness_.step();
    auto* trophy = running<UIWindowTrophyScene>();
    ASSERT_NE(trophy, nullptr);
    EXPECT_EQ(harness_.textOf(trophy->boosterLabel(0)), "0");
    EXPECT_TRUE(trophy->stripBadges().empty());
}

TEST_F(StartSceneTest, ComingSoonAfterTheLastLevelIsWon) {
    testing::winLevels(12);
    StartScene* map = showMap();
    EXPECT_EQ(map->model().lastLevel(), 11);
    EXPECT_EQ(map->levelItems().size(), 12u);
    Node* soon = harness_.findByName("coming_soon");
    ASSERT_NE(soon, nullptr);
    EXPECT_EQ(harness_.textOf(soon), "COMING SOON...");
    ctx()->scores[11] = 0;
    showMap();
    EXPECT_EQ(harness_.findByName("coming_soon"), nullptr);
}

TEST_F(StartSceneTest, TheMapOfAllLevelsDecoratesOnlyWhatIsNearTheScreen) {
    testing::setLevels(202);
    testing::winLevels(201);
    StartScene* map = showMap();
    EXPECT_EQ(map->pages(), 35);
    EXPECT_EQ(map->levelItems().size(), 202u);
    harness_.step();
    const auto nearStars = harness_.findAllByName("sky_star").size();
    EXPECT_GE(nearStars, 60u) << "the pages on screen twinkle";
    EXPECT_LE(nearStars, 4u * 60u) << "no more than four pages of the 35 do";

    // The current level (index 201, page 33) is on screen.
    const engine::Rect item = map->levelItems()[201]->getWorldBoundingBox();
    EXPECT_GT(item.origin.y + item.size.height, 0.f);
    EXPECT_LT(item.origin.y, 2816.f);

    // At the bottom of the map, the stars near the top are gone and new ones shine.
    map->scrollView()->jumpToBottom();
    harness_.step();
    harness_.step();
    const auto bottomStars = harness_.findAllByName("sky_star").size();
    EXPECT_GE(bottomStars, 60u);
    EXPECT_LE(bottomStars, 4u * 60u);
    // The first level's button is on screen now and takes a tap.
    harness_.tapNode(map->levelItems()[0]);
    EXPECT_EQ(goalsOpened_, std::vector<int>{0});
}

TEST_F(StartSceneTest, EveryVisitSchedulesTheNotifications) {
    std::vector<std::string> shown;
    for (const char* name : {"showFullOfLives", "showReminder1Day", "showReminder3Day"}) {
        const std::string method = name;
        platform::Activity::instance().define(
            method, platform::Activity::kTextIntIntSig,
            platform::Activity::TextIntIntMethod(
                [&shown, method](const std::string&, int, int) { shown.push_back(method); }));
    }
    ctx()->notifOn = true;
    ctx()->lives = 0;
    ctx()->lastLivesUpdated = kNoon;
    showMap();
    EXPECT_EQ(shown, (std::vector<std::string>{"showFullOfLives", "showReminder1Day",
                                               "showReminder3Day"}));
}

}  // namespace

}  // namespace vantile
