// The rewarded video flow over the advertising stand-in, on the virtual clock: the waiting
// scene's three steps and their labels, the apology and event of each failing step, an ad
// closed without the reward, a reward that pops the scene and calls back once, the home
// button at any moment (and no reward after it), the ad units of the setting, one video at
// a time, and wrappers that leave the profile alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdTestSupport.h"
#include "engine/core/Value.h"
#include "ui/UILabel.h"
#include "ui/ads/RewardVideoScene.h"
#include "ui/ads/WatchAd.h"

namespace vantile {

namespace {

class RewardVideoTest : public adtest::AdTest {
protected:
    // The callback every test hands to a wrapper: records each call.
    WatchAdCallback record() {
        return [this](bool rewarded) { results_.push_back(rewarded); };
    }
    RewardVideoScene* scene() const { return dynamic_cast<RewardVideoScene*>(running()); }
    std::string label() const {
        RewardVideoScene* s = scene();
        return s != nullptr ? engine::testing::Harness::textOf(s->getStatusLabel()) : "";
    }
    void pressHome() {
        ASSERT_NE(scene(), nullptr);
        ASSERT_TRUE(harness_.tapNode(harness_.findByName("button_home")));
    }
    // The flow's own log lines ("ad reward ..."), oldest first.
    std::vector<std::string> flowLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : log_.lines())
            if (line.rfind("ad reward", 0) == 0) lines.push_back(line);
        return lines;
    }

    std::vector<bool> results_;
};

// The default ad: initialized in 0.1 s, loaded in 1 s, shown in 0.2 s, open 5 s, rewarding.
TEST_F(RewardVideoTest, EarnedRewardPopsTheSceneAndCallsBackTrueOnce) {
    startAds("{}");
    watchAdMoves(record());
    ASSERT_NE(scene(), nullptr);
    EXPECT_EQ(label(), "loading 10%...");
    harness_.advance(0.6);
    EXPECT_EQ(label(), "loading 30%...");
    harness_.advance(1.4);
    EXPECT_EQ(label(), "loading 60%...");
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0]->purpose(), platform::AdPurpose::Moves);
    harness_.advance(4.0);  // the ad is still open
    EXPECT_EQ(label(), "loading 60%...");
    EXPECT_TRUE(results_.empty());

    harness_.advance(1.0);
    EXPECT_EQ(running(), base_.get());
    EXPECT_EQ(results_, std::vector<bool>{true});
    harness_.advance(10.0);
    EXPECT_EQ(results_, std::vector<bool>{true});
    EXPECT_EQ(eventCount("ad_reward_gma_success"), 1);
    EXPECT_EQ(eventCount("ad_reward_gma_clicked_go_back"), 0);
    EXPECT_EQ(flowLines(), (std::vector<std::string>{
                               "ad reward initAd -> pending",
                               "ad reward initAd -> done",
                               "ad reward loadAd -> pending",
                               "ad reward loadAd -> done",
                               "ad reward showAd -> pending",
                               "ad reward showAd -> done",
                               "ad reward OnUserEarnedReward: 1 reward",
                               "ad reward OnAdDismissedFullScreenContent",
                               "ad reward waitAd -> done",
                               "ad reward success",
                           }));
    // The revenue of the shown ad, sent from the main thread.
    auto paid = event("ad_reward_paid_event");
    ASSERT_TRUE(paid.has_value());
    EXPECT_EQ(*paid->find("currency_code"), platform::Analytics::ParamValue(std::string("USD")));
    EXPECT_EQ(*paid->find("value_micros"), platform::Analytics::ParamValue(int64_t{1000}));
}

