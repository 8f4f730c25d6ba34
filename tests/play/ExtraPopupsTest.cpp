// The quit, too-many-shuffles, boosters and rate-app popups over a real play, on the
// virtual clock: every button's route (by the node name a script taps), the scene it ends
// on, the lives and boosters the profile keeps, the boosters video through the advertising
// stand-in with the outcomes of each case (granted once, never after the player left, the
// cool-down's countdown), and the events with their names and parameters.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "engine/core/Scheduler.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/testing/LogCapture.h"
#include "platform/Activity.h"
#include "platform/Ads.h"
#include "platform/AdsSetting.h"
#include "play/BoostersPopup.h"
#include "play/ExtraPopups.h"
#include "play/QuitPopup.h"
#include "play/RateAppPopup.h"
#include "play/TooManyShufflePopup.h"
#include "ui/StartScene.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/ads/RewardVideoScene.h"
#include "ui/ads/UIWindowInterstitialScene.h"

namespace vantile {

namespace {

using playtest::PlayTest;

constexpr int kLevel = 7;  // level 8: a full board, no tutorial

// Base of the suites below. It puts the real popups behind routes_, drives them by node name on
// the virtual clock, and reads the outcome from the running scene, the profile in Context and the
// events sent. Advertising is optional: without startAds, service_ stays null.
class ExtraPopupsTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // The play's buttons and the tests' direct calls both go through these routes. The
        // rate-app popup has none here; its test calls showRateAppPopup itself.
        routes_.quit = showQuitPopup;
        routes_.tooManyShuffles = showTooManyShufflesPopup;
        routes_.boosters = showBoostersPopup;
    }
    void TearDown() override {
        // The scheduled callback uses service_ through this, so it has to be gone before the
        // service is destroyed. It is found again by the key it was scheduled with.
        if (service_) engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
        PlayTest::TearDown();  // the scenes, and the ad objects they own, go first
        // The global is cleared only if it still points at this service, and before the reset, so
        // that it never dangles.
        if (globalAdService == service_.get()) globalAdService = nullptr;
        service_.reset();
    }

    // The advertising stand-in with the "ads" section of a case, following the engine's
    // clock every frame; the ads it shows are taken as the program's overlay takes them.
    void startAds(const std::string& adsJson) {
        // Starting from the current virtual time makes the delays in the "ads" section count from
        // this call.
        service_ = std::make_unique<platform::AdService>(platform::AdsSetting::fromJson(adsJson),
                                                         engine::now());
        globalAdService = service_.get();
        engine::Director::getInstance()->getScheduler()->scheduleUpdate(
            [this](float) {
                // The service moves only when a frame runs, so its outcomes depend on how far a
                // test advances the harness. More than one ad may be waiting after a step, hence
                // the loop until none is left.
                service_->advanceTo(engine::now());
                while (auto shown = service_->takePresentation()) shown_.push_back(shown);
            },
            this, 0, false);
    }

    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    template <typename T>
    static T* runningAs() {
        // Null for a scene of another type too, so one comparison with nullptr checks which scene
        // is up.
        return dynamic_cast<T*>(running());
    }
    // A tap on the topmost node of that name, as a script's tap-node does, and one frame.
    void tapNamed(const std::string& name) {
        // A failed ASSERT here leaves only this helper; the calling test goes on with its next
        // line.
        engine::Node* node = harness_.findByName(name);
        ASSERT_NE(node, nullptr) << name;
        ASSERT_TRUE(harness_.tapNode(node));
        harness_.step();
    }
    template <typename T>
    T* popup(const char* name) const {
        // Looks among the direct children of the play scene, and gives null both when the name is
        // missing and when the node has another type.
        return dynamic_cast<T*>(scene()->getChildByName(name));
    }

