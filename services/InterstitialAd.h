#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "services/RewardVideoErrors.h"

namespace vantile {

// The result of one poll of an advertisement between levels.
enum class WatchAdState {
    InProgress = 0,
    Watched = 1,  // the ad was shown and closed
    Failed = 2,   // an error or a time-out
};

// The driver of one interstitial advertisement between levels: the ad service's
// interstitial taken through initialize, load and show, one poll (check()) at a time, then
// the wait for the player to close it. Interstitials are never rewarded and never block
// progress: every failure or time-out ends the ad with Failed. Initialization and loading
// together may take Context::getInterstitialTimeout() seconds from the driver's creation;
// once shown, the ad may stay open kShownTimeout seconds before the driver gives up on
// hearing that it closed (the service may never say so). Owns the service's ad object.
//
// Threads: check() runs on the main thread and makes every step change but one, every event
// and the analytics calls. The service calls the listener operations on its own thread:
// the dismissal writes the step (atomic) and the log, a paid value or a failure to show is
// handed over to the next check().
class InterstitialAd : public platform::FullScreenContentListener,
                       public platform::PaidEventListener {
public:
    // Steps (step()).
    static constexpr int32_t kCreated = 0;       // check() does waitForStart()
    static constexpr int32_t kInitializing = 1;  // waitForInitialized()
    static constexpr int32_t kLoading = 2;       // waitForLoaded()
    static constexpr int32_t kShowing = 3;       // waitForShowed()
    static constexpr int32_t kShown = 4;         // waitForClosed(): open until the player closes it
    static constexpr int32_t kFailed = 5;        // Failed
    static constexpr int32_t kClosed = 6;        // Watched

    // Seconds a shown ad may stay open before the driver stops waiting for its close.
    static constexpr double kShownTimeout = 60.0;

    // adUnitId: the interstitial ad unit; service: the process-wide one by default. The
    // creation time is now.
    explicit InterstitialAd(std::string adUnitId, platform::AdService* service = nullptr);
    ~InterstitialAd() override;
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void OnAdClicked() override {}
    // Logs "ad interstitial OnAdDismissedFullScreenContent" and closes the step (6) unless it
    // failed; the event "ad_interstitial_closed" follows at the next check().
    void OnAdDismissedFullScreenContent() override;
    // The service could not show the ad after all: the next check() fails it ("S_F").
    void OnAdFailedToShowFullScreenContent(const platform::AdError& error) override;
    void OnAdImpression() override {}
    void OnAdShowedFullScreenContent() override {}

    // One poll step by the step (see the constants); reports paid events first.
    virtual WatchAdState check();
    // Requests initialization; step 1.
    virtual WatchAdState waitForStart();
    // Time-out "I_T"; else the initialization's result: pending waits, invalid "I_P", an
    // error "I_C"; done: listeners registered, load requested, step 2.
    virtual WatchAdState waitForInitialized();
    // Time-out "L_T"; else the load's result ("L_P", "L_C"); loaded: show requested, step 3.
    virtual WatchAdState waitForLoaded();
    // The show's result ("S_P", "S_C"); shown: step 4. No time-out: the ad is on screen.
    virtual WatchAdState waitForShowed();
    // The ad on screen: a failure to show reported since is "S_F"; more than kShownTimeout
    // seconds since it showed is the time-out "S_T"; otherwise in progress.
    virtual WatchAdState waitForClosed();
    // Whether more than Context::getInterstitialTimeout() seconds passed since creation.
    [[nodiscard]] virtual bool isTimeout() const;
    // Hands the value to the next check(), which logs "ad_interstitial_paid_event".
    void OnPaidEvent(const platform::AdValue& value) override;

    [[nodiscard]] int32_t step() const { return step_.load(); }

private:
    // Moves the step from `from` to `to` unless the service's thread changed it meanwhile.
    bool moveStep(int32_t from, int32_t to);
    WatchAdState fail(const AdFailure& failure);
    WatchAdState timeout(const char* code);
    void reportPaidEvents();

    std::unique_ptr<platform::InterstitialAd> ad_;
    std::atomic<int32_t> step_{kCreated};
    double created_ = 0.0;  // seconds since the epoch
    double shownAt_ = 0.0;
    std::string adUnitId_;
    bool closeReported_ = false;
    std::mutex handOver_;  // guards what the listeners hand over below
    std::vector<platform::AdValue> paid_;
    bool failedToShow_ = false;
    platform::AdError showError_;
};

// A new driver for the interstitial ad unit of the services setting, as a poll function that
// owns it: each call is one check(). Destroying the function destroys the driver and its ad.
[[nodiscard]] std::function<WatchAdState()> watchAdInterstitial();

// The ad unit identifier of a purpose, "ca-app-pub-<publisher>/<unit>", from the services
// setting of the process-wide ad service; "" without one (its ads then fail at once).
[[nodiscard]] std::string adUnitIdFor(platform::AdPurpose purpose);

}  // namespace vantile
