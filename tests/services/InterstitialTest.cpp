// The scene between levels over the advertising stand-in, on the virtual clock: the "edu"
// tip alone when no ad is due, an ad watched to its close, time-outs and failures that end
// the ad, the goals popup of the next level no earlier than three seconds, the way out of a
// shown ad that is never reported closed, a close that comes before any poll saw the show,
// a failure to show after the show, the tip of each level, and the map when no goals popup
// is installed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdTestSupport.h"
#include "engine/core/Clock.h"
#include "engine/render/Sprite.h"
#include "services/InterstitialAd.h"
#include "ui/ScreenRoutes.h"
#include "ui/ads/UIWindowInterstitialScene.h"

namespace vantile {

namespace {

// An ad that initializes and shows at once, loads in 1 s and stays open 20 s.
constexpr const char* kTwentySeconds =
    R"({"interstitial": {"initialize": {"delay": 0}, "load": {"delay": 1},
                         "show": {"delay": 0}, "open": 20}})";

class InterstitialTest : public adtest::AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        routes_.betweenLevelsGoalsPopup = [this](engine::Scene* scene, int level) {
            opened_.push_back({level, engine::now() - started_, scene});
        };
    }

    // Replaces the running scene with the scene before level index `level`.
    UIWindowInterstitialScene* between(int level) {
        started_ = engine::now();
        auto* scene = dynamic_cast<UIWindowInterstitialScene*>(
            UIWindowInterstitialScene::createScene(routes_, level));
        EXPECT_NE(scene, nullptr);
        engine::Director::getInstance()->replaceScene(scene);
        return scene;
    }
    // Seconds from the scene's start to the event's "elapsed" parameter.
    static double elapsedOf(const std::string& name) {
        auto sent = event(name);
        if (!sent) return -1;
        const auto* elapsed = sent->find("elapsed");
        return elapsed != nullptr ? std::get<double>(*elapsed) : -1;
    }
    static int64_t levelOf(const std::string& name) {
        auto sent = event(name);
        if (!sent) return -1;
        const auto* level = sent->find("level");
        return level != nullptr ? std::get<int64_t>(*level) : -1;
    }
    // The events of the ad's end, in order, without screen views.
    static std::vector<std::string> adEvents() {
        std::vector<std::string> names;
        for (const std::string& name : events())
            if (name.rfind("ad_interstitial", 0) == 0) names.push_back(name);
        return names;
    }

    struct Opened {
        int level;
        double at;  // seconds after the scene started
        engine::Scene* scene;
    };
    // The scene's routes: the goals popup records its opening, no map unless a test fills it.
    ScreenRoutes routes_;
    std::vector<Opened> opened_;
    double started_ = 0.0;
};

// Level index 17 never has an interstitial, even when one is due; index 3 is below the
// level limit (4).
TEST_F(InterstitialTest, NoAdDueShowsTheTipAloneAndTheGoalsPopupAfterThreeSeconds) {
    for (int level : {17, 3}) {
        SCOPED_TRACE(level);
        startAds("{}");
        UIWindowInterstitialScene* scene = between(level);
        harness_.step();
        EXPECT_EQ(scene->getWatchState(), WatchAdState::Watched);
        EXPECT_EQ(scene->getSpinnerBarCount(), 0);
        EXPECT_EQ(log_.count("watch edu interstitial"), 1);
        auto view = event("screen_view");
        ASSERT_TRUE(view.has_value());
        EXPECT_EQ(*view->find("screen_name"),
                  platform::Analytics::ParamValue(std::string("edu_interstitial")));

        harness_.advance(2.8);
        EXPECT_TRUE(opened_.empty());
        harness_.advance(0.4);
        ASSERT_EQ(opened_.size(), 1u);
        EXPECT_EQ(opened_[0].level, level);
        EXPECT_EQ(opened_[0].scene, scene);
        EXPECT_GT(opened_[0].at, 3.0);
        EXPECT_LE(opened_[0].at, 3.15);
        harness_.advance(10.0);
        EXPECT_EQ(opened_.size(), 1u);
        // Nothing was asked of the advertising service.
        EXPECT_EQ(log_.count("interstitial ad"), 0);
        EXPECT_TRUE(shown_.empty());
        EXPECT_TRUE(adEvents().empty());

        restart();
        opened_.clear();
    }
}

