// The lives popup and the daily gift on the real profile: the lives in the title, the
// creature, the video for a life with its cool-down counted down at its boundaries, the
// reward and the way back; the gift box's intro, the prize credited and recorded once a day,
// and the way to the map.
#include <gtest/gtest.h>

#include <string>

#include "ScreensFixture.h"
#include "engine/fx/SkeletonAnimation.h"
#include "ui/LivesPopup.h"
#include "ui/Rewards.h"
#include "ui/StartScene.h"
#include "ui/UIButton.h"
#include "ui/UIWindowGiftScene.h"

namespace vantile {

namespace {

class LivesPopupTest : public testing::ScreensTest {
protected:
    LivesPopup* openPopup() {
        map_ = StartScene::createScene(routes_, -1, -1);
        harness_.runScene(map_);
        LivesPopup* popup = LivesPopup::create(map_, routes_);
        EXPECT_NE(popup, nullptr);
        popup->addToScene(map_);
        harness_.advance(1.0);  // down and settled
        return popup;
    }
    static std::string titleOf(UIButton* button) { return button->getTitleText(); }
    StartScene* map_ = nullptr;
};

// A number of lives with the child node and the looping state expected for it; name only labels
// the test.
struct CreatureCase {
    const char* name;
    int lives;
    const char* creature;
    const char* animation;
};

class LivesCreature : public LivesPopupTest, public ::testing::WithParamInterface<CreatureCase> {};

TEST_P(LivesCreature, ShowsTheLivesAndTheCreatureOfTheMood) {
    // The profile is set before the popup is built, since the title and the creature are checked
    // without any later change to it.
    ctx()->lives = GetParam().lives;
    ctx()->lastLivesUpdated = kNoon;
    LivesPopup* popup = openPopup();
    auto* creature =
        dynamic_cast<engine::SkeletonAnimation*>(popup->getChildByName(GetParam().creature));
    ASSERT_NE(creature, nullptr);
    EXPECT_EQ(creature->getCurrentAnimationName(0), GetParam().animation);
    // Negative lives are shown as 0, so the title for -2 is the same as for an empty profile.
    EXPECT_NE(harness_.findByText(
                  ctx()->getLangItemf(Lang::LivesWindowTitle, std::max(GetParam().lives, 0)).text),
              nullptr);
}

// The creature changes between 0 and 1 life; a full set looks the same as a single one, and a
// negative number counts as none.
INSTANTIATE_TEST_SUITE_P(Lives, LivesCreature,
                         ::testing::Values(CreatureCase{"none", 0, "cat", "lose"},
                                           CreatureCase{"one", 1, "gorilla", "idle"},
                                           CreatureCase{"full", 5, "gorilla", "idle"},
                                           CreatureCase{"edited", -2, "cat", "lose"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(LivesPopupTest, AWatchedVideoGivesALifeAndClosesThePopup) {
    ctx()->lives = 0;
    ctx()->lastLivesUpdated = kNoon;
    // Holds the video's answer back until answerVideo, so the state between the tap and the result
    // can be checked.
    holdVideos(RewardedVideo::Purpose::Lives);
    LivesPopup* popup = openPopup();
    // Closing takes the popup out of its parent, which could destroy it; this reference keeps it
    // valid for the getParent check at the end.
    const engine::RefPtr<LivesPopup> keep = popup;  // to see it go
    ASSERT_TRUE(popup->isAdReady());
    EXPECT_EQ(titleOf(popup->watchAdButton()), ctx()->getLangItem(Lang::LivesWatchAd).text);

    const double tappedAt = engine::now();
    press(popup->watchAdButton());
    EXPECT_EQ(videosShown_, 1);
    // The 30 minutes are saved at the tap, before the video is answered, so leaving midway cannot
    // skip them. The tolerance leaves room for the clock moving during the press.
    EXPECT_NEAR(saved().at("adLivesAfter").asDouble(), tappedAt + 1800, 0.05);
    EXPECT_FALSE(popup->isAdReady());
    EXPECT_EQ(titleOf(popup->watchAdButton()), "30m 00s") << "the countdown runs meanwhile";
    press(popup->watchAdButton());
    EXPECT_EQ(videosShown_, 1) << "one video at a time";

    answerVideo(true);
    EXPECT_EQ(ctx()->lives, 1);
    // The life has to be in the saved profile as well as in memory.
    EXPECT_EQ(saved().at("lives").asInt(), 1);
    EXPECT_EQ(countOf(events(), "ad_lives_watched"), 1);
    EXPECT_NE(popup->getChildByName("prize"), nullptr);
    EXPECT_NE(popup->getChildByName("rays"), nullptr);
    harness_.advance(3.3);
    EXPECT_EQ(popup->getParent(), nullptr) << "closed after the life's three beats";
    EXPECT_EQ(screenViews().back(), "map");
}

// An unwatched video costs the wait all the same: the countdown began at the tap and is not taken
// back, and the popup stays open.
TEST_F(LivesPopupTest, AnUnwatchedVideoGivesNothingAndTheCountdownGoesOn) {
    ctx()->lives = 2;
    ctx()->lastLivesUpdated = kNoon;
    holdVideos(RewardedVideo::Purpose::Lives);
    LivesPopup* popup = openPopup();
    press(popup->watchAdButton());
    answerVideo(false);
    EXPECT_EQ(ctx()->lives, 2);
    EXPECT_EQ(countOf(events(), "ad_lives_watched"), 0);
    EXPECT_NE(popup->getParent(), nullptr);
    harness_.advance(1.0);
    EXPECT_EQ(titleOf(popup->watchAdButton()), "29m 59s");
}

TEST_F(LivesPopupTest, TheCoolDownAtItsBoundaries) {
    map_ = StartScene::createScene(routes_, -1, -1);
    harness_.runScene(map_);
    ctx()->adLivesAfter = engine::now() + 61;
    LivesPopup* popup = LivesPopup::create(map_, routes_);
    popup->addToScene(map_);
    EXPECT_EQ(titleOf(popup->watchAdButton()), "01m 01s");
    EXPECT_FALSE(popup->isAdReady());
    harness_.advance(60.0);
    EXPECT_EQ(titleOf(popup->watchAdButton()), "00m 01s");
    EXPECT_FALSE(popup->isAdReady());
    harness_.advance(1.0);
    EXPECT_EQ(titleOf(popup->watchAdButton()), ctx()->getLangItem(Lang::LivesWatchAd).text);
    EXPECT_TRUE(popup->isAdReady());
    // It pulses again.
    const float scale = popup->watchAdButton()->getScale();
    harness_.advance(0.25);
    EXPECT_GT(popup->watchAdButton()->getScale(), scale);
}

TEST_F(LivesPopupTest, TheSecondButtonAndTheCloseButtonGoBackToTheMap) {
    // Each pass opens a new map and popup, so map_ is the map of that pass and the second button
    // does not depend on what the first one left.
    for (const char* name : {"button_3", "button_x"}) {
        SCOPED_TRACE(name);
        LivesPopup* popup = openPopup();
        const engine::RefPtr<LivesPopup> keep = popup;  // to see it go
        press(popup->getChildByName(name));
        harness_.advance(0.3);
        EXPECT_EQ(popup->getParent(), nullptr);
        // The same map object must be running, not a newly created one.
        EXPECT_EQ(running<StartScene>(), map_);
    }
}

// --- The daily gift -------------------------------------------------------------------------

class GiftTest : public testing::ScreensTest {
protected:
    // The gift scene, running (kept: one with no gift due goes on to the map at once).
    engine::RefPtr<UIWindowGiftScene> openGift() {
        engine::RefPtr<UIWindowGiftScene> gift = UIWindowGiftScene::createScene(routes_);
        harness_.runScene(gift);
        return gift;
    }
    void tapAnywhere() { harness_.tap({796, 1200}); }
};

TEST_F(GiftTest, TheBoxOpensOnTheFirstTapAfterItsIntroAndGivesItsLivesOnce) {
    ctx()->lives = 2;
    ctx()->lastLivesUpdated = kNoon;
    const engine::RefPtr<UIWindowGiftScene> gift = openGift();
    EXPECT_EQ(screenViews(), std::vector<std::string>{"gift"});
    tapAnywhere();  // during the intro
    EXPECT_TRUE(gift->prize().empty());
    harness_.advance(0.5);
    EXPECT_FALSE(gift->isBusy());

    const double openedAt = engine::now();
    tapAnywhere();
    ASSERT_FALSE(gift->prize().empty());
    const int lives = Rewards::livesOf(gift->prize());
    EXPECT_EQ(ctx()->lives, 2 + lives);
    const auto file = saved();
    EXPECT_EQ(file.at("lives").asInt(), 2 + lives);
    EXPECT_DOUBLE_EQ(file.at("lastDailyGiftClaimed").asDouble(), openedAt)
        << "recorded with the lives";
    tapAnywhere();
    harness_.advance(0.6);
    tapAnywhere();
    gift->open();
    EXPECT_EQ(ctx()->lives, 2 + lives) << "the box opens once";
    EXPECT_EQ(harness_.findByName("gift_box"), nullptr) << "the box faded away";

    // Its button goes to the map.
    engine::Node* button = harness_.findByName(UIElement::MiddleButton);
    ASSERT_NE(button, nullptr);
    press(button);
    harness_.step();
    EXPECT_NE(running<StartScene>(), nullptr);
}

TEST_F(GiftTest, OneGiftADayWhateverTheClockSays) {
    ctx()->lives = 5;
    const engine::RefPtr<UIWindowGiftScene> first = openGift();
    harness_.advance(0.6);
    tapAnywhere();
    ASSERT_FALSE(first->prize().empty());
    const int lives = ctx()->lives;

    // Later today, yesterday evening (the clock set back across midnight), today again: no
    // gift is shown at all, neither box nor confetti nor button; the scene goes on to the map.
    for (double hours : {2.0, -15.0, 9.0}) {
        SCOPED_TRACE(hours);
        clock().set(kNoon + hours * 3600);
        const auto before = saved();
        const engine::RefPtr<UIWindowGiftScene> again = openGift();
        EXPECT_EQ(harness_.findByName("gift_box"), nullptr);
        harness_.step();
        EXPECT_NE(running<StartScene>(), nullptr) << "straight on to the map";
        EXPECT_TRUE(again->prize().empty());
        EXPECT_EQ(ctx()->lives, lives);
        EXPECT_EQ(saved(), before);
    }
    clock().set(kNoon + 12 * 3600 + 1);  // tomorrow
    const engine::RefPtr<UIWindowGiftScene> tomorrow = openGift();
    harness_.advance(0.6);
    tapAnywhere();
    EXPECT_FALSE(tomorrow->prize().empty());
}

// The clock goes back across midnight while the box is up (the gift of that day was taken):
// the tap gives nothing and shows nothing, and leads on to the map.
TEST_F(GiftTest, ABoxThatStoppedBeingDueLeadsToTheMapWithoutAPrize) {
    clock().set(kNoon + 12 * 3600 - 60);          // 23:59
    ctx()->lastDailyGiftClaimed = kNoon - 86400;  // claimed yesterday: the gift is due
    ctx()->lives = 5;
    ctx()->lastLivesUpdated = engine::now();
    const engine::RefPtr<UIWindowGiftScene> gift = openGift();
    ASSERT_NE(harness_.findByName("gift_box"), nullptr);
    harness_.advance(0.6);
    // Meanwhile claimed just after midnight, and the clock set back to 23:59.
    ctx()->lastDailyGiftClaimed = kNoon + 12 * 3600 + 60;
    tapAnywhere();
    harness_.step();
    EXPECT_TRUE(gift->prize().empty());
    EXPECT_EQ(ctx()->lives, 5);
    EXPECT_DOUBLE_EQ(ctx()->lastDailyGiftClaimed, kNoon + 12 * 3600 + 60) << "no claim";
    EXPECT_EQ(harness_.findByName(UIElement::MiddleButton), nullptr) << "no Collect button";
    EXPECT_NE(running<StartScene>(), nullptr);
}

TEST_F(GiftTest, ThreeLivesOnceInFourOpenings) {
    int three = 0;
    for (int day = 0; day < 200; ++day) {
        clock().set(kNoon + day * 86400.0);
        const engine::RefPtr<UIWindowGiftScene> gift = openGift();
        gift->open();
        three += gift->prize() == "three_lives" ? 1 : 0;
        ASSERT_TRUE(gift->prize() == "live" || gift->prize() == "three_lives") << gift->prize();
    }
    EXPECT_GT(three, 30);
    EXPECT_LT(three, 70);
}

}  // namespace

}  // namespace vantile