// Each failing step: its apology with the step code, one event naming the error, one log
// line; the scene stays (no time-out) and calls back false once the player presses home.
TEST_F(RewardVideoTest, AFailingStepApologisesAndWaitsForTheHomeButton) {
    struct Case {
        const char* ads;  // null: no advertising service at all
        const char* label;
        const char* event;
        const char* logLine;
    };
    const Case cases[] = {
        {R"({"moves": {"load": {"result": "error", "errorCode": 7, "message": "no fill"}}})",
         "sorry, no ad to show (L_C_7)", "ad_reward_gma_no_ad_to_show_L_C_NoFill",
         "ad reward error: L_C_7, NoFill no fill"},
        {R"({"moves": {"load": {"result": "invalid"}}})", "sorry, err (L_P_-1)",
         "ad_reward_gma_common_error_L_P_Unrecognized",
         "ad reward error: L_P_-1, Unrecognized invalid result"},
        {R"({"moves": {"initialize": {"result": "error", "errorCode": 6, "message": "offline"}}})",
         "sorry, network error (I_C_6)", "ad_reward_gma_network_error_I_C_NetworkError",
         "ad reward error: I_C_6, NetworkError offline"},
        {R"({"moves": {"initialize": {"result": "invalid"}}})", "sorry, err (I_P_-1)",
         "ad_reward_gma_common_error_I_P_Unrecognized",
         "ad reward error: I_P_-1, Unrecognized invalid result"},
        {R"({"moves": {"show": {"result": "error", "errorCode": 26, "message": "not ready"}}})",
         "sorry, err (S_C_26)", "ad_reward_gma_common_error_S_C_AdNotReady",
         "ad reward error: S_C_26, AdNotReady not ready"},
        {nullptr, "sorry, err (I_P_-1)", "ad_reward_gma_common_error_I_P_Unrecognized",
         "ad reward error: I_P_-1, Unrecognized invalid result"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads != nullptr ? c.ads : "no service");
        if (c.ads != nullptr) startAds(c.ads);
        watchAdMoves(record());
        harness_.advance(5.0);
        EXPECT_EQ(label(), c.label);
        EXPECT_EQ(eventCount(c.event), 1);
        EXPECT_EQ(log_.count(c.logLine), 1);
        harness_.advance(60.0);
        EXPECT_NE(scene(), nullptr);
        EXPECT_EQ(label(), c.label);
        EXPECT_EQ(eventCount(c.event), 1);
        EXPECT_TRUE(results_.empty());
        EXPECT_TRUE(shown_.empty());

        pressHome();
        EXPECT_EQ(running(), base_.get());
        EXPECT_EQ(results_, std::vector<bool>{false});
        EXPECT_EQ(eventCount("ad_reward_gma_clicked_go_back"), 1);

        restart();
        results_.clear();
    }
}

TEST_F(RewardVideoTest, AnAdClosedWithoutTheRewardSaysSoAndStays) {
    startAds(R"({"lottery": {"reward": false}})");
    watchAdLottery(record());
    harness_.advance(8.0);
    EXPECT_EQ(label(), "no reward");
    EXPECT_EQ(eventCount("ad_reward_gma_no_reward"), 1);
    harness_.advance(30.0);
    EXPECT_NE(scene(), nullptr);
    EXPECT_EQ(label(), "no reward");
    EXPECT_EQ(eventCount("ad_reward_gma_no_reward"), 1);
    EXPECT_EQ(log_.count("ad reward no reward"), 1);
    EXPECT_TRUE(results_.empty());
    pressHome();
    EXPECT_EQ(results_, std::vector<bool>{false});
    EXPECT_EQ(eventCount("ad_reward_gma_success"), 0);
}

// Some services report the reward just after the dismissal: it still counts, once.
TEST_F(RewardVideoTest, ARewardReportedAfterTheDismissalStillCounts) {
    startAds(R"({"lives": {"reward": false}})");
    watchAdLives(record());
    harness_.advance(8.0);
    ASSERT_EQ(label(), "no reward");
    scene()->getAd()->OnUserEarnedReward(platform::AdReward{1, "life"});
    harness_.advance(0.2);
    EXPECT_EQ(running(), base_.get());
    EXPECT_EQ(results_, std::vector<bool>{true});
    EXPECT_EQ(eventCount("ad_reward_gma_success"), 1);
}

