// The win popup after a play won through the real scene: the score stored once before it
// shows, the stars of the score coming in one by one, the interstitial count, and its routes
// (next level through the scene between levels, the map after the last level, the rate-app
// popup after the levels that ask for it, once per threshold; the map from the close button).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/ExtraPopups.h"
#include "profile/Scores.h"
#include "tests/play/LevelPopupFixture.h"
#include "ui/StartScene.h"

namespace playtest {
namespace {

using vantile::GameScene;
using vantile::Level;
using vantile::StartScene;
using vantile::UIWindowInterstitialScene;
using vantile::WinPopup;

class WinPopupTest : public LevelPopupTest {};

TEST_F(WinPopupTest, AWonPlayStoresItsScoreOnceUnlocksTheNextLevelAndShowsItsStars) {
    for (int i = 0; i < 4; ++i) ctx()->scores[i] = 10;
    const int countBefore = ctx()->interstitialCount;
    WinPopup* popup = winLevel(4);
    ASSERT_NE(popup, nullptr);
    GameScene* play = scene();
    EXPECT_EQ(popup->getParent(), play);
    EXPECT_EQ(popup->getLevel(), 4);
    EXPECT_EQ(popup->getScore(), play->score());
    EXPECT_GT(popup->getScore(), 0);
    EXPECT_EQ(ctx()->interstitialCount, countBefore + 1);
    EXPECT_EQ(harness_.textOf(popup->getChildByName("win_score")), std::to_string(play->score()));

    // Saved before the popup: a fresh read of the profile has the score and the next level.
    ctx()->reset();
    ctx()->load();
    EXPECT_EQ(ctx()->getScore(4), play->score());
    EXPECT_EQ(ctx()->getLastLevel(), 5);
    EXPECT_EQ(ctx()->getLives(), 5) << "the won play gave its life back";
    EXPECT_EQ(ctx()->interstitialCount, countBefore + 1);

    harness_.advance(1.5);  // every star has come in
    const int stars = vantile::getScoreStars(5, play->score());
    for (int i = 1; i <= 3; ++i) {
        auto* star = popup->getChildByName("win_star_" + std::to_string(i));
        ASSERT_EQ(star != nullptr, i <= stars) << "star " << i;
        if (star != nullptr) {
            EXPECT_EQ(star->getOpacity(), 255) << "star " << i;
        }
    }

    ASSERT_TRUE(tapNamed("win_next"));
    auto* between = runningAs<UIWindowInterstitialScene>();
    ASSERT_NE(between, nullptr);
    EXPECT_EQ(between->getLevel(), 5);
    EXPECT_EQ(levelsOf("win_play_next"), std::vector<int64_t>{5});
    EXPECT_EQ(ctx()->getScore(4), popup->getScore()) << "nothing stored again";
    EXPECT_TRUE(rateAppLevels_.empty());
}

// The stars of a score appear one after the other, 0.6 s apart, each fading in.
struct StarsCase {
    const char* name;
    int score;  // for level 11 (reference 602)
    int stars;
};

class WinPopupStars : public WinPopupTest, public ::testing::WithParamInterface<StarsCase> {};

TEST_P(WinPopupStars, ComeInOneAfterTheOther) {
    GameScene* play = start(10);
    ASSERT_NE(play, nullptr);
    WinPopup* popup = WinPopup::create(play, routes_, 10, GetParam().score);
    ASSERT_NE(popup, nullptr);
    popup->addToScene(play);
    auto opacityOf = [popup](int star) {
        auto* node = popup->getChildByName("win_star_" + std::to_string(star));
        return node != nullptr ? static_cast<int>(node->getOpacity()) : -1;
    };
    harness_.advance(0.55);
    EXPECT_GT(opacityOf(1), 200);
    if (GetParam().stars >= 2) {
        EXPECT_EQ(opacityOf(2), 0);
    }
    harness_.advance(0.6);
    if (GetParam().stars >= 2) {
        EXPECT_GT(opacityOf(2), 200);
    }
    if (GetParam().stars >= 3) {
        EXPECT_EQ(opacityOf(3), 0);
    }
    harness_.advance(1.0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(opacityOf(i), i <= GetParam().stars ? 255 : -1) << i;
    EXPECT_EQ(popup->getChildByName("win_score")->getOpacity(), 255);
}

INSTANTIATE_TEST_SUITE_P(Scores, WinPopupStars,
                         ::testing::Values(StarsCase{"nothing_scored", 0, 1},
                                           StarsCase{"one", 451, 1}, StarsCase{"two", 452, 2},
                                           StarsCase{"three", 572, 3}),
                         [](const auto& param) { return std::string(param.param.name); });

// Where next leads, by level and by the rate prompts seen so far.
enum class Next { Interstitial, Map, RateApp };

struct NextCase {
    const char* name;
    int level;    // index won
    int rated;    // rate prompts seen before
    bool opener;  // a rate-app popup is installed
    Next expected;
    int ratedAfter;
};

class WinPopupNext : public WinPopupTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(WinPopupNext, LeadsOnOrAsksForTheRateAppPopupOncePerThreshold) {
    const NextCase& c = GetParam();
    if (c.level >= static_cast<int>(Level::list.size())) GTEST_SKIP() << "too few levels";
    const bool last = c.expected == Next::Map;
    if (last) Level::list.resize(static_cast<std::size_t>(c.level) + 1);
    if (!c.opener) routes_.rateApp = nullptr;
    ctx()->rated = c.rated;
    GameScene* play = start(c.level);
    ASSERT_NE(play, nullptr);
    WinPopup* popup = WinPopup::create(play, routes_, c.level, 100);
    ASSERT_NE(popup, nullptr);
    const engine::RefPtr<WinPopup> keep = popup;  // to look at it after it went
    popup->addToScene(play);
    harness_.advance(1.0);

    ASSERT_TRUE(tapNamed("win_next"));
    popup->next();  // a second press changes nothing
    harness_.advance(0.5);
    EXPECT_EQ(levelsOf("win_play_next"), std::vector<int64_t>{c.level + 1});
    EXPECT_EQ(ctx()->rated, c.ratedAfter);
    switch (c.expected) {
        case Next::RateApp:
            EXPECT_EQ(rateAppLevels_, std::vector<int>{c.level});
            EXPECT_EQ(rateAppScene_, play);
            EXPECT_EQ(running(), play) << "the play stays under the rate-app popup";
            EXPECT_EQ(popup->getParent(), nullptr);
            break;
        case Next::Interstitial:
            EXPECT_TRUE(rateAppLevels_.empty());
            ASSERT_NE(runningAs<UIWindowInterstitialScene>(), nullptr);
            EXPECT_EQ(runningAs<UIWindowInterstitialScene>()->getLevel(), c.level + 1);
            break;
        case Next::Map:
            EXPECT_TRUE(rateAppLevels_.empty());
            EXPECT_NE(runningAs<StartScene>(), nullptr);
            break;
    }
    // The count is saved.
    ctx()->reset();
    ctx()->load();
    EXPECT_EQ(ctx()->rated, c.ratedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WinPopupNext,
    ::testing::Values(NextCase{"level_4", 3, 0, true, Next::Interstitial, 0},
                      NextCase{"level_9_first", 8, 0, true, Next::RateApp, 1},
                      NextCase{"level_9_again", 8, 1, true, Next::Interstitial, 1},
                      NextCase{"level_10", 9, 0, true, Next::Interstitial, 0},
                      NextCase{"level_17_after_one", 16, 1, true, Next::RateApp, 2},
                      NextCase{"level_17_after_two", 16, 2, true, Next::Interstitial, 2},
                      NextCase{"level_31_after_three", 30, 3, true, Next::Interstitial, 3},
                      NextCase{"level_57_after_none", 56, 0, true, Next::RateApp, 1},
                      NextCase{"level_9_without_popup", 8, 0, false, Next::Interstitial, 0},
                      NextCase{"last_level", 11, 0, true, Next::Map, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// With the real rate-app popup on the route (no recording one), winning level 9 for the first
// time brings it up over the play, and its "no" goes on to the scene before level 10.
TEST_F(WinPopupTest, TheRealRateAppPopupOpensOverThePlay) {
    if (Level::list.size() < 10) GTEST_SKIP() << "too few levels";
    routes_.rateApp = [this](engine::Node* scene, int level) {
        vantile::showRateAppPopup(routes_, scene, level);
    };
    ctx()->rated = 0;
    GameScene* play = start(8);
    ASSERT_NE(play, nullptr);
    WinPopup* popup = WinPopup::create(play, routes_, 8, 100);
    ASSERT_NE(popup, nullptr);
    popup->addToScene(play);
    harness_.advance(1.0);
    ASSERT_TRUE(tapNamed("win_next"));
    harness_.advance(1.0);
    EXPECT_EQ(running(), play);
    EXPECT_NE(play->getChildByName("rate_app_popup"), nullptr);
    EXPECT_EQ(ctx()->rated, 1);
    ASSERT_TRUE(tapNamed("rate_app_no"));
    harness_.advance(0.5);
    ASSERT_NE(runningAs<UIWindowInterstitialScene>(), nullptr);
    EXPECT_EQ(runningAs<UIWindowInterstitialScene>()->getLevel(), 9);
}

TEST_F(WinPopupTest, TheCloseButtonLeadsToTheMapOfTheNextLevel) {
    GameScene* play = start(6);
    ASSERT_NE(play, nullptr);
    WinPopup* popup = WinPopup::create(play, routes_, 6, 80);
    ASSERT_NE(popup, nullptr);
    const engine::RefPtr<WinPopup> keep = popup;
    popup->addToScene(play);
    harness_.advance(1.0);
    ASSERT_TRUE(tapNamed("win_close"));
    popup->back();
    EXPECT_NE(runningAs<StartScene>(), nullptr);
    EXPECT_EQ(levelsOf("win_go_to_map"), std::vector<int64_t>{7});
    EXPECT_TRUE(levelsOf("win_play_next").empty());
}

}  // namespace
}  // namespace playtest