// Closed by itself after 20 s, or by the player after 7 s.
TEST_F(InterstitialTest, AnAdShownAndClosedIsWatchedAndTheGoalsPopupFollowsTheClose) {
    struct Case {
        const char* what;
        double closeAt;  // the player closes the ad at this time; 0: it closes by itself
        double watchedAt;
    };
    const Case cases[] = {{"closes by itself", 0.0, 21.0}, {"player closes it", 8.0, 8.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAds(kTwentySeconds);
        const double before = engine::now();
        UIWindowInterstitialScene* scene = between(20);
        EXPECT_EQ(Context::getInstance()->interstitialCount, 0);
        EXPECT_DOUBLE_EQ(Context::getInstance()->interstitialLast, before);
        EXPECT_EQ(log_.count("watch ad interstitial"), 1);
        harness_.advance(0.5);
        EXPECT_EQ(scene->getSpinnerBarCount(), UIWindowInterstitialScene::kSpinnerBars);
        EXPECT_EQ(harness_.findAllByName("interstitial_spinner").size(), 12u);
        harness_.advance(1.0);
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0]->purpose(), platform::AdPurpose::Interstitial);
        EXPECT_EQ(shown_[0]->adUnitId(),
                  service_->setting().adUnitId(platform::AdPurpose::Interstitial));
        if (c.closeAt > 0) {
            harness_.advance(c.closeAt - 1.5);
            shown_[0]->close();
        }
        harness_.advance(c.watchedAt - engine::now() + started_ - 0.2);
        EXPECT_EQ(scene->getWatchState(), WatchAdState::InProgress);
        EXPECT_TRUE(opened_.empty());
        harness_.advance(0.5);
        EXPECT_EQ(scene->getWatchState(), WatchAdState::Watched);
        EXPECT_EQ(adEvents(),
                  (std::vector<std::string>{"ad_interstitial_paid_event", "ad_interstitial_closed",
                                            "ad_interstitial_watched"}));
        // Each step is seen by the next poll, 0.1 s apart: a few tenths are added.
        EXPECT_NEAR(elapsedOf("ad_interstitial_watched"), c.watchedAt, 0.45);
        EXPECT_EQ(levelOf("ad_interstitial_watched"), 21);  // the level's number
        EXPECT_EQ(scene->getSpinnerBarCount(), 0);
        EXPECT_TRUE(harness_.findAllByName("interstitial_spinner").empty());
        ASSERT_EQ(opened_.size(), 1u);
        EXPECT_EQ(opened_[0].level, 20);
        EXPECT_NEAR(opened_[0].at, elapsedOf("ad_interstitial_watched"), 0.11);

        restart();
        opened_.clear();
    }
}

// Each failure or time-out: one event naming it, then "ad_interstitial_not_watched", the
// spinner goes, and the goals popup follows (not before three seconds).
TEST_F(InterstitialTest, TimeOutsAndFailuresEndTheAdAndTheGoalsPopupFollows) {
    struct Case {
        const char* ads;
        int timeout;  // the policy's time-out in seconds
        const char* event;
        double endsAt;  // about when the ad ends
        double popupAt;
    };
    const Case cases[] = {
        {R"({"interstitial": {"load": {"result": "never"}}})", 10, "ad_interstitial_timeout_L_T",
         10.0, 10.0},
        {R"({"interstitial": {"initialize": {"result": "never"}}})", 10,
         "ad_interstitial_timeout_I_T", 10.0, 10.0},
        {R"({"interstitial": {"load": {"delay": 30}}})", 5, "ad_interstitial_timeout_L_T", 5.0,
         5.0},
        {R"({"interstitial": {"load": {"result": "error", "errorCode": 7}}})", 10,
         "ad_interstitial_gma_no_ad_to_show_L_C_NoFill", 1.1, 3.0},
        {R"({"interstitial": {"load": {"result": "error", "errorCode": 6}}})", 10,
         "ad_interstitial_gma_network_error_L_C_NetworkError", 1.1, 3.0},
        {R"({"interstitial": {"initialize": {"result": "invalid"}}})", 10,
         "ad_interstitial_gma_common_error_I_P_Unrecognized", 0.1, 3.0},
        {R"({"interstitial": {"show": {"result": "error", "errorCode": 26}}})", 10,
         "ad_interstitial_gma_common_error_S_C_AdNotReady", 1.3, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        Context::getInstance()->interstitialTimeoutLimit = c.timeout;
        startAds(c.ads);
        UIWindowInterstitialScene* scene = between(30);
        harness_.advance(c.endsAt - 0.2);
        EXPECT_EQ(scene->getWatchState(), WatchAdState::InProgress);
        EXPECT_EQ(scene->getSpinnerBarCount(), 12);
        harness_.advance(0.5);
        EXPECT_EQ(scene->getWatchState(), WatchAdState::Failed);
        EXPECT_EQ(adEvents(), (std::vector<std::string>{c.event, "ad_interstitial_not_watched"}));
        EXPECT_NEAR(elapsedOf("ad_interstitial_not_watched"), c.endsAt, 0.35);
        EXPECT_EQ(scene->getSpinnerBarCount(), 0);
        harness_.advance(c.popupAt + 0.3 - (engine::now() - started_));
        ASSERT_EQ(opened_.size(), 1u);
        EXPECT_GT(opened_[0].at, 3.0);
        EXPECT_NEAR(opened_[0].at, c.popupAt, 0.35);
        EXPECT_TRUE(shown_.empty());

        restart();
        opened_.clear();
    }
}

// The service never says that the shown ad closed: the scene gives up a minute after the
// show and goes on (the goals popup opens below an ad that might still be open, which does
// no harm).
TEST_F(InterstitialTest, AShownAdNeverReportedClosedEndsAMinuteAfterTheShow) {
    startAds(R"({"interstitial": {"initialize": {"delay": 0}, "load": {"delay": 1},
                                  "show": {"delay": 0}, "open": 5, "dismiss": false}})");
    UIWindowInterstitialScene* scene = between(20);
    harness_.advance(50.0);
    EXPECT_EQ(scene->getWatchState(), WatchAdState::InProgress);
    EXPECT_TRUE(opened_.empty());
    harness_.advance(12.0);
    EXPECT_EQ(scene->getWatchState(), WatchAdState::Failed);
    EXPECT_EQ(adEvents(),
              (std::vector<std::string>{"ad_interstitial_paid_event", "ad_interstitial_timeout_S_T",
                                        "ad_interstitial_not_watched"}));
    EXPECT_NEAR(elapsedOf("ad_interstitial_not_watched"), 1.0 + 60.0, 0.5);
    EXPECT_EQ(opened_.size(), 1u);
}

