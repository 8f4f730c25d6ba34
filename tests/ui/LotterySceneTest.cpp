// The daily wheel on the real profile and the virtual clock: the free spin once per local
// day, the prize the wheel's angle gives credited once and saved at the spin's start, the
// video spin under its cool-down and its countdown, a second touch that does nothing, and the
// way back to the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "ScreensFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "ui/Rewards.h"
#include "ui/StartScene.h"
#include "ui/UIButton.h"
#include "ui/UIWindowLotteryScene.h"

namespace vantile {

namespace {

// What the player owns of each prize kind.
std::map<std::string, int> holdings() {
    Context* c = Context::getInstance();
    return {{"rocket", c->boosters["rocket"]},
            {"gun", c->boosters["gun"]},
            {"bomb", c->boosters["bomb"]},
            {"dynamite", c->boosters["dynamite"]},
            {"lives", c->lives}};
}

class LotterySceneTest : public testing::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ctx()->lastLivesUpdated = kNoon;
        ctx()->boostersActivated = true;
        // The wheel is pushed over a map, as the map's button does.
        map_ = StartScene::createScene(routes_, -1, -1);
        harness_.runScene(map_);
    }
    UIWindowLotteryScene* openWheel() {
        UIWindowLotteryScene* wheel = UIWindowLotteryScene::createScene(routes_);
        engine::Director::getInstance()->pushScene(wheel);
        harness_.step();
        return wheel;
    }
    static std::string titleOf(UIButton* button) { return button->getTitleText(); }
    StartScene* map_ = nullptr;
};

TEST_F(LotterySceneTest, TheFreeSpinCreditsTheAnglesPrizeOnceAndIsGoneForTheDay) {
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        engine::setRandomSeed(100 + round);
        clock().set(kNoon + round * 86400.0);  // a new day each round
        const auto before = holdings();
        UIWindowLotteryScene* wheel = openWheel();
        ASSERT_TRUE(wheel->spinButton()->isVisible());
        ASSERT_FALSE(wheel->watchAdButton()->isVisible());
        const double spunAt = engine::now();
        touchDownOn(wheel->spinButton());

        // Credited and recorded at once, before the wheel has stopped.
        const std::string prize = wheel->prize();
        auto expected = before;
        expected[Rewards::livesOf(prize) > 0 ? "lives" : prize] +=
            std::max(Rewards::livesOf(prize), 1);
        EXPECT_EQ(holdings(), expected) << prize;
        EXPECT_DOUBLE_EQ(saved().at("lastDailyLotteryClaimed").asDouble(), spunAt);
        EXPECT_EQ(countOf(events(), "lottery_claim"), round + 1);

        // A second touch, during the spin or after it, does nothing.
        touchDownOn(wheel->spinButton());
        harness_.advance(5.5);
        touchDownOn(wheel->spinButton());
        EXPECT_EQ(holdings(), expected);

        // The wheel stopped where the prize says.
        const int angle =
            static_cast<int>(std::lround(wheel->wheel()->getRotation())) - Rewards::kSpinMin;
        EXPECT_EQ(angle, wheel->spinAngle() - Rewards::kSpinMin);
        EXPECT_STREQ(Rewards::wheelPrize(angle), prize.c_str());
        engine::Node* shown = harness_.findByName("prize");
        ASSERT_NE(shown, nullptr);
        auto* sprite = dynamic_cast<engine::Sprite*>(shown);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance()->findSpriteFrame("daily_lottery_" +
                                                                           prize + ".png"));
        EXPECT_NE(harness_.findByName(UIElement::BottomButton), nullptr) << "the claim button";
        press(harness_.findByName(UIElement::BottomButton));
        harness_.step();
        EXPECT_EQ(running<StartScene>(), map_) << "back to the same map";

        // The same day, the wheel offers only the video.
        UIWindowLotteryScene* again = openWheel();
        EXPECT_FALSE(again->spinButton()->isVisible());
        EXPECT_TRUE(again->watchAdButton()->isVisible());
        press(harness_.findByName("button_home"));
        harness_.step();
    }
}

