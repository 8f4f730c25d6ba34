#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "services/RewardVideoErrors.h"

namespace vantile {

// One rewarded advertisement as the waiting scene (RewardVideoScene) drives it: the ad
// service's rewarded ad taken through its three steps (initialize, load, show), then the
// wait for its dismissal, one poll at a time. Owns the service's ad object; a new one is made
// for every attempt.
//
// Threads: updateState() and everything it calls run on the main thread, which makes every
// decision, log line, label text and event. The service calls the listener operations on
// its own thread; they only set atomic flags, hand a paid value over, and write to the log.
class RewardVideoAd : public platform::UserEarnedRewardListener,
                      public platform::FullScreenContentListener,
                      public platform::PaidEventListener {
public:
    // Where the flow stands after a poll.
    enum class State {
        Working,   // a step or the ad on screen is under way
        Failed,    // a step failed (status() tells which); final
        NoReward,  // the ad was dismissed without the reward; a reward reported later counts
        Rewarded,  // the reward was earned and the ad dismissed; final
    };

    // adUnitId: the rewarded ad unit to load; service: the process-wide one by default.
    explicit RewardVideoAd(std::string adUnitId, platform::AdService* service = nullptr);
    ~RewardVideoAd() override;
    RewardVideoAd(const RewardVideoAd&) = delete;
    RewardVideoAd& operator=(const RewardVideoAd&) = delete;

    // One poll: unless a step failed, initAd(), then loadAd() if it returned true, showAd()
    // if that did, waitAd() if that did; once all four are done the reward decides. Reports
    // paid events that arrived since the last poll. After release() it changes nothing.
    State updateState();
    [[nodiscard]] State state() const { return state_; }
    // The text the waiting scene shows: "--", "loading 10%..." to "loading 60%...",
    // "success", "no reward" or an apology with the step code.
    [[nodiscard]] const std::string& status() const { return status_; }
    [[nodiscard]] const std::string& adUnitId() const { return adUnitId_; }

    // Lets go of the service's ad: no listener is called from here on, so a reward the
    // service reports later is never seen (the player left).
    void release();

    // The steps (state 0 starts the step, 1 waits for its result, 2 is done); each returns
    // true once its step is done.
    bool initAd();
    bool loadAd();
    bool showAd();
    // Whether the ad was dismissed.
    bool waitAd();

    // Service's thread.
    void OnUserEarnedReward(const platform::AdReward& reward) override;
    void OnPaidEvent(const platform::AdValue& value) override;
    void OnAdDismissedFullScreenContent() override;

private:
    enum class Step { Initialize, Load, Show };
    bool runStep(Step step, int32_t& state);
    // Marks the flow failed and reports it: the label, a log line and an event.
    void fail(const AdFailure& failure);
    void reportPaidEvents();

    std::unique_ptr<platform::RewardedAd> ad_;
    std::atomic<bool> rewardEarned_{false};
    std::atomic<bool> dismissed_{false};
    bool failed_ = false;
    int32_t initState_ = 0;  // 0 not started, 1 requested, 2 done
    int32_t loadState_ = 0;
    int32_t showState_ = 0;
    std::string adUnitId_;
    std::string status_ = "--";
    State state_ = State::Working;
    bool waitLogged_ = false;      // "waitAd -> done" was written
    bool noRewardLogged_ = false;  // "no reward" was reported
    std::mutex paidMutex_;
    std::vector<platform::AdValue> paid_;  // paid events not yet reported (paidMutex_)
};

}  // namespace vantile
