#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

#include "platform/AdsSetting.h"

namespace platform {

// The advertising service stand-in: rewarded and interstitial ads whose initialize, load
// and show steps return pending results that complete on the service's own thread after the
// delays of the ads setting, with its error codes and messages, and listeners that the
// service calls on that thread for the earned reward, the dismissal and the paid event.
//
// Time: the service runs on the program's clock, which the main thread hands it with
// advanceTo() (every frame). advanceTo returns once everything due by then has run on the
// service's thread, so a run on a virtual clock repeats exactly and a run on the real clock
// keeps real delays.
//
// Showing: a shown ad asks the program to present it (takePresentation on the main thread);
// it stays open for the purpose's "open" seconds or until the program closes it (the player
// pressed close); then the reward listener (when the purpose rewards) and the dismissal
// listener (when the purpose reports it) are called, in that order, on the service's thread.
//
// Listeners run on the service's thread while the ad object is locked: they should only
// hand values to the main thread (set an atomic flag, store a value) and return.

// Status of a pending result.
enum class AdFutureStatus { Complete, Pending, Invalid };

// Error codes the stand-in itself gives (the service's numbering).
inline constexpr int kAdErrorNone = 0;
inline constexpr int kAdErrorUninitialized = 1;
inline constexpr int kAdErrorInvalidRequest = 5;
inline constexpr int kAdErrorNoFill = 7;
inline constexpr int kAdErrorAdAlreadyUsed = 21;
inline constexpr int kAdErrorAdNotReady = 26;

// A pending result, shared between the service's thread, which completes it, and the main
// thread, which polls it. A default-constructed one is invalid.
class AdFuture {
public:
    AdFuture() = default;
    [[nodiscard]] AdFutureStatus status() const;
    // The error code of a completed result (0 = success); -1 when it is not complete.
    [[nodiscard]] int error() const;
    [[nodiscard]] std::string errorMessage() const;

private:
    friend class AdService;
    friend class AdObject;
    struct State {
        mutable std::mutex mutex;
        AdFutureStatus status = AdFutureStatus::Pending;
        int error = -1;
        std::string message;
    };
    explicit AdFuture(std::shared_ptr<State> state) : state_(std::move(state)) {}
    static void complete(State& state, int error, const std::string& message);
    std::shared_ptr<State> state_;
};

struct AdReward {
    int amount = 0;
    std::string type;
};

// The revenue of one paid event.
struct AdValue {
    std::string currencyCode;
    int precisionType = 0;
    int64_t valueMicros = 0;
};

struct AdError {
    int code = 0;
    std::string message;
};

// A load request (the desktop stand-in reads nothing of it).
struct AdRequest {};

// The listener operations keep the names the advertising service gives them.
// NOLINTBEGIN(readability-identifier-naming)
class UserEarnedRewardListener {
public:
    virtual ~UserEarnedRewardListener() = default;
    virtual void OnUserEarnedReward(const AdReward& reward) = 0;
};

class FullScreenContentListener {
public:
    virtual ~FullScreenContentListener() = default;
    virtual void OnAdClicked() {}
    virtual void OnAdDismissedFullScreenContent() {}
    virtual void OnAdFailedToShowFullScreenContent(const AdError& error) { (void)error; }
    virtual void OnAdImpression() {}
    virtual void OnAdShowedFullScreenContent() {}
};

class PaidEventListener {
public:
    virtual ~PaidEventListener() = default;
    virtual void OnPaidEvent(const AdValue& value) = 0;
};
// NOLINTEND(readability-identifier-naming)

class AdService;

// One shown advertisement, as the program presents it (main thread).
class AdPresentation {
public:
    [[nodiscard]] AdPurpose purpose() const { return purpose_; }
    [[nodiscard]] const std::string& adUnitId() const { return adUnitId_; }
    // Service time at which the ad closes by itself.
    [[nodiscard]] double closesAt() const { return closesAt_; }
    // False once it closed (its time ran out, or close() was handled by the service).
    [[nodiscard]] bool isOpen() const { return open_.load(); }
    // The player closed it: the service closes it at its next step.
    void close();

private:
    friend class AdService;
    friend class AdObject;
    AdPresentation(AdService& service, AdPurpose purpose, std::string adUnitId, double closesAt)
        : service_(service),
          purpose_(purpose),
          adUnitId_(std::move(adUnitId)),
          closesAt_(closesAt) {}
    // Closes it once (service's thread): the ad's close handler runs.
    void finish();
    AdService& service_;
    std::weak_ptr<AdPresentation> self_;
    AdPurpose purpose_;
    std::string adUnitId_;
    double closesAt_;
    std::atomic<bool> open_{true};
    std::function<void()> onClose_;  // set by the ad object, run once on the service's thread
};

// What rewarded and interstitial ads share: the three steps, their last results and the
// listeners. An ad object is made for the ad unit it will load (its initialize step follows
// that purpose's setting). Destroying it waits for a listener call in progress; no listener
// is called afterwards.
class AdObject {
public:
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    AdFuture initialize();
    [[nodiscard]] AdFuture initializeLastResult() const;
    AdFuture loadAd(const std::string& adUnitId, const AdRequest& request = {});
    [[nodiscard]] AdFuture loadAdLastResult() const;
    [[nodiscard]] AdFuture showLastResult() const;