TEST_F(LotterySceneTest, LeavingDuringTheSpinKeepsThePrizeAndTheSpinUsed) {
    const auto before = holdings();
    UIWindowLotteryScene* wheel = openWheel();
    touchDownOn(wheel->spinButton());
    harness_.advance(1.0);
    press(harness_.findByName("button_home"));
    harness_.step();
    ASSERT_EQ(running<StartScene>(), map_);
    EXPECT_NE(holdings(), before);
    UIWindowLotteryScene* again = openWheel();
    EXPECT_FALSE(again->spinButton()->isVisible()) << "no second free spin";
}

TEST_F(LotterySceneTest, AWatchedVideoGivesOneMoreSpinUnderItsCoolDown) {
    ctx()->dailyLotteryClaimed();
    holdVideos(RewardedVideo::Purpose::Lottery);
    UIWindowLotteryScene* wheel = openWheel();
    ASSERT_TRUE(wheel->watchAdButton()->isVisible());
    EXPECT_EQ(titleOf(wheel->watchAdButton()), ctx()->getLangItem(Lang::LotteryWatchAd).text);
    EXPECT_TRUE(wheel->isAdReady());

    const double tappedAt = engine::now();
    touchDownOn(wheel->watchAdButton());
    EXPECT_EQ(videosShown_, 1);
    EXPECT_DOUBLE_EQ(saved().at("adLotteryAfter").asDouble(), tappedAt + 1800)
        << "the cool-down starts with the video";
    harness_.advance(30.0);  // the video plays
    answerVideo(true);
    EXPECT_EQ(countOf(events(), "ad_lottery_watched"), 1);
    const auto& sent = platform::Analytics::instance().sent();
    const auto* elapsed = sent.back().find("elapsed");
    ASSERT_NE(elapsed, nullptr);
    EXPECT_NEAR(std::get<double>(*elapsed), 30.0, 0.05);
    EXPECT_TRUE(wheel->spinButton()->isVisible());
    EXPECT_FALSE(wheel->watchAdButton()->isVisible());

    const auto before = holdings();
    touchDownOn(wheel->spinButton());
    EXPECT_NE(holdings(), before) << "the video's spin gives its prize";
    touchDownOn(wheel->watchAdButton());
    EXPECT_EQ(videosShown_, 1) << "one video per visit";
}

TEST_F(LotterySceneTest, AnUnwatchedVideoCountsTheCoolDownDown) {
    const double claimedAt = engine::now();
    ctx()->dailyLotteryClaimed();
    holdVideos(RewardedVideo::Purpose::Lottery);
    UIWindowLotteryScene* wheel = openWheel();
    touchDownOn(wheel->watchAdButton());
    answerVideo(false);
    EXPECT_EQ(countOf(events(), "ad_lottery_not_watched"), 1);
    EXPECT_FALSE(wheel->spinButton()->isVisible());
    EXPECT_FALSE(wheel->isAdReady());
    // Whole seconds left, the part of a second already gone not counted.
    EXPECT_EQ(titleOf(wheel->watchAdButton()), "29m\n59s");
    harness_.advance(1.0);
    EXPECT_EQ(titleOf(wheel->watchAdButton()), "29m\n58s");
    touchDownOn(wheel->watchAdButton());
    EXPECT_EQ(videosShown_, 1) << "no video while the cool-down runs";
    EXPECT_DOUBLE_EQ(ctx()->lastDailyLotteryClaimed, claimedAt) << "nothing credited";
    harness_.advance(1799.0);
    EXPECT_EQ(titleOf(wheel->watchAdButton()), ctx()->getLangItem(Lang::LotteryWatchAd).text);
    EXPECT_TRUE(wheel->isAdReady());
}