// An ad that closes the moment it shows: the close is reported before any poll sees the show
// completed, and the ad still counts as watched.
TEST_F(InterstitialTest, AnAdClosedBeforeAnyPollSawItShownIsWatched) {
    startAds(R"({"interstitial": {"initialize": {"delay": 0}, "load": {"delay": 1},
                                  "show": {"delay": 0}, "open": 0}})");
    UIWindowInterstitialScene* scene = between(20);
    harness_.advance(3.5);
    EXPECT_EQ(scene->getWatchState(), WatchAdState::Watched);
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_EQ(eventCount("ad_interstitial_watched"), 1);
}

// The service reports that it could not show the ad after the show step completed.
TEST_F(InterstitialTest, AFailureToShowAfterTheShowEndsTheAd) {
    startAds(kTwentySeconds);
    InterstitialAd ad(service_->setting().adUnitId(platform::AdPurpose::Interstitial));
    for (int i = 0; i < 30 && ad.step() != InterstitialAd::kShown; ++i) {
        EXPECT_EQ(ad.check(), WatchAdState::InProgress);
        harness_.advance(0.1);
    }
    ASSERT_EQ(ad.step(), InterstitialAd::kShown);
    ad.OnAdFailedToShowFullScreenContent(platform::AdError{25, "mediation gave up"});
    EXPECT_EQ(ad.check(), WatchAdState::Failed);
    EXPECT_EQ(ad.step(), InterstitialAd::kFailed);
    EXPECT_EQ(eventCount("ad_interstitial_gma_common_error_S_F_MediationShowError"), 1);
    EXPECT_EQ(log_.count("ad interstitial error: S_F_25, MediationShowError mediation gave up"), 1);
    // A close reported afterwards changes nothing.
    ad.OnAdDismissedFullScreenContent();
    EXPECT_EQ(ad.check(), WatchAdState::Failed);
    EXPECT_EQ(eventCount("ad_interstitial_closed"), 0);
}

TEST_F(InterstitialTest, EachLevelShowsItsTip) {
    struct Case {
        int level;
        const char* tip;
    };
    for (const Case& c : {Case{13, "tutorial_inter_6.png"}, Case{0, "tutorial_inter_1.png"},
                          Case{7, "tutorial_inter_8.png"}, Case{8, "tutorial_inter_1.png"}}) {
        SCOPED_TRACE(c.level);
        between(c.level);
        harness_.step();
        auto* tip = dynamic_cast<engine::Sprite*>(harness_.findByName("interstitial_tip"));
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.tip));
        EXPECT_EQ(tip->getPosition(), engine::Vec2(796, 1877));
        EXPECT_FLOAT_EQ(tip->getScale(), 1.3f * 0.5f);
    }
}

TEST_F(InterstitialTest, WithoutAGoalsPopupTheSceneGoesOnToTheMap) {
    routes_.betweenLevelsGoalsPopup = nullptr;
    engine::Scene* map = nullptr;
    routes_.map = [&map] {
        map = createAutoreleased<UIScene>();
        return map;
    };
    between(17);
    harness_.advance(3.2);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(running(), map);
    EXPECT_EQ(log_.count("ADS: no goals popup for level 18"), 1);
}

}  // namespace

}  // namespace vantile
