// The advertising stand-in: each step's outcome from the setting, steps that never end, the
// reward with and without the dismissal, closing by the player, and listeners that run on the
// service's own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "platform/Ads.h"
#include "platform/AdsSetting.h"

namespace platform {
namespace {

// Records every listener call with the thread it came on.
struct Recorder : UserEarnedRewardListener, FullScreenContentListener, PaidEventListener {
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    AdReward reward;
    AdValue paid;
    AdError failed;

    void note(const std::string& call) {
        std::lock_guard lock(mutex);
        calls.push_back(call);
        threads.push_back(std::this_thread::get_id());
    }
    void OnUserEarnedReward(const AdReward& r) override {
        reward = r;
        note("reward");
    }
    void OnAdDismissedFullScreenContent() override { note("dismissed"); }
    void OnAdShowedFullScreenContent() override { note("showed"); }
    void OnAdImpression() override { note("impression"); }
    void OnAdFailedToShowFullScreenContent(const AdError& e) override {
        failed = e;
        note("failedToShow");
    }
    void OnPaidEvent(const AdValue& v) override {
        paid = v;
        note("paid");
    }
};

class AdsTest : public ::testing::Test {
protected:
    // A service on a clock the test moves; setting from the JSON text of the "ads" section.
    void start(const std::string& adsJson) {
        service_ = std::make_unique<AdService>(AdsSetting::fromJson(adsJson), 100.0);
    }
    void advance(double seconds) { service_->advanceTo(service_->now() + seconds); }
    std::string unit(AdPurpose p) const { return service_->setting().adUnitId(p); }

    // Initializes and loads a rewarded ad of the purpose through the default delays.
    std::unique_ptr<RewardedAd> loadedAd(AdPurpose p, Recorder& rec) {
        auto ad = std::make_unique<RewardedAd>(unit(p), service_.get());
        ad->initialize();
        advance(10);
        EXPECT_EQ(ad->initializeLastResult().error(), 0);
        ad->setFullScreenContentListener(&rec);
        ad->setPaidEventListener(&rec);
        ad->loadAd(unit(p));
        advance(10);
        EXPECT_EQ(ad->loadAdLastResult().error(), 0);
        return ad;
    }