    void setFullScreenContentListener(FullScreenContentListener* listener);
    void setPaidEventListener(PaidEventListener* listener);

protected:
    AdObject(std::string adUnitId, AdService* service);
    ~AdObject();
    AdFuture startShow(UserEarnedRewardListener* rewardListener);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// A rewarded advertisement (lives, lottery, moves, boosters).
class RewardedAd : public AdObject {
public:
    // adUnitId: the unit it will load; service: the process-wide one by default.
    explicit RewardedAd(std::string adUnitId, AdService* service = nullptr);
    ~RewardedAd() = default;
    // Shows the loaded ad; the listener hears of the earned reward.
    AdFuture show(UserEarnedRewardListener* listener) { return startShow(listener); }
};

// An interstitial advertisement (between levels).
class InterstitialAd : public AdObject {
public:
    explicit InterstitialAd(std::string adUnitId, AdService* service = nullptr);
    ~InterstitialAd() = default;
    AdFuture show() { return startShow(nullptr); }
};

class AdService {
public:
    // now: the service's time at the start (the program's clock).
    explicit AdService(AdsSetting setting, double now = 0.0);
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    [[nodiscard]] const AdsSetting& setting() const { return setting_; }

    // Initializes the service as a whole (start-up does not wait for it); completes at the
    // next step.
    AdFuture initialize();

    // Moves the service's time forward to now and returns once every step due by then has
    // run on the service's thread. Main thread; times before the current one are ignored.
    void advanceTo(double now);
    [[nodiscard]] double now() const;

    // The next shown ad waiting to be presented, or nullptr. Main thread.
    std::shared_ptr<AdPresentation> takePresentation();

    // The service's thread (tests check where listeners run).
    [[nodiscard]] std::thread::id threadId() const { return worker_.get_id(); }

private:
    friend class AdObject;
    friend class AdPresentation;

    struct Task {
        double due = 0.0;
        uint64_t order = 0;
        bool fromWorker = false;  // posted by a running task: runs in the same advance
        std::function<void()> run;
        bool operator>(const Task& other) const {
            return due != other.due ? due > other.due : order > other.order;
        }
    };

    // Runs a task on the service's thread `delay` seconds of service time from now.
    void post(double delay, std::function<void()> run);
    // A pending result that completes after the step's delay with its outcome. Just before
    // it completes, `then` runs (without error) or `failed` (with the error), on the
    // service's thread.
    AdFuture startStep(const AdsSetting::Step& step, std::function<void()> then = {},
                       std::function<void(int, const std::string&)> failed = {});
    // A pending result that completes at the next step with an error.
    AdFuture failStep(int error, const std::string& message);
    void present(std::shared_ptr<AdPresentation> presentation);
    void workerLoop();
    // Whether the first task may run now (mutex_ held).
    [[nodiscard]] bool topRunnable() const;

    AdsSetting setting_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the worker: new time or new task or stopping
    std::condition_variable idle_;  // advanceTo: nothing due is left
    std::priority_queue<Task, std::vector<Task>, std::greater<>> tasks_;
    std::deque<std::shared_ptr<AdPresentation>> presentations_;
    double now_ = 0.0;
    uint64_t nextOrder_ = 0;
    uint64_t released_ = 0;  // tasks posted from outside with a lower order may run
    bool running_ = false;   // the worker is running a task
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace platform

// The process-wide advertising service, set by start-up (nullptr until then: ad objects
// then give invalid results).
extern platform::AdService* globalAdService;