// After an unwatched video the button looks disabled while it cannot act, and once its
// cool-down is over it looks ready and a tap starts a video again, on the same visit.
TEST_F(LotterySceneTest, AfterAnUnwatchedVideoTheButtonLooksAsItActs) {
    ctx()->dailyLotteryClaimed();
    holdVideos(RewardedVideo::Purpose::Lottery);
    UIWindowLotteryScene* wheel = openWheel();
    UIButton* button = wheel->watchAdButton();
    auto looksReady = [button] {
        return button->isEnabled() && button->getColor() == engine::Color3B::kWhite &&
               button->getNumberOfRunningActions() > 0;
    };
    EXPECT_TRUE(looksReady());
    touchDownOn(button);
    ASSERT_EQ(videosShown_, 1);
    EXPECT_FALSE(looksReady()) << "a video is on";
    answerVideo(false);
    EXPECT_FALSE(wheel->isAdReady());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_NE(button->getColor(), engine::Color3B::kWhite) << "greyed while it counts down";
    EXPECT_EQ(button->getNumberOfRunningActions(), 0) << "no pulse";
    harness_.advance(1801.0);
    EXPECT_TRUE(wheel->isAdReady());
    EXPECT_TRUE(looksReady());
    touchDownOn(button);
    EXPECT_EQ(videosShown_, 2) << "a button that looks ready acts";
    answerVideo(true);
    EXPECT_TRUE(wheel->spinButton()->isVisible());
}

TEST_F(LotterySceneTest, ACoolDownShowsMinutesAndSecondsOnTwoLines) {
    ctx()->dailyLotteryClaimed();
    ctx()->adLotteryAfter = engine::now() + 125;
    UIWindowLotteryScene* wheel = openWheel();
    EXPECT_EQ(titleOf(wheel->watchAdButton()), "02m\n05s");
    harness_.advance(1.0);
    EXPECT_EQ(titleOf(wheel->watchAdButton()), "02m\n04s");
}

// The countdown is written in the player's language.
TEST_F(LotterySceneTest, TheCoolDownIsWrittenInThePlayersLanguage) {
    const std::pair<const char*, const char*> cases[] = {{"en", "02m\n05s"},
                                                         {"de", "02 Min.\n05 s"},
                                                         {"ru", "02 мин\n05 с"},
                                                         {"pl", "02 min\n05 s"}};
    for (const auto& [language, shown] : cases) {
        SCOPED_TRACE(language);
        ctx()->setLang(language);
        ctx()->dailyLotteryClaimed();
        ctx()->adLotteryAfter = engine::now() + 125;
        UIWindowLotteryScene* wheel = openWheel();
        EXPECT_EQ(titleOf(wheel->watchAdButton()), shown);
        press(harness_.findByName("button_home"));
        harness_.step();
    }
}

TEST_F(LotterySceneTest, WithoutAVideoFlowTheButtonCountsDown) {
    ctx()->dailyLotteryClaimed();
    UIWindowLotteryScene* wheel = openWheel();
    touchDownOn(wheel->watchAdButton());
    // "Not watched" comes back at once: the whole cool-down is left.
    EXPECT_EQ(titleOf(wheel->watchAdButton()), "30m\n00s");
    EXPECT_EQ(countOf(events(), "ad_lottery_not_watched"), 1);
}

TEST_F(LotterySceneTest, TheClockSetBackGivesNoSecondFreeSpin) {
    UIWindowLotteryScene* wheel = openWheel();
    touchDownOn(wheel->spinButton());
    press(harness_.findByName("button_home"));
    harness_.step();
    clock().set(kNoon - 20 * 3600.0);  // yesterday evening
    EXPECT_FALSE(openWheel()->spinButton()->isVisible());
    press(harness_.findByName("button_home"));
    harness_.step();
    clock().set(kNoon + 6 * 3600.0);  // back to today
    EXPECT_FALSE(openWheel()->spinButton()->isVisible());
}

}  // namespace

}  // namespace vantile