    engine::testing::LogCapture log_;
    std::unique_ptr<AdService> service_;
};

// Each step ends as its setting says: complete, error (code and message), invalid at once,
// or never; and a pending step completes exactly at its delay.
TEST_F(AdsTest, EachStepEndsAsItsSettingSays) {
    struct Case {
        const char* step;  // "initialize", "load" or "show"
        const char* json;  // that step's setting
        AdFutureStatus status;
        int error;
        const char* message;
    };
    const Case cases[] = {
        {"initialize", R"({"result": "complete", "delay": 2})", AdFutureStatus::Complete, 0, ""},
        {"initialize", R"({"result": "error", "errorCode": 6, "delay": 2, "message": "net"})",
         AdFutureStatus::Complete, 6, "net"},
        {"initialize", R"({"result": "invalid"})", AdFutureStatus::Invalid, -1, "invalid result"},
        {"initialize", R"({"result": "never"})", AdFutureStatus::Pending, -1, ""},
        {"load", R"({"result": "complete", "delay": 2})", AdFutureStatus::Complete, 0, ""},
        {"load", R"({"result": "error", "delay": 2})", AdFutureStatus::Complete, 7,
         "no ad to show"},
        {"load", R"({"result": "invalid"})", AdFutureStatus::Invalid, -1, "invalid result"},
        {"load", R"({"result": "never"})", AdFutureStatus::Pending, -1, ""},
        {"show", R"({"result": "complete", "delay": 2})", AdFutureStatus::Complete, 0, ""},
        {"show", R"({"result": "error", "errorCode": 4, "delay": 2, "message": "oops"})",
         AdFutureStatus::Complete, 4, "oops"},
        {"show", R"({"result": "invalid"})", AdFutureStatus::Invalid, -1, "invalid result"},
        {"show", R"({"result": "never"})", AdFutureStatus::Pending, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + " " + c.json);
        // The other steps end at once, so the step under test is the only one that waits.
        std::string json = std::string(R"({"all": {"initialize": {"delay": 0}, "load": )") +
                           R"({"delay": 0}, "show": {"delay": 0}}, "moves": {")" + c.step +
                           "\": " + c.json + "}}";
        start(json);
        Recorder rec;
        RewardedAd ad(unit(AdPurpose::Moves), service_.get());
        ad.setFullScreenContentListener(&rec);
        auto runStep = [&] {
            if (std::string(c.step) == "initialize") return ad.initialize();
            ad.initialize();
            advance(0);
            if (std::string(c.step) == "load") return ad.loadAd(unit(AdPurpose::Moves));
            ad.loadAd(unit(AdPurpose::Moves));
            advance(0);
            return ad.show(&rec);
        };
        AdFuture f = runStep();
        if (c.status != AdFutureStatus::Invalid) {
            EXPECT_EQ(f.status(), AdFutureStatus::Pending);
            advance(1.999);
            EXPECT_EQ(f.status(), AdFutureStatus::Pending) << "before its delay";
        }
        advance(0.001);
        if (c.status == AdFutureStatus::Pending) advance(1000);
        EXPECT_EQ(f.status(), c.status);
        EXPECT_EQ(f.error(), c.error);
        EXPECT_EQ(f.errorMessage(), c.message);
        // The last result of the step is the one returned.
        AdFuture last = std::string(c.step) == "initialize" ? ad.initializeLastResult()
                        : std::string(c.step) == "load"     ? ad.loadAdLastResult()
                                                            : ad.showLastResult();
        EXPECT_EQ(last.status(), c.status);
        // A show that failed tells the full-screen listener too.
        if (std::string(c.step) == "show" && c.error > 0) {
            ASSERT_EQ(rec.calls, std::vector<std::string>{"failedToShow"});
            EXPECT_EQ(rec.failed.code, c.error);
        }
    }
}

// Steps out of order fail with the service's codes at the next step, never at once.
TEST_F(AdsTest, StepsOutOfOrderFailWithTheServiceCodes) {
    start("{}");
    Recorder rec;
    RewardedAd ad(unit(AdPurpose::Lives), service_.get());
    AdFuture early = ad.loadAd(unit(AdPurpose::Lives));
    AdFuture noAd = ad.show(&rec);
    EXPECT_EQ(early.status(), AdFutureStatus::Pending);
    advance(0);
    EXPECT_EQ(early.error(), kAdErrorUninitialized);
    EXPECT_EQ(noAd.error(), kAdErrorAdNotReady);

    ad.initialize();
    advance(1);
    EXPECT_EQ(ad.loadAd("ca-app-pub-1/1").status(), AdFutureStatus::Pending);
    advance(0);
    EXPECT_EQ(ad.loadAdLastResult().error(), kAdErrorInvalidRequest);

    ad.loadAd(unit(AdPurpose::Lives));
    advance(1);
    ad.show(&rec);
    AdFuture again = ad.show(&rec);
    advance(1);
    EXPECT_EQ(again.error(), kAdErrorAdAlreadyUsed);
}

// The reward and the dismissal after the ad's open time, with and without each; the paid
// event when the ad shows; everything on the service's thread, never on the test's.
TEST_F(AdsTest, RewardAndDismissalFollowTheSettingOnTheServiceThread) {
    struct Case {
        const char* json;
        std::vector<std::string> afterClose;
    };
    const Case cases[] = {
        {R"({"reward": true, "dismiss": true})", {"reward", "dismissed"}},
        {R"({"reward": false, "dismiss": true})", {"dismissed"}},
        {R"({"reward": true, "dismiss": false})", {"reward"}},
        {R"({"reward": false, "dismiss": false})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        start(std::string(R"({"boosters": )") + c.json + "}");
        Recorder rec;
        auto ad = loadedAd(AdPurpose::Boosters, rec);
        EXPECT_EQ(service_->takePresentation(), nullptr);
        ad->show(&rec);
        advance(0.2);
        EXPECT_EQ(ad->showLastResult().error(), 0);
        EXPECT_EQ(rec.calls, (std::vector<std::string>{"showed", "impression", "paid"}));
        EXPECT_EQ(rec.paid.valueMicros, 1000);
        std::shared_ptr<AdPresentation> shown = service_->takePresentation();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->purpose(), AdPurpose::Boosters);
        EXPECT_DOUBLE_EQ(shown->closesAt(), service_->now() + 5.0);
        EXPECT_TRUE(shown->isOpen());

        advance(4.99);
        EXPECT_EQ(rec.calls.size(), 3u) << "still open";
        advance(0.01);
        EXPECT_FALSE(shown->isOpen());
        std::vector<std::string> after(rec.calls.begin() + 3, rec.calls.end());
        EXPECT_EQ(after, c.afterClose);
        for (std::thread::id id : rec.threads) {
            EXPECT_EQ(id, service_->threadId());
            EXPECT_NE(id, std::this_thread::get_id());
        }
        advance(100);
        EXPECT_EQ(rec.calls.size(), 3 + c.afterClose.size()) << "each listener fires once";
    }
}

// The player's close ends the ad at the next step, before its time runs out, and the
// listeners then fire once; the reward carries the purpose's amount and type.
TEST_F(AdsTest, ThePlayersCloseEndsTheAdAtTheNextStep) {
    start(R"({"lives": {"rewardAmount": 2, "rewardType": "life", "open": 30, "paid": false}})");
    Recorder rec;
    auto ad = loadedAd(AdPurpose::Lives, rec);
    ad->show(&rec);
    advance(1);
    std::shared_ptr<AdPresentation> shown = service_->takePresentation();
    ASSERT_NE(shown, nullptr);
    shown->close();
    EXPECT_TRUE(shown->isOpen()) << "closing waits for the service";
    advance(0);
    EXPECT_FALSE(shown->isOpen());
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"showed", "impression", "reward", "dismissed"}));
    EXPECT_EQ(rec.reward.amount, 2);
    EXPECT_EQ(rec.reward.type, "life");
    shown->close();
    advance(40);
    EXPECT_EQ(rec.calls.size(), 4u);
}