    // The screen names of the "screen_view" events so far, oldest first.
    static std::vector<std::string> screenViews() {
        // Covers what was sent since the last clearSent. Tests that compare the whole list clear
        // it just before the tap they examine.
        std::vector<std::string> names;
        for (const auto& e : platform::Analytics::instance().sent())
            if (e.name == "screen_view")
                if (const auto* value = e.find("screen_name"))
                    names.push_back(std::get<std::string>(*value));
        return names;
    }
    static std::optional<platform::Analytics::Event> lastEvent(const std::string& name) {
        // The loop runs to the end without stopping at a match, so the newest event wins. The
        // result is a copy and stays usable after clearSent.
        std::optional<platform::Analytics::Event> found;
        for (const auto& e : platform::Analytics::instance().sent())
            if (e.name == name) found = e;
        return found;
    }
    static std::optional<int64_t> levelParam(const std::string& name) {
        // A missing event and a missing parameter both give nullopt, so comparing the result with
        // a number fails in either case.
        auto e = lastEvent(name);
        if (!e) return std::nullopt;
        const auto* value = e->find("level");
        if (value == nullptr) return std::nullopt;
        return std::get<int64_t>(*value);
    }

    static Context* ctx() { return Context::getInstance(); }

    std::unique_ptr<platform::AdService> service_;
    // Shared ownership keeps an ad taken from the service alive for at least as long as the
    // fixture holds it.
    std::vector<std::shared_ptr<platform::AdPresentation>> shown_;
};

// --- The quit popup --------------------------------------------------------------------------

TEST_F(ExtraPopupsTest, TheHomeButtonShowsTheQuitPopupOnceWithTheLifeItCosts) {
    ASSERT_EQ(ctx()->getLives(), 5);
    start(kLevel);
    ASSERT_TRUE(settle());
    tapNamed("button_home");
    auto* quit = popup<QuitPopup>(QuitPopup::kName);
    ASSERT_NE(quit, nullptr);
    // The popup keeps the index counted from 0, while its title shows the number counted from 1:
    // index 7 reads as level 8.
    EXPECT_EQ(quit->level(), kLevel);
    EXPECT_EQ(quit->getParent(), scene());
    EXPECT_NE(harness_.findByText(ctx()->getLangItemf(Lang::WindowLevelTitle, kLevel + 1).text),
              nullptr);
    EXPECT_EQ(harness_.textOf(quit->getChildByName("life_lost")), "-1");
    auto* mascot = dynamic_cast<engine::SkeletonAnimation*>(quit->getChildByName("mascot"));
    ASSERT_NE(mascot, nullptr);
    EXPECT_EQ(mascot->getCurrentAnimationName(0), "bored");
    EXPECT_EQ(harness_.textOf(quit->toMapButton()->getTitleLabel()),
              ctx()->getLangItem(Lang::QuitGoToMap).text);

    // The escape key is the home button too; it does not stack a second popup.
    scene()->onKey(PlayKey::Home);
    scene()->homeButtonCallback();
    // Three requests have been made by now, the tap, the key and the direct call, and one popup is
    // the result.
    EXPECT_EQ(harness_.findAllByName(QuitPopup::kName).size(), 1u);
}

struct QuitCase {
    const char* name;
    const char* button;
    const char* event;
    // True if the button ends on the map, false if the same play has to continue.
    bool toMap;
};

class QuitRoutes : public ExtraPopupsTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitRoutes, EndOnTheirSceneAndNeverGiveTheLifeBack) {
    const QuitCase& c = GetParam();
    start(kLevel);
    ASSERT_TRUE(settle());
    // The reference keeps the play alive after another scene replaces it, so the pointer
    // comparison below cannot be fooled by a reused address.
    const engine::RefPtr<GameScene> play = scene();
    tapNamed("button_home");
    harness_.advance(1.0);  // down and settled
    // Drops the views sent by the start and by the popup, so that closing has to produce exactly
    // one "game" view.
    platform::Analytics::instance().clearSent();
    tapNamed(c.button);
    harness_.advance(0.5);

