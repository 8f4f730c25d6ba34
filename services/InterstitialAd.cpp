/*
 * Takes one interstitial from creation to its close by polling. Each check sends waiting revenue,
 * then runs the wait method of the current step, which stays, moves on or fails according to the
 * ad object's last result. The service's thread may close the step at the same time, so forward
 * moves go through an atomic compare and exchange, while the other listener data is shared under
 * handOver_. Failed and closed are end steps: further polls repeat their result.
 */
#include "services/InterstitialAd.h"

#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "profile/Context.h"
#include "services/Analytics.h"

namespace vantile {

// Members are initialized in declaration order, ad_ before adUnitId_, so the identifier is still
// whole when ad_ receives it and is moved from only afterwards.
InterstitialAd::InterstitialAd(std::string adUnitId, platform::AdService* service)
    : ad_(std::make_unique<platform::InterstitialAd>(adUnitId, service)),
      created_(engine::now()),
      adUnitId_(std::move(adUnitId)) {}

InterstitialAd::~InterstitialAd() {
    // First, while every member still exists: no listener call runs or follows.
    ad_.reset();
}

// Compares and writes in one atomic operation. If a dismissal has already set kClosed,
// moveStep(kShowing, kShown) returns false and the step stays closed.
bool InterstitialAd::moveStep(int32_t from, int32_t to) {
    return step_.compare_exchange_strong(from, to);
}

WatchAdState InterstitialAd::check() {
    // Runs in every step, the end steps included, so revenue that arrives after the close or a
    // failure is still sent if polling goes on.
    reportPaidEvents();
    switch (step_.load()) {
        case kCreated:
            return waitForStart();
        case kInitializing:
            return waitForInitialized();
        case kLoading:
            return waitForLoaded();
        case kShowing:
            return waitForShowed();
        case kShown:
            return waitForClosed();
        case kClosed:
            // Later polls still return Watched, but the event is sent once.
            if (!closeReported_) {
                closeReported_ = true;
                logEvent("ad_interstitial_closed");
            }
            return WatchAdState::Watched;
        default:
            return WatchAdState::Failed;
    }
}

WatchAdState InterstitialAd::waitForStart() {
    (void)ad_->initialize();
    moveStep(kCreated, kInitializing);
    return WatchAdState::InProgress;
}

WatchAdState InterstitialAd::waitForInitialized() {
    // Tested before the result, so an initialization that completed but is first seen after the
    // limit still counts as a time-out.
    if (isTimeout()) return timeout("I_T");
    const platform::AdFuture result = ad_->initializeLastResult();
    switch (result.status()) {
        case platform::AdFutureStatus::Pending:
            return WatchAdState::InProgress;
        case platform::AdFutureStatus::Invalid:
            return fail(adFailureOf("I_P", result));
        case platform::AdFutureStatus::Complete:
            break;
    }
    if (result.error() != platform::kAdErrorNone) return fail(adFailureOf("I_C", result));
    engine::log("interstitial ad initialized -> load");
    // Both listeners are set before the load is requested, so they are in place before the ad can
    // be shown.
    ad_->setFullScreenContentListener(this);
    ad_->setPaidEventListener(this);
    (void)ad_->loadAd(adUnitId_, platform::AdRequest{});
    moveStep(kInitializing, kLoading);
    return WatchAdState::InProgress;
}

WatchAdState InterstitialAd::waitForLoaded() {
    // The clock is not restarted for loading: with a limit of 10 seconds, an initialization of 8
    // leaves 2 for the load.
    if (isTimeout()) return timeout("L_T");
    const platform::AdFuture result = ad_->loadAdLastResult();
    switch (result.status()) {
        case platform::AdFutureStatus::Pending:
            return WatchAdState::InProgress;
        case platform::AdFutureStatus::Invalid:
            return fail(adFailureOf("L_P", result));
        case platform::AdFutureStatus::Complete:
            break;
    }
    if (result.error() != platform::kAdErrorNone) return fail(adFailureOf("L_C", result));
    engine::log("interstitial ad loaded -> show");
    (void)ad_->show();
    // The result can be ignored: if the step was closed meanwhile, it stays closed and the next
    // check returns Watched.
    moveStep(kLoading, kShowing);
    return WatchAdState::InProgress;
}

WatchAdState InterstitialAd::waitForShowed() {
    const platform::AdFuture result = ad_->showLastResult();
    switch (result.status()) {
        case platform::AdFutureStatus::Pending:
            return WatchAdState::InProgress;
        case platform::AdFutureStatus::Invalid:
            return fail(adFailureOf("S_P", result));
        case platform::AdFutureStatus::Complete:
            break;
    }
    if (result.error() != platform::kAdErrorNone) return fail(adFailureOf("S_C", result));
    engine::log("interstitial ad showed -> wait for closed");
    // This is when the poll saw the ad shown, not when it appeared, and kShownTimeout counts from
    // here.
    shownAt_ = engine::now();
    // An ad closed before this poll saw it shown stays closed.
    if (!moveStep(kShowing, kShown)) return check();
    return WatchAdState::InProgress;
}

WatchAdState InterstitialAd::waitForClosed() {
    AdFailure failure;
    bool failedToShow = false;
    {
        // The error is copied under the lock and reported after it is released, so the service's
        // thread does not wait for logging and analytics.
        std::lock_guard lock(handOver_);
        if (failedToShow_) {
            failedToShow = true;
            failure = AdFailure{"S_F", showError_.code, showError_.message};
        }
    }
    if (failedToShow) return fail(failure);
    if (engine::now() - shownAt_ > kShownTimeout) return timeout("S_T");
    return WatchAdState::InProgress;
}

bool InterstitialAd::isTimeout() const {
    // The limit is read at each poll, so a changed policy also applies to an ad already under way.
    // Exactly reaching the limit is not yet a time-out.
    return engine::now() - created_ > Context::getInstance()->getInterstitialTimeout();
}

WatchAdState InterstitialAd::fail(const AdFailure& failure) {
    // This store is unconditional, unlike moveStep: it replaces whatever step is set, and a later
    // dismissal leaves kFailed alone.
    step_.store(kFailed);
    engine::log("ad interstitial error: %s_%d, %s %s", failure.code.c_str(), failure.error,
                adErrorName(failure.error), failure.message.c_str());
    logEvent(adFailureEvent("ad_interstitial_gma", failure));
    return WatchAdState::Failed;
}

WatchAdState InterstitialAd::timeout(const char* code) {
    step_.store(kFailed);
    engine::log("ad interstitial timeout: %s", code);
    logEvent(std::string("ad_interstitial_timeout_") + code);
    return WatchAdState::Failed;
}

void InterstitialAd::reportPaidEvents() {
    std::vector<platform::AdValue> paid;
    {
        std::lock_guard lock(handOver_);
        // The swap empties the shared list, so each value is reported once, and the events are
        // sent without holding the lock.
        paid.swap(paid_);
    }
    for (const platform::AdValue& value : paid) {
        logEventPaid("ad_interstitial_paid_event",
                     AdValue{value.currencyCode, value.precisionType, value.valueMicros});
    }
}

void InterstitialAd::OnAdDismissedFullScreenContent() {
    engine::log("ad interstitial OnAdDismissedFullScreenContent");
    // A failed exchange reloads step, so the loop tests kFailed again before retrying. If the main
    // thread moves kShowing to kShown in between, the second pass still writes kClosed.
    int32_t step = step_.load();
    while (step != kFailed && !step_.compare_exchange_weak(step, kClosed)) {
    }
}

void InterstitialAd::OnAdFailedToShowFullScreenContent(const platform::AdError& error) {
    engine::log("ADS: the interstitial could not be shown: %d %s", error.code,
                error.message.c_str());
    // The flag and the error change under one lock, so waitForClosed never sees the flag without
    // its error.
    std::lock_guard lock(handOver_);
    failedToShow_ = true;
    showError_ = error;
}

void InterstitialAd::OnPaidEvent(const platform::AdValue& value) {
    std::lock_guard lock(handOver_);
    paid_.push_back(value);
}

std::string adUnitIdFor(platform::AdPurpose purpose) {
    if (globalAdService == nullptr) {
        engine::log(engine::LogLevel::Warn, "ADS: no advertising service for the %s ad unit",
                    platform::adPurposeName(purpose));
        return "";
    }
    return globalAdService->setting().adUnitId(purpose);
}

std::function<WatchAdState()> watchAdInterstitial() {
    // std::function needs a copyable target, hence the shared pointer: copies of the function poll
    // the same driver, which lives until the last copy is gone.
    auto driver = std::make_shared<InterstitialAd>(adUnitIdFor(platform::AdPurpose::Interstitial));
    return [driver] { return driver->check(); };
}

}  // namespace vantile
