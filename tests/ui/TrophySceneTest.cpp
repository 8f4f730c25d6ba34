// The trophy room on the real profile: the cup and total score, the strip of collected
// badges, the current challenge with its texts and progress, the four counters, and a claim:
// what it saves at once, how the badge joins the strip (first, replacing a grade, or new),
// the next challenge fading in and the boosters landing on their counters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/render/Sprite.h"
#include "profile/Scores.h"
#include "ui/StartScene.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIWindowTrophyScene.h"

namespace vantile {

namespace {

class TrophySceneTest : public testing::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        testing::setLevels(202);
        ctx()->boostersActivated = true;
        ctx()->boosters = {{"rocket", 3}, {"gun", 3}, {"bomb", 0}, {"dynamite", 9}};
    }
    UIWindowTrophyScene* openRoom() {
        map_ = StartScene::createScene(routes_, -1, -1);
        harness_.runScene(map_);
        UIWindowTrophyScene* room = UIWindowTrophyScene::createScene();
        engine::Director::getInstance()->pushScene(room);
        harness_.step();
        return room;
    }
    std::vector<std::string> counters(UIWindowTrophyScene* room) const {
        std::vector<std::string> out;
        for (int i = 0; i < 4; ++i) out.push_back(harness_.textOf(room->boosterLabel(i)));
        return out;
    }
    static std::string text(const std::string& key) {
        return Context::getInstance()->getLangItem(key).text;
    }
    StartScene* map_ = nullptr;
};

TEST_F(TrophySceneTest, ShowsTheScoreTheStripTheChallengeAndTheCounters) {
    testing::winLevels(29, 100);  // fruit claimed, water at 2 of 5
    ctx()->claimAchievement({2, "bronze", 1});
    UIWindowTrophyScene* room = openRoom();
    EXPECT_EQ(harness_.textOf(harness_.findByName("total_score")), "2900");
    EXPECT_TRUE(room->strip()->isVisible());
    ASSERT_EQ(room->stripBadges().size(), 1u);
    EXPECT_EQ(room->stripBadges()[0]->getPosition(), room->strip()->getPosition());
    EXPECT_EQ(harness_.textOf(room->progressLabel()), "40%");
    EXPECT_EQ(harness_.textOf(room->titleLabel()), text("trophy_challenge_title_1"));
    EXPECT_EQ(harness_.textOf(room->descriptionLabel()), text("trophy_challenge_descr_1"));
    EXPECT_FALSE(room->claimButton()->isVisible()) << "nothing to claim";
    EXPECT_EQ(counters(room), (std::vector<std::string>{"3", "3", "0", "9"}));
    // The texts start at the left edge of their boxes.
    EXPECT_FLOAT_EQ(room->titleLabel()->getAnchorPoint().x, 0.f);
    EXPECT_LT(room->titleLabel()->getPositionX(), 796.f);
}

TEST_F(TrophySceneTest, AClaimSavesTheBadgeAndTheBoostersAtOnceAndAnimatesThem) {
    testing::winLevels(27);
    UIWindowTrophyScene* room = openRoom();
    EXPECT_FALSE(room->strip()->isVisible()) << "no badge collected yet";
    ASSERT_TRUE(room->claimButton()->isVisible());
    EXPECT_EQ(harness_.textOf(room->progressLabel()), "100%");
    engine::Node* claimed = room->currentBadge();

    press(room->claimButton());
    // Saved at once: the badge and one booster of each kind.
    const auto file = saved();
    ASSERT_EQ(file.at("achievements").asValueVector().size(), 1u);
    EXPECT_EQ(file.at("achievements").asValueVector()[0].asValueMap().at("id").asInt(), 2);
    const auto& boosters = file.at("boosters").asValueMap();
    EXPECT_EQ(boosters.at("rocket").asInt(), 4);
    EXPECT_EQ(boosters.at("gun").asInt(), 4);
    EXPECT_EQ(boosters.at("bomb").asInt(), 1);
    EXPECT_EQ(boosters.at("dynamite").asInt(), 10);
    EXPECT_EQ(countOf(events(), "trophy_claim"), 1);
    EXPECT_FALSE(room->claimButton()->isVisible());
    // The counters catch up as the boosters land (0.5 s).
    EXPECT_EQ(counters(room), (std::vector<std::string>{"3", "3", "0", "9"}));
    harness_.advance(0.6);
    EXPECT_EQ(counters(room), (std::vector<std::string>{"4", "4", "1", "10"}));
    EXPECT_TRUE(harness_.findAllByName("flying_booster").empty());

    // The next challenge's texts come in after the fade; the badge lands on the strip.
    harness_.advance(1.0);
    EXPECT_EQ(harness_.textOf(room->progressLabel()), "0%");
    EXPECT_EQ(harness_.textOf(room->titleLabel()), text("trophy_challenge_title_1"));
    harness_.advance(1.0);
    EXPECT_TRUE(room->strip()->isVisible());
    ASSERT_EQ(room->stripBadges().size(), 1u);
    EXPECT_EQ(room->stripBadges()[0], claimed);
    EXPECT_EQ(claimed->getPosition(), room->strip()->getPosition());
    EXPECT_NE(room->currentBadge(), claimed);
    EXPECT_EQ(room->currentBadge()->getOpacity(), 255);
    EXPECT_FALSE(room->claimButton()->isVisible()) << "the next one is not ready";

    // Once claimed, a badge is not claimed again.
    press(room->claimButton());
    EXPECT_EQ(saved().at("achievements").asValueVector().size(), 1u);
}