    EXPECT_EQ(levelParam(c.event), kLevel + 1);
    // The count was 5 before the play and 4 during it; neither button changes that.
    EXPECT_EQ(ctx()->getLives(), 4) << "the life the play took stays spent";
    EXPECT_EQ(sentCount("report_game"), 0) << "leaving reports no result";
    if (c.toMap) {
        EXPECT_NE(runningAs<StartScene>(), nullptr);
    } else {
        EXPECT_EQ(running(), play.get());
        EXPECT_EQ(play->getChildByName(QuitPopup::kName), nullptr);
        EXPECT_EQ(screenViews(), std::vector<std::string>{"game"});
        // The play goes on: a move is taken.
        const Candidate move = bestMove();
        EXPECT_TRUE(playSwap(move.first, move.second));
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, QuitRoutes,
                         ::testing::Values(QuitCase{"to_map", "quit_to_map", "quit_confirmed",
                                                    true},
                                           QuitCase{"close", "quit_close", "quit_dont", false}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- The too-many-shuffles popup ---------------------------------------------------------------

struct ShuffleCase {
    const char* name;
    int livesBefore;      // before the play starts (it takes one)
    const char* button;   // tapped
    // The popup has one slot for its second button: play again while lives are left, no more lives
    // otherwise. This names the one that must be absent.
    const char* missing;  // the second button not offered
    enum { Same, NewPlay, Map } ends;
    // The start takes one life and a new play takes another. From 3, keep trying ends with 2 and
    // play again with 1.
    int livesAfter;
};

class ShuffleRoutes : public ExtraPopupsTest, public ::testing::WithParamInterface<ShuffleCase> {};

TEST_P(ShuffleRoutes, OfferTheSecondButtonByTheLivesLeft) {
    const ShuffleCase& c = GetParam();
    // Set before start, which takes its life from this count: a case with 1 plays on with 0 left.
    ctx()->lives = c.livesBefore;
    ctx()->lastLivesUpdated = engine::now();
    start(kLevel);
    ASSERT_TRUE(settle());
    const engine::RefPtr<GameScene> play = scene();
    routes_.showTooManyShuffles(*play);  // what the seventh reshuffle in a row does
    harness_.advance(1.0);
    auto* shuffles = popup<TooManyShufflePopup>(TooManyShufflePopup::kName);
    ASSERT_NE(shuffles, nullptr);
    // The views of the start are still in the list here, so only the newest one is compared.
    EXPECT_EQ(screenViews().back(), "too_many_shuffle");
    auto* mascot = dynamic_cast<engine::SkeletonAnimation*>(shuffles->getChildByName("mascot"));
    ASSERT_NE(mascot, nullptr);
    EXPECT_EQ(mascot->getCurrentAnimationName(0), "lose");
    EXPECT_EQ(harness_.findByName(c.missing), nullptr);
    // Another run of reshuffles while it is up does not stack a second one.
    routes_.showTooManyShuffles(*play);
    EXPECT_EQ(harness_.findAllByName(TooManyShufflePopup::kName).size(), 1u);

    platform::Analytics::instance().clearSent();
    tapNamed(c.button);
    harness_.advance(0.5);
    switch (c.ends) {
        case ShuffleCase::Same:
            EXPECT_EQ(running(), play.get());
            EXPECT_EQ(play->getChildByName(TooManyShufflePopup::kName), nullptr);
            EXPECT_EQ(screenViews(), std::vector<std::string>{"game"});
            break;
        case ShuffleCase::NewPlay: {
            auto* again = runningAs<GameScene>();
            ASSERT_NE(again, nullptr);
            // A real second play, not the old one reset: play still holds the first scene, so the
            // addresses can be told apart.
            EXPECT_NE(again, play.get());
            EXPECT_EQ(again->levelIndex(), kLevel);
            break;
        }
        case ShuffleCase::Map:
            EXPECT_NE(runningAs<StartScene>(), nullptr);
            break;
    }
    EXPECT_EQ(ctx()->lives, c.livesAfter);
}

// The boundary lies between 2 and 1 lives beforehand. With 2, one is left during the play and play
// again is offered, ending at 0; with 1, none is left and the other button takes its place. Keep
// trying works on both sides of it.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ShuffleRoutes,
    ::testing::Values(ShuffleCase{"keep_trying", 3, "shuffle_keep_trying", "shuffle_no_more_lives",
                                  ShuffleCase::Same, 2},
                      ShuffleCase{"close", 3, "shuffle_close", "shuffle_no_more_lives",
                                  ShuffleCase::Same, 2},
                      ShuffleCase{"play_again", 3, "shuffle_play_again", "shuffle_no_more_lives",
                                  ShuffleCase::NewPlay, 1},
                      ShuffleCase{"last_life_play_again", 2, "shuffle_play_again",
                                  "shuffle_no_more_lives", ShuffleCase::NewPlay, 0},
                      ShuffleCase{"no_more_lives", 1, "shuffle_no_more_lives", "shuffle_play_again",
                                  ShuffleCase::Map, 0},
                      ShuffleCase{"no_lives_keep_trying", 1, "shuffle_keep_trying",
                                  "shuffle_play_again", ShuffleCase::Same, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// A board whose cells have no neighbours never has a valid swap: it reshuffles for ever.
TEST_F(ExtraPopupsTest, TheSeventhReshuffleShowsThePopupOnceWhileTheBoardGoesOnShuffling) {
    // Pieces and gaps alternate like the squares of a chessboard, in rows and columns alike, so no
    // swap can pair two pieces.
    putLevel(0,
             playtest::levelText(9, 20, "1 1 2 1 3 1 4 1 5 1", "1 10",
                                 {"1 . 2 . 3 . 4 . 5", ". 2 . 3 . 4 . 5 .", "3 . 4 . 5 . 1 . 2",
                                  ". 4 . 5 . 1 . 2 .", "5 . 1 . 2 . 3 . 4", ". 1 . 2 . 3 . 4 .",
                                  "2 . 3 . 4 . 5 . 1", ". 3 . 4 . 5 . 1 .", "4 . 5 . 1 . 2 . 3"}));
    // No settle() follows, because this board does not come to rest.
    start(0);
    // Frames until the popup is up, counting the reshuffles seen.
    auto untilPopup = [this](double limit) {
        // Stops at the first frame that has the popup. The limit is virtual seconds at 60 frames
        // each, so 20.0 allows about 1200 steps before the search fails.
        for (double t = 0; t < limit; t += 1.0 / 60) {
            harness_.step();
            if (scene()->getChildByName(TooManyShufflePopup::kName) != nullptr) return true;
        }
        return false;
    };
    ASSERT_TRUE(untilPopup(20.0));
    EXPECT_EQ(screenViews().back(), "too_many_shuffle");
    // Under it the board keeps reshuffling; a second run does not stack a second popup.
    int changes = 0;
    // A difference in either direction counts as a change, so the tally stays right if the counter
    // starts again from zero.
    int last = scene()->shuffles();
    for (int frame = 0; frame < 60 * 20; ++frame) {
        harness_.step();
        if (scene()->shuffles() != last) ++changes;
        last = scene()->shuffles();
    }
    // Eight changes are more than a full run of seven, so the popup has been due a second time
    // while the first was still up.
    EXPECT_GE(changes, 8);
    EXPECT_EQ(harness_.findAllByName(TooManyShufflePopup::kName).size(), 1u);
    harness_.advance(1.0);
    tapNamed("shuffle_keep_trying");
    harness_.advance(0.5);
    EXPECT_EQ(scene()->getChildByName(TooManyShufflePopup::kName), nullptr);
    // The next run of seven brings it again.
    EXPECT_TRUE(untilPopup(20.0));
}

// --- The boosters popup ----------------------------------------------------------------------

class BoostersPopupTest : public ExtraPopupsTest {
protected:
    // A play with boosters unlocked (three of each) and the plus buttons out.
    void startPlay() {
        // Unlocked before the start, so that the play comes up with its plus buttons.
        ctx()->activateBoosters(true);
        start(kLevel);
        ASSERT_TRUE(settle());
        // openSlot taps these buttons without checking them for null, so their presence is
        // established here.
        ASSERT_NE(scene()->plusButton(0), nullptr);
    }
    BoostersPopup* openSlot(int slot) {
        // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT.
        // The caller checks the returned popup for null.
        EXPECT_TRUE(harness_.tapNode(scene()->plusButton(slot)));
        // Gives the popup time to come down. The second also passes for a running cool-down, which
        // the countdown tests have to allow for.
        harness_.advance(1.0);
        return popup<BoostersPopup>(BoostersPopup::kName);
    }
    std::string buttonText(const BoostersPopup* p) const {
        return harness_.textOf(p->watchAdButton()->getTitleLabel());
    }
    static std::optional<double> elapsedOf(const std::string& name) {
        auto e = lastEvent(name);
        if (!e) return std::nullopt;
        const auto* value = e->find("elapsed");
        if (value == nullptr) return std::nullopt;
        return std::get<double>(*value);
    }
};

TEST_F(BoostersPopupTest, EachPlusButtonOpensThePopupOfItsBooster) {
    startPlay();
    const struct {
        int slot;
        const char* name;
        const std::string* title;
    } cases[] = {{0, "rocket", &Lang::BoostersRocketWindowTitle},
                 {1, "gun", &Lang::BoostersGunWindowTitle},
                 {2, "bomb", &Lang::BoostersBombWindowTitle},
                 {3, "dynamite", &Lang::BoostersDynamiteWindowTitle}};
    // All four run on one play, so each popup must be closed again before the next slot can open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoostersPopup* p = openSlot(c.slot);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->booster(), c.name);
        EXPECT_EQ(screenViews().back(), std::string("booster_") + c.name);
        // The search is limited to the popup, so the same words elsewhere on the play do not
        // count.
        EXPECT_NE(harness_.findByText(ctx()->getLangItem(*c.title).text, p), nullptr);
        EXPECT_EQ(buttonText(p), ctx()->getLangItem(Lang::BoostersWatchAd).text);
        EXPECT_TRUE(p->isVideoReady());
        // A second tap on a plus button while it is up does not stack another.
        routes_.showBoosters(*scene(), c.slot, [] {});
        EXPECT_EQ(harness_.findAllByName(BoostersPopup::kName).size(), 1u);
        // Closing detaches the popup from the scene; this reference keeps it alive for the look at
        // its parent afterwards.
        const engine::RefPtr<BoostersPopup> keep = p;
        tapNamed("boosters_close");
        harness_.advance(0.3);
        EXPECT_EQ(p->getParent(), nullptr);
        EXPECT_EQ(screenViews().back(), "game");
    }
    // An unknown slot gets the general title.
    routes_.showBoosters(*scene(), 9, [] {});
    // Slot 9 has no plus button to tap, which is why the route is called directly.
    BoostersPopup* other = popup<BoostersPopup>(BoostersPopup::kName);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(harness_.findByText(ctx()->getLangItem(Lang::BoostersWindowTitle).text, other),
              nullptr);
}

struct VideoCase {
    const char* name;
    const char* ads;  // the stand-in's "ads" section
    double homeAt;    // seconds after the tap to press the waiting scene's home; < 0: never
    bool granted;
    const char* event;  // "ad_boosters_gun_" + this
    // Counted from the tap on the watch button to the reward, or to the home press if no reward
    // came. The check allows 0.15 s either way.
    double elapsed;     // of the event, about
};

class BoostersVideo : public BoostersPopupTest, public ::testing::WithParamInterface<VideoCase> {};

// Runs one video from the plus button to its end and compares profile, counter label, plus button,
// event and popup with a single expectation: either all of them show the grant or none does.
TEST_P(BoostersVideo, GrantsTheBoosterOnceAndOnlyForARewardBeforeThePlayerLeft) {
    const VideoCase& c = GetParam();
    startAds(c.ads);
    startPlay();
    const int before = ctx()->getBooster("gun");
    BoostersPopup* p = openSlot(1);
    ASSERT_NE(p, nullptr);
    const engine::RefPtr<BoostersPopup> keep = p;
    const double tappedAt = engine::now();
    tapNamed("boosters_watch_ad");
    EXPECT_NE(runningAs<RewardVideoScene>(), nullptr);
    EXPECT_EQ(ctx()->adBoostersCount, 1) << "the video is counted when it starts";
    EXPECT_TRUE(p->isWaitingForVideo());
    // Called directly, because the play and its popup are not the running scene while the video is
    // up.
    p->watchAd();  // a second press meanwhile starts nothing
    EXPECT_EQ(ctx()->adBoostersCount, 1);

    if (c.homeAt >= 0) {
        // The tap has already used up a frame, so only the rest of the time is waited. With homeAt
        // 8.0, home is pressed 8 s after the tap, not 8 s after this line.
        harness_.advance(c.homeAt - (engine::now() - tappedAt));
        tapNamed("button_home");
    }
    // With a load delay of 8 s and home at 2 s, an ad that still went on would finish at about 13
    // s; this wait runs to 22 s and would expose a late grant.
    harness_.advance(20.0);  // long past any reward the service reports late
    EXPECT_EQ(running(), scene());
    EXPECT_EQ(ctx()->getBooster("gun"), before + (c.granted ? 1 : 0));
    EXPECT_EQ(harness_.textOf(scene()->boosterCount(1)),
              std::to_string(before + (c.granted ? 1 : 0)));
    // The plus button has to be gone exactly when the booster was granted.
    EXPECT_EQ(scene()->plusButton(1) == nullptr, c.granted);
    const std::string event = std::string("ad_boosters_gun_") + c.event;
    // The sum of 1 and the presence of the expected event below together rule out that the
    // opposite one was sent.
    EXPECT_EQ(sentCount("ad_boosters_gun_watched") + sentCount("ad_boosters_gun_not_watched"), 1);
    ASSERT_TRUE(elapsedOf(event).has_value()) << event;
    EXPECT_NEAR(*elapsedOf(event), c.elapsed, 0.15);
    if (c.granted) {
        EXPECT_EQ(p->getParent(), nullptr) << "closed after the booster's three beats";
        EXPECT_EQ(screenViews().back(), "game");
    } else {
        EXPECT_EQ(p->getParent(), scene()) << "the popup stays";
        // After a failed video the popup takes input again, so the player can retry or close it.
        EXPECT_TRUE(p->isInteractive());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, BoostersVideo,
    ::testing::Values(
        // Initialized in 0.1 s, loaded in 1 s, shown in 0.2 s, open 5 s, rewarding.
        VideoCase{"rewarded", "{}", -1, true, "watched", 6.4},
        // The waiting scene stays on "no reward" until its home button.
        VideoCase{"closed_without_reward", R"({"boosters": {"reward": false}})", 8.0, false,
                  "not_watched", 8.0},
        VideoCase{"no_fill_then_home",
                  R"({"boosters": {"load": {"result": "error", "errorCode": 7}}})", 3.0, false,
                  "not_watched", 3.0},
        VideoCase{"home_while_loading", R"({"boosters": {"load": {"delay": 8}}})", 2.0, false,
                  "not_watched", 2.0},
        VideoCase{"home_while_never_loading", R"({"boosters": {"load": {"result": "never"}}})", 4.0,
                  false, "not_watched", 4.0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(BoostersPopupTest, TheRewardIsShownAndTheButtonsWaitUntilThePopupCloses) {
    startAds("{}");
    startPlay();
    BoostersPopup* p = openSlot(2);
    ASSERT_NE(p, nullptr);
    const engine::RefPtr<BoostersPopup> keep = p;
    tapNamed("boosters_watch_ad");
    // Just past the 6.4 s a rewarding video takes with the default setting, so the reward is still
    // being shown.
    harness_.advance(6.5);  // rewarded, back on the play
    ASSERT_EQ(running(), scene());
    EXPECT_NE(p->getChildByName("rays"), nullptr);
    EXPECT_NE(p->getChildByName("prize"), nullptr);
    EXPECT_FALSE(p->isInteractive());
    // Both calls have to be ignored while the reward is on show: the parent below proves it for
    // the first, the count of 1 for the second.
    p->back();
    p->watchAd();
    harness_.advance(1.0);
    EXPECT_EQ(p->getParent(), scene()) << "the close button waits for the beats";
    EXPECT_EQ(ctx()->adBoostersCount, 1);
    harness_.advance(2.5);
    EXPECT_EQ(p->getParent(), nullptr);
    // Three from the start and one from the video; the ignored second press added nothing.
    EXPECT_EQ(ctx()->getBooster("bomb"), 4);
}

TEST_F(BoostersPopupTest, AVideoThatPaysAfterThePlayWasLeftGrantsNothing) {
    // An ad that stays open for 10 s is still running after the 3 s below, so the reward comes
    // after the popup has gone.
    startAds(R"({"boosters": {"open": 10}})");
    startPlay();
    BoostersPopup* p = openSlot(3);
    ASSERT_NE(p, nullptr);
    const engine::RefPtr<BoostersPopup> keep = p;
    tapNamed("boosters_watch_ad");
    harness_.advance(3.0);  // the ad is open
    // The play under the video goes away, and the popup with it.
    p->removeFromParent();
    engine::testing::LogCapture log;
    // Brings the time since the tap to 15 s, past the roughly 11 s that loading, showing and the
    // open ad need.
    harness_.advance(12.0);
    EXPECT_EQ(ctx()->getBooster("dynamite"), 3);
    EXPECT_EQ(log.count("PLAY: the dynamite video paid after the play was left"), 1);
    EXPECT_EQ(p->getChildByName("prize"), nullptr);
}

TEST_F(BoostersPopupTest, DuringTheCoolDownTheButtonCountsDownOnceASecond) {
    startAds("{}");
    startPlay();
    // The window of five videos was used up; 125 s are left of it.
    ctx()->adBoostersCount = Context::kAdBoostersPerWindow;
    // The extra half second keeps the checks away from a whole second, where a single frame could
    // change the text.
    ctx()->adBoostersAfter = engine::now() + 125.5;
    BoostersPopup* p = openSlot(0);  // opened one second ago
    ASSERT_NE(p, nullptr);
    // About 124.5 s are left once the popup is open. The fraction is dropped: 124 s is 2 minutes
    // and 4 seconds.
    EXPECT_EQ(buttonText(p), "02m 04s");
    EXPECT_FALSE(p->isVideoReady());
    tapNamed("boosters_watch_ad");
    EXPECT_EQ(running(), scene()) << "no video during the cool-down";
    EXPECT_EQ(ctx()->adBoostersCount, Context::kAdBoostersPerWindow);
    harness_.advance(1.0);
    EXPECT_EQ(buttonText(p), "02m 03s");
    harness_.advance(60.0);
    EXPECT_EQ(buttonText(p), "01m 03s");
    harness_.advance(63.0);
    // Another 124 s have passed, leaving roughly half a second, which rounds down to zero.
    EXPECT_EQ(buttonText(p), ctx()->getLangItem(Lang::BoostersWatchAd).text);
    EXPECT_TRUE(p->isVideoReady()) << "less than a second left counts as none";
    harness_.advance(1.0);  // past the window
    tapNamed("boosters_watch_ad");
    EXPECT_NE(runningAs<RewardVideoScene>(), nullptr);
    // The count went from the full window to 1, not one beyond the full window: the first video
    // after the cool-down starts the count again.
    EXPECT_EQ(ctx()->adBoostersCount, 1) << "a new window";
}

TEST_F(BoostersPopupTest, TheCountdownTextOfTheFirstSecond) {
    startPlay();
    ctx()->adBoostersCount = Context::kAdBoostersPerWindow;
    ctx()->adBoostersAfter = engine::now() + 125.5;
    routes_.showBoosters(*scene(), 0, [] {});
    BoostersPopup* p = popup<BoostersPopup>(BoostersPopup::kName);
    ASSERT_NE(p, nullptr);
    // Shown without openSlot, so no second has passed: 125.5 s reads as 125. The text is therefore
    // right on opening and does not wait for the first tick.
    EXPECT_EQ(buttonText(p), "02m 05s");
}

// --- The rate-app popup ------------------------------------------------------------------------

struct RateCase {
    const char* name;
    int level;  // -1: the last level of the list
    const char* button;
    const char* event;  // null: none
    bool hasRateApp;    // the activity defines "rateApp"
    int rateCalls;
    enum { Interstitial, Map } ends;
    // The finished level's index plus one, so 8 leads to 9. It is 0 and not looked at where the
    // route ends on the map.
    int nextLevel;  // of the interstitial scene
};

class RateAppRoutes : public ExtraPopupsTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateAppRoutes, AnswerWithoutALevelNumberAndGoOn) {
    const RateCase& c = GetParam();
    int rateCalls = 0;
    // The method counts into a local variable by reference, so nothing may call it after this test
    // returns. Leaving it undefined is the case of an activity without a store.
    if (c.hasRateApp)
        platform::Activity::instance().define(
            "rateApp", platform::Activity::kVoidSig,
            platform::Activity::VoidMethod([&rateCalls] { ++rateCalls; }));
    // The last index is worked out at run time from the loaded list, so the case holds when levels
    // are added.
    const int level = c.level >= 0 ? c.level : static_cast<int>(Level::list.size()) - 1;
    // A known value, so that the end of the test can show that no answer changes it.
    ctx()->rated = 1;
    start(kLevel);
    ASSERT_TRUE(settle());
    // The level passed in differs from the one being played. Title and next scene have to follow
    // the argument, not the play underneath.
    showRateAppPopup(routes_, scene(), level);
    harness_.advance(1.0);
    auto* rate = popup<RateAppPopup>(RateAppPopup::kName);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(screenViews().back(), "rate_app");
    EXPECT_NE(harness_.findByText(ctx()->getLangItemf(Lang::WindowLevelTitle, level + 1).text),
              nullptr);
    EXPECT_EQ(harness_.textOf(rate->getChildByName("rate_app_question")),
              ctx()->getLangItem(Lang::RateAppYesOrNo).text);

    platform::Analytics::instance().clearSent();
    engine::testing::LogCapture log;
    tapNamed(c.button);
    harness_.advance(0.2);
    if (c.event != nullptr) {
        auto e = lastEvent(c.event);
        ASSERT_TRUE(e.has_value()) << c.event;
        EXPECT_EQ(e->find("level"), nullptr) << "no level number";
    }
    // Counts both answers, so a tap that sent the wrong event as well as the right one would fail;
    // closing must send neither.
    EXPECT_EQ(sentCount("rate_app_yes") + sentCount("rate_app_no"), c.event != nullptr ? 1 : 0);
    EXPECT_EQ(rateCalls, c.rateCalls);
    // The line is expected only for a yes without the method. A no or a close must not even look
    // for it.
    EXPECT_EQ(log.count("PLAY: the activity has no rateApp"),
              std::string(c.button) == "rate_app_yes" && !c.hasRateApp ? 1 : 0);
    if (c.ends == RateCase::Interstitial) {
        auto* next = runningAs<UIWindowInterstitialScene>();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getLevel(), c.nextLevel);
    } else {
        EXPECT_NE(runningAs<StartScene>(), nullptr);
    }
    EXPECT_EQ(ctx()->rated, 1) << "answering leaves the counter";
}

// A yes after the last level still sends its event and calls the activity, but ends on the map
// because no level follows. Closing goes to the map from any level.
INSTANTIATE_TEST_SUITE_P(
    Buttons, RateAppRoutes,
    ::testing::Values(
        RateCase{"yes", 8, "rate_app_yes", "rate_app_yes", true, 1, RateCase::Interstitial, 9},
        RateCase{"yes_without_store", 16, "rate_app_yes", "rate_app_yes", false, 0,
                 RateCase::Interstitial, 17},
        RateCase{"no", 30, "rate_app_no", "rate_app_no", true, 0, RateCase::Interstitial, 31},
        RateCase{"close", 56, "rate_app_close", nullptr, true, 0, RateCase::Map, 0},
        RateCase{"yes_after_the_last_level", -1, "rate_app_yes", "rate_app_yes", true, 1,
                 RateCase::Map, 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace

}  // namespace vantile