// A listener only hands values to the main thread: an atomic flag set on the service's
// thread is what the main thread's poll reads after the step.
TEST_F(AdsTest, AFlagSetByAListenerIsSeenByTheNextPoll) {
    struct Flags : UserEarnedRewardListener, FullScreenContentListener {
        std::atomic<bool> earned{false};
        std::atomic<bool> dismissed{false};
        void OnUserEarnedReward(const AdReward&) override { earned = true; }
        void OnAdDismissedFullScreenContent() override { dismissed = true; }
    };
    start(R"({"moves": {"open": 1}})");
    Flags flags;
    RewardedAd ad(unit(AdPurpose::Moves), service_.get());
    ad.initialize();
    advance(1);
    ad.setFullScreenContentListener(&flags);
    ad.loadAd(unit(AdPurpose::Moves));
    advance(1);
    ad.show(&flags);
    advance(0.2);
    EXPECT_FALSE(flags.earned);
    advance(1);
    EXPECT_TRUE(flags.earned);
    EXPECT_TRUE(flags.dismissed);
}

// An ad object destroyed while its show is pending calls nobody afterwards, and a service
// that goes away with steps still pending stops cleanly.
TEST_F(AdsTest, AGoneAdCallsNobody) {
    start("{}");
    auto rec = std::make_unique<Recorder>();
    {
        auto ad = loadedAd(AdPurpose::Lottery, *rec);
        ad->show(rec.get());
    }
    rec.reset();  // the listener is gone too: a call would touch freed memory
    advance(100);
    EXPECT_EQ(service_->takePresentation(), nullptr);

    Recorder late;
    auto ad = std::make_unique<RewardedAd>(unit(AdPurpose::Lottery), service_.get());
    ad->initialize();
    service_.reset();
}

// Without a service (none set at start-up) every step is invalid at once.
TEST_F(AdsTest, WithoutAServiceEveryStepIsInvalid) {
    ASSERT_EQ(globalAdService, nullptr);
    InterstitialAd ad("ca-app-pub-1000000000/201");
    EXPECT_EQ(ad.initialize().status(), AdFutureStatus::Invalid);
    EXPECT_EQ(ad.loadAd("ca-app-pub-1000000000/201").status(), AdFutureStatus::Invalid);
    EXPECT_EQ(ad.show().status(), AdFutureStatus::Invalid);
    EXPECT_EQ(ad.showLastResult().error(), -1);
}

// The service's own initialization completes at the next step.
TEST_F(AdsTest, TheServiceInitializesAtTheNextStep) {
    start("{}");
    AdFuture f = service_->initialize();
    EXPECT_EQ(f.status(), AdFutureStatus::Pending);
    advance(0);
    EXPECT_EQ(f.status(), AdFutureStatus::Complete);
    EXPECT_EQ(f.error(), 0);
}

}  // namespace
}  // namespace platform