TEST_F(TrophySceneTest, ANewBadgeMakesRoomAndAHigherGradeTakesItsPlace) {
    // 105 levels: water silver, fruit silver, alien and diamond bronze wait; fruit and
    // water bronze are in the strip.
    testing::winLevels(105);
    ctx()->claimAchievement({2, "bronze", 1});
    ctx()->claimAchievement({1, "bronze", 1});
    UIWindowTrophyScene* room = openRoom();
    ASSERT_EQ(room->stripBadges().size(), 2u);
    const engine::Vec2 centre = room->strip()->getPosition();
    engine::Node* fruit = room->stripBadges()[0];
    engine::Node* water = room->stripBadges()[1];
    const engine::RefPtr<engine::Node> keepWater = water;  // to see it go
    EXPECT_FLOAT_EQ(fruit->getPositionX(), centre.x - 99.5f);

    // Water silver replaces water bronze in place.
    press(room->claimButton());
    harness_.advance(2.1);
    ASSERT_EQ(room->stripBadges().size(), 2u);
    EXPECT_NE(room->stripBadges()[1], water);
    EXPECT_EQ(room->stripBadges()[1]->getPosition(), water->getPosition());
    EXPECT_EQ(water->getParent(), nullptr) << "the old grade faded away";

    // Fruit silver, then alien bronze: a new id moves the others left.
    ASSERT_TRUE(room->claimButton()->isVisible());
    press(room->claimButton());
    harness_.advance(2.1);
    press(room->claimButton());
    harness_.advance(2.1);
    ASSERT_EQ(room->stripBadges().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(room->stripBadges()[static_cast<size_t>(i)]->getPositionX(),
                    centre.x - 2 * 99.5f + static_cast<float>(i) * 199.f, 0.01f)
            << i;
    }
    EXPECT_EQ(saved().at("achievements").asValueVector().size(), 5u);
    EXPECT_EQ(ctx()->boosters["bomb"], 3) << "one bomb per claim";
}

// The last badge of all (alien silver, 999 levels): its claim records the badge, pays no
// boosters and flies none, as there is no challenge after it; the one before still pays.
TEST_F(TrophySceneTest, TheLastBadgePaysNoBoostersAndNothingFlies) {
    testing::setLevels(1000);
    testing::winLevels(999);
    for (std::size_t i = 0; i + 2 < achievements.size(); ++i)
        ctx()->claimAchievement({achievements[i].id, achievements[i].grade, 1});
    UIWindowTrophyScene* room = openRoom();
    ASSERT_TRUE(room->claimButton()->isVisible());
    press(room->claimButton());  // the one before the last: four boosters
    EXPECT_EQ(ctx()->boosters["rocket"], 4);
    EXPECT_EQ(harness_.findAllByName("flying_booster").size(), 4u);
    harness_.advance(2.1);
    ASSERT_TRUE(room->claimButton()->isVisible()) << "the last badge is ready";

    press(room->claimButton());
    harness_.step();
    EXPECT_EQ(saved().at("achievements").asValueVector().size(), achievements.size());
    EXPECT_EQ(ctx()->boosters["rocket"], 4) << "no reward for the last badge";
    EXPECT_EQ(ctx()->boosters["bomb"], 1);
    EXPECT_EQ(harness_.findAllByName("flying_booster").size(), 0u) << "no flight";
    EXPECT_EQ(room->model().current(), std::nullopt);
}

TEST_F(TrophySceneTest, LeavingDuringTheClaimKeepsEverything) {
    testing::winLevels(27);
    UIWindowTrophyScene* room = openRoom();
    press(room->claimButton());
    press(harness_.findByName("button_home"));
    harness_.step();
    EXPECT_EQ(running<StartScene>(), map_);
    EXPECT_EQ(ctx()->boosters["rocket"], 4);
    EXPECT_EQ(saved().at("achievements").asValueVector().size(), 1u);
    EXPECT_EQ(screenViews().back(), "map");
}

}  // namespace

}  // namespace vantile
