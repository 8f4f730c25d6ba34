// The lose popup after a play lost through the real scene: the extra-moves offer (first loss
// only, not during its cool-down), play again or no more lives, the rewarded video for moves
// through the real waiting scene over the advertising stand-in (seven moves for the same play,
// the cool-down counted when the video answers, the offer gone after two failed attempts, no
// reward after the player left the video), and the routes to a new play and to the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "tests/play/LevelPopupFixture.h"
#include "ui/LivesPopup.h"
#include "ui/StartScene.h"
#include "ui/UIButton.h"
#include "ui/ads/RewardVideoScene.h"

namespace playtest {
namespace {

using vantile::GameScene;
using vantile::LivesPopup;
using vantile::LosePopup;
using vantile::RewardVideoScene;
using vantile::StartScene;

constexpr int kLevel = 4;

class LosePopupTest : public LevelPopupTest {
protected:
    // Presses the home button of the rewarded video's waiting scene.
    bool leaveVideo() {
        if (runningAs<RewardVideoScene>() == nullptr) return false;
        return tapNamed("button_home");
    }
};

// --- What the popup offers ---------------------------------------------------------------------

struct OfferCase {
    const char* name;
    int livesAtLoss;     // lives when the play is lost (the play took one at its start)
    bool coolDown;       // fifteen moves videos were watched in the last hour
    bool offer;          // the extra-moves button is there
    const char* second;  // the second button
    const char* view;    // the screen viewed
};

class LosePopupOffer : public LosePopupTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(LosePopupOffer, OffersMovesOnlyWithoutCoolDownAndPlayAgainOnlyWithALife) {
    const OfferCase& c = GetParam();
    makeHard(kLevel);
    GameScene* play = start(kLevel);
    ASSERT_NE(play, nullptr);
    ctx()->lives = c.livesAtLoss;
    ctx()->lastLivesUpdated = engine::now();
    if (c.coolDown) {
        ctx()->adMovesCount = 15;
        ctx()->adMovesAfter = engine::now() + 600;
    }
    playOut(2);
    LosePopup* popup = loseAgain();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), play);
    EXPECT_EQ(popup->getGame(), play);
    EXPECT_EQ(popup->getLevel(), kLevel);
    EXPECT_EQ(harness_.findByName("lose_watch_ad") != nullptr, c.offer);
    EXPECT_EQ(popup->watchAdButton() != nullptr, c.offer);
    EXPECT_NE(harness_.findByName(c.second), nullptr);
    EXPECT_NE(harness_.findByName("lose_close"), nullptr);
    EXPECT_EQ(screenViews().back(), c.view);
    EXPECT_NE(
        harness_.findByText(ctx()->getLangItemf(vantile::Lang::WindowLevelTitle, kLevel + 1).text),
        nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Offers, LosePopupOffer,
    ::testing::Values(
        OfferCase{"lives_left", 4, false, true, "lose_play_again", "lose_play_again"},
        OfferCase{"no_life_left", 0, false, true, "lose_no_lives", "lose_no_more_lives"},
        OfferCase{"cool_down", 3, true, false, "lose_play_again", "lose_play_again"},
        OfferCase{"cool_down_no_life", 0, true, false, "lose_no_lives", "lose_no_more_lives"}),
    [](const auto& param) { return std::string(param.param.name); });

// --- The video for moves -----------------------------------------------------------------------

// The default stand-in ad loads in about a second, stays open five and rewards.
TEST_F(LosePopupTest, AWatchedVideoGivesTheSamePlaySevenMovesOnceAndNoSecondOffer) {
    startAds("{}");
    LosePopup* popup = loseLevel(kLevel);
    ASSERT_NE(popup, nullptr);
    GameScene* play = scene();
    const engine::RefPtr<LosePopup> keep = popup;
    const int lives = ctx()->getLives();
    const int score = play->score();

    ASSERT_TRUE(tapNamed("lose_watch_ad"));
    ASSERT_NE(runningAs<RewardVideoScene>(), nullptr);
    EXPECT_EQ(levelsOf("lose_go_to_ad"), std::vector<int64_t>{kLevel + 1});
    EXPECT_EQ(popup->getVideoAttempts(), 1);
    EXPECT_EQ(ctx()->adMovesCount, 0) << "the cool-down counts when the video answers";
    popup->watchAd();  // a second request while the first is on is ignored
    EXPECT_EQ(popup->getVideoAttempts(), 1);

    ASSERT_TRUE(runUntil([play] { return running() == play; }, 15));
    const double answeredAt = engine::now();
    harness_.advance(1.0);
    EXPECT_EQ(play->state(), State::Idle) << "input is open again";
    EXPECT_EQ(play->movesLeft(), LosePopup::kExtraMoves);
    EXPECT_EQ(play->losses(), 1);
    EXPECT_EQ(play->score(), score);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(harness_.findByType<LosePopup>(), nullptr);
    EXPECT_EQ(screenViews().back(), "game");
    EXPECT_EQ(sentCount("ad_moves_watched"), 1);
    EXPECT_EQ(sentCount("ad_moves_not_watched"), 0);
    EXPECT_EQ(ctx()->getLives(), lives);
    // The cool-down: one video in a window of an hour from the answer, saved.
    ctx()->reset();
    ctx()->load();
    EXPECT_EQ(ctx()->adMovesCount, 1);
    EXPECT_NEAR(ctx()->adMovesAfter, answeredAt + 3600, 1.0);

    // The extra moves play on; a second loss of the same play offers no video.
    harness_.advance(20);
    EXPECT_EQ(play->movesLeft(), LosePopup::kExtraMoves) << "no second reward";
    LosePopup* again = loseAgain();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(play->losses(), 2);
    EXPECT_EQ(again->watchAdButton(), nullptr);
    EXPECT_EQ(harness_.findByName("lose_watch_ad"), nullptr);
    EXPECT_NE(harness_.findByName("lose_play_again"), nullptr);
}

// A video that gives nothing keeps the popup and the lost play; after two the offer goes.
struct FailedCase {
    const char* name;
    const char* ads;  // the stand-in's outcomes
    bool leave;       // the player leaves the waiting scene (home) after a second
};

class LosePopupFailedVideo : public LosePopupTest,
                             public ::testing::WithParamInterface<FailedCase> {};

TEST_P(LosePopupFailedVideo, KeepsThePopupAndHidesTheOfferAfterTheSecondAttempt) {
    startAds(GetParam().ads);
    LosePopup* popup = loseLevel(kLevel);
    ASSERT_NE(popup, nullptr);
    GameScene* play = scene();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(tapNamed("lose_watch_ad"));
        ASSERT_NE(runningAs<RewardVideoScene>(), nullptr);
        harness_.advance(GetParam().leave ? 1.0 : 8.0);
        // Without a reward the waiting scene stays until its home button.
        ASSERT_TRUE(leaveVideo());
        ASSERT_EQ(running(), play);
        harness_.advance(0.5);
        EXPECT_FALSE(popup->isWaitingForVideo());
        EXPECT_EQ(popup->getParent(), play);
        EXPECT_EQ(play->state(), State::Lost);
        EXPECT_EQ(play->movesLeft(), 0);
        EXPECT_EQ(sentCount("ad_moves_not_watched"), attempt);
        EXPECT_EQ(ctx()->adMovesCount, attempt) << "every attempt counts";
        EXPECT_EQ(popup->watchAdButton()->isVisible(), attempt < 2);
    }
    // A hidden offer takes no tap, and a reward the service would report later never comes.
    EXPECT_FALSE(tapNamed("lose_watch_ad") && runningAs<RewardVideoScene>() != nullptr);
    harness_.advance(20);
    EXPECT_EQ(play->movesLeft(), 0);
    EXPECT_EQ(sentCount("ad_moves_watched"), 0);
    EXPECT_EQ(popup->getVideoAttempts(), 2);
    // The play-again button is still there and works.
    ASSERT_TRUE(tapNamed("lose_play_again"));
    EXPECT_NE(runningAs<GameScene>(), play);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, LosePopupFailedVideo,
    ::testing::Values(
        FailedCase{"no_ad_to_show", R"({"moves": {"load": {"result": "error", "errorCode": 7}}})",
                   false},
        FailedCase{"closed_without_reward", R"({"moves": {"reward": false}})", false},
        // Left while loading: the rewarding ad the service goes on with is never delivered.
        FailedCase{"left_while_loading", "{}", true}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Routes
// ---------------------------------------------------------------------------------------

enum class To { NewPlay, Map, MapWithLives };

struct RouteCase {
    const char* name;
    int livesAtLoss;
    const char* button;
    To to;
    const char* event;
    int livesAfter;
};

class LosePopupRoutes : public LosePopupTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(LosePopupRoutes, LeaveThePlayForANewOneOrTheMap) {
    const RouteCase& c = GetParam();
    makeHard(kLevel);
    GameScene* play = start(kLevel);
    ASSERT_NE(play, nullptr);
    ctx()->lives = c.livesAtLoss;
    ctx()->lastLivesUpdated = engine::now();
    playOut(2);
    LosePopup* popup = loseAgain();
    ASSERT_NE(popup, nullptr);
    const engine::RefPtr<LosePopup> keep = popup;  // to press it again after it went
    // Input stays with the popup: a stroke on the board is no move.
    const int moves = play->movesMade();
    strokeCells(vantile::Coords{3, 3}, vantile::Coords{3, 4});
    EXPECT_EQ(play->movesMade(), moves);

    ASSERT_TRUE(tapNamed(c.button));
    popup->back();  // a second choice changes nothing
    harness_.advance(1.0);
    EXPECT_EQ(levelsOf(c.event), std::vector<int64_t>{kLevel + 1});
    EXPECT_EQ(sentCount("lose_go_to_map"), c.to == To::Map ? 1 : 0);
    EXPECT_EQ(ctx()->getLives(), c.livesAfter);
    switch (c.to) {
        case To::NewPlay:
            ASSERT_NE(runningAs<GameScene>(), nullptr);
            EXPECT_NE(runningAs<GameScene>(), play);
            EXPECT_EQ(runningAs<GameScene>()->levelIndex(), kLevel);
            EXPECT_EQ(runningAs<GameScene>()->state(), State::Idle);
            break;
        case To::Map:
            ASSERT_NE(runningAs<StartScene>(), nullptr);
            EXPECT_EQ(harness_.findByType<LivesPopup>(), nullptr);
            break;
        case To::MapWithLives:
            ASSERT_NE(runningAs<StartScene>(), nullptr);
            ASSERT_NE(harness_.findByType<LivesPopup>(), nullptr);
            EXPECT_EQ(harness_.findByType<LivesPopup>()->getParent(), running());
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, LosePopupRoutes,
    ::testing::Values(
        RouteCase{"play_again", 4, "lose_play_again", To::NewPlay, "lose_go_again", 3},
        RouteCase{"close", 4, "lose_close", To::Map, "lose_go_to_map", 4},
        RouteCase{"no_lives", 0, "lose_no_lives", To::MapWithLives, "lose_no_lives", 0},
        RouteCase{"close_without_lives", 0, "lose_close", To::Map, "lose_go_to_map", 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace playtest