// The home button while a step is pending or the ad is open: false at once, and whatever the
// service reports afterwards reaches nobody.
TEST_F(RewardVideoTest, HomeWhileAStepIsPendingCallsBackFalseAndNoRewardFollows) {
    struct Case {
        const char* what;
        const char* ads;
        double pressAt;
    };
    const Case cases[] = {
        {"initialize never ends", R"({"boosters": {"initialize": {"result": "never"}}})", 2.0},
        {"load pending", R"({"boosters": {"load": {"delay": 4}}})", 2.0},
        {"show pending", R"({"boosters": {"show": {"delay": 3}}})", 2.0},
        {"ad open", R"({"boosters": {"open": 8}})", 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAds(c.ads);
        watchAdBoosters(record());
        harness_.advance(c.pressAt);
        EXPECT_TRUE(results_.empty());
        // Held beyond its pop (as a screen that kept a pointer would): the ad must still
        // reach nobody.
        const engine::RefPtr<RewardVideoScene> held = scene();
        pressHome();
        EXPECT_EQ(running(), base_.get());
        EXPECT_EQ(results_, std::vector<bool>{false});
        harness_.advance(20.0);
        EXPECT_EQ(results_, std::vector<bool>{false});
        EXPECT_EQ(log_.count("OnUserEarnedReward"), 0);
        EXPECT_EQ(log_.count("OnAdDismissedFullScreenContent"), 0);
        EXPECT_EQ(eventCount("ad_reward_gma_success"), 0);
        EXPECT_EQ(eventCount("ad_reward_gma_clicked_go_back"), 1);
        EXPECT_EQ(held->getAd()->state(), RewardVideoAd::State::Working);

        restart();
        results_.clear();
    }
}

// Each wrapper loads its purpose's ad unit of the setting, and none of them touches the
// profile: the reward and the cool-down are the calling screen's.
TEST_F(RewardVideoTest, EachWrapperLoadsItsOwnAdUnitAndLeavesTheProfileAlone) {
    startAds(R"({"publisher": 4242, "lives": {"unit": 11}, "lottery": {"unit": 12},
                 "moves": {"unit": 13}, "boosters": {"unit": 14}})");
    struct Case {
        void (*wrapper)(WatchAdCallback);
        const char* unit;
        platform::AdPurpose purpose;
    };
    const Case cases[] = {
        {watchAdLives, "ca-app-pub-4242/11", platform::AdPurpose::Lives},
        {watchAdLottery, "ca-app-pub-4242/12", platform::AdPurpose::Lottery},
        {watchAdMoves, "ca-app-pub-4242/13", platform::AdPurpose::Moves},
        {watchAdBoosters, "ca-app-pub-4242/14", platform::AdPurpose::Boosters},
    };
    const engine::ValueMap before = Context::getInstance()->toValueMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        shown_.clear();
        results_.clear();
        c.wrapper(record());
        ASSERT_NE(scene(), nullptr);
        EXPECT_EQ(scene()->getAd()->adUnitId(), c.unit);
        harness_.advance(8.0);
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0]->purpose(), c.purpose);
        EXPECT_EQ(shown_[0]->adUnitId(), c.unit);
        EXPECT_EQ(results_, std::vector<bool>{true});
    }
    EXPECT_EQ(Context::getInstance()->toValueMap(), before);
}

TEST_F(RewardVideoTest, ASecondRequestWhileOneIsOnScreenIsAnsweredFalse) {
    startAds("{}");
    std::vector<bool> second;
    watchAdLives(record());
    RewardVideoScene* first = scene();
    watchAdLottery([&second](bool rewarded) { second.push_back(rewarded); });
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_EQ(scene(), first);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
    harness_.advance(8.0);
    EXPECT_EQ(results_, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{false});
}

}  // namespace

}  // namespace vantile
