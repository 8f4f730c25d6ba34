/*
 * Runs ads as timed steps on one worker thread. An ad object's initialize, load and show calls
 * normally queue a task through startStep and hand back an AdFuture; the task changes the object's
 * Shared state, calls listeners and then completes the future. Tasks wait in a queue ordered by
 * due time until advanceTo moves the clock and releases them. A successful show gives an
 * AdPresentation that the main thread fetches and a later task closes. Where both locks are
 * needed, Shared's mutex is taken before the service's.
 */
#include "platform/Ads.h"

#include "engine/core/SignalStack.h"
#include "platform/detail/Log.h"

platform::AdService* globalAdService = nullptr;

namespace platform {

// --- AdFuture ------------------------------------------------------------------------------

AdFutureStatus AdFuture::status() const {
    if (!state_) return AdFutureStatus::Invalid;
    std::lock_guard lock(state_->mutex);
    return state_->status;
}

// Answers -1 both for an empty future and for one still pending, so a result of 0 can be read as
// success without checking the status.
int AdFuture::error() const {
    if (!state_) return -1;
    std::lock_guard lock(state_->mutex);
    return state_->status == AdFutureStatus::Complete ? state_->error : -1;
}

std::string AdFuture::errorMessage() const {
    if (!state_) return "invalid result";
    std::lock_guard lock(state_->mutex);
    return state_->message;
}

// Sets all three fields under one lock, so a poller that sees Complete also sees the matching code
// and message.
void AdFuture::complete(State& state, int error, const std::string& message) {
    std::lock_guard lock(state.mutex);
    state.error = error;
    state.message = message;
    state.status = AdFutureStatus::Complete;
}

// --- AdPresentation ------------------------------------------------------------------------

void AdPresentation::close() {
    // The task holds a strong reference, so the presentation lives until finish has run. Called
    // from the main thread, the close waits for the next advanceTo.
    std::shared_ptr<AdPresentation> self = self_.lock();
    if (!self || !isOpen()) return;
    service_.post(0.0, [self] { self->finish(); });
}

void AdPresentation::finish() {
    // The player's close and the timed close may both be queued; the exchange lets the first
    // through and the second returns here.
    if (!open_.exchange(false)) return;
    if (onClose_) onClose_();
    onClose_ = nullptr;
}

// --- AdObject ------------------------------------------------------------------------------

struct AdObject::Shared {
    // Held while a listener runs, so that the ad object's destruction waits for it.
    // Recursive: a listener may ask the ad for its last results.
    std::recursive_mutex mutex;
    AdService* service = nullptr;
    std::string adUnitId;  // the unit it was made for
    // Set by the worker when the initialize step succeeds, not when initialize() is called.
    bool initialized = false;
    bool loaded = false;
    // Set by the first accepted show and not reset, so one ad object gives at most one show.
    bool showRequested = false;
    // Cleared by the ad's destructor. Queued tasks keep Shared beyond that point and must check
    // this before they touch a listener.
    bool alive = true;
    AdPurpose purpose = AdPurpose::Lives;  // of adUnitId (when known) or of the loaded unit
    bool knownUnit = false;
    AdFuture lastInit;
    AdFuture lastLoad;
    AdFuture lastShow;
    // The listener pointers are borrowed: each must stay valid until it is replaced or the ad
    // object is destroyed.
    FullScreenContentListener* content = nullptr;
    PaidEventListener* paid = nullptr;
    UserEarnedRewardListener* reward = nullptr;
};

AdObject::AdObject(std::string adUnitId, AdService* service) : shared_(std::make_shared<Shared>()) {
    // The global service is read once, here. An ad made while it is null gives invalid futures
    // even if a service is set later.
    shared_->service = service != nullptr ? service : globalAdService;
    shared_->adUnitId = std::move(adUnitId);
    if (shared_->service != nullptr) {
        shared_->knownUnit =
            shared_->service->setting().purposeOf(shared_->adUnitId, shared_->purpose);
    }
}

AdObject::~AdObject() {
    std::lock_guard lock(shared_->mutex);
    shared_->alive = false;
    shared_->content = nullptr;
    shared_->paid = nullptr;
    shared_->reward = nullptr;
}

void AdObject::setFullScreenContentListener(FullScreenContentListener* listener) {
    std::lock_guard lock(shared_->mutex);
    shared_->content = listener;
}

void AdObject::setPaidEventListener(PaidEventListener* listener) {
    std::lock_guard lock(shared_->mutex);
    shared_->paid = listener;
}

AdFuture AdObject::initializeLastResult() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->lastInit;
}

AdFuture AdObject::loadAdLastResult() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->lastLoad;
}

AdFuture AdObject::showLastResult() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->lastShow;
}

AdFuture AdObject::initialize() {
    std::lock_guard lock(shared_->mutex);
    AdService* service = shared_->service;
    if (service == nullptr) return shared_->lastInit = AdFuture{};
    // A unit the setting does not know initializes like any other; its load fails.
    AdsSetting::Step step = shared_->knownUnit ? service->setting().of(shared_->purpose).initialize
                                               : AdsSetting::Step{AdOutcome::Complete, 0.0, 0, ""};
    // Captures Shared rather than this, because the ad object may be gone when the worker gets to
    // the task.
    std::shared_ptr<Shared> shared = shared_;
    shared_->lastInit = service->startStep(step, [shared] {
        std::lock_guard l(shared->mutex);
        shared->initialized = true;
    });
    return shared_->lastInit;
}

// An ad whose initialize step has not finished fails as uninitialized, whatever the unit. Calling
// this right after initialize(), with no advanceTo between, takes that branch.
AdFuture AdObject::loadAd(const std::string& adUnitId, const AdRequest& request) {
    (void)request;
    std::lock_guard lock(shared_->mutex);
    AdService* service = shared_->service;
    if (service == nullptr) return shared_->lastLoad = AdFuture{};
    // Kept local until the step succeeds, so a failed load leaves the purpose of an earlier one in
    // place.
    AdPurpose purpose = AdPurpose::Lives;
    if (!shared_->initialized) {
        shared_->lastLoad = service->failStep(kAdErrorUninitialized, "the ad is not initialized");
    } else if (!service->setting().purposeOf(adUnitId, purpose)) {
        shared_->lastLoad = service->failStep(kAdErrorInvalidRequest, "unknown ad unit");
    } else {
        std::shared_ptr<Shared> shared = shared_;
        shared_->lastLoad =
            service->startStep(service->setting().of(purpose).load, [shared, purpose] {
                std::lock_guard l(shared->mutex);
                shared->loaded = true;
                shared->purpose = purpose;
            });
    }
    return shared_->lastLoad;
}

// Queues the show step with two endings: shown reports and presents the ad, failed tells the
// content listener. The early refusals complete their future with an error but do not call that
// listener.
AdFuture AdObject::startShow(UserEarnedRewardListener* rewardListener) {
    std::lock_guard lock(shared_->mutex);
    AdService* service = shared_->service;
    if (service == nullptr) return shared_->lastShow = AdFuture{};
    if (!shared_->loaded) {
        return shared_->lastShow = service->failStep(kAdErrorAdNotReady, "no ad is loaded");
    }
    if (shared_->showRequested) {
        return shared_->lastShow =
                   service->failStep(kAdErrorAdAlreadyUsed, "the ad was already shown");
    }
    // Spent before the outcome is known, so a show that ends in an error uses up the ad as well.
    shared_->showRequested = true;
    shared_->reward = rewardListener;
    const AdsSetting::Purpose setting = service->setting().of(shared_->purpose);
    std::shared_ptr<Shared> shared = shared_;
    auto shown = [shared, setting, service] {
        std::lock_guard l(shared->mutex);
        // With the ad destroyed nothing is presented, though the future still completes.
        if (!shared->alive) return;
        if (shared->content) {
            shared->content->OnAdShowedFullScreenContent();
            shared->content->OnAdImpression();
        }
        if (setting.paid.enabled && shared->paid) {
            shared->paid->OnPaidEvent(AdValue{setting.paid.currencyCode, setting.paid.precisionType,
                                              setting.paid.valueMicros});
        }
        // The private constructor is out of make_shared's reach, hence new. now() is the time of
        // the current advance, not the step's due time: a show due at 11 that runs in
        // advanceTo(20) with open 5 closes at 25.
        auto presentation = std::shared_ptr<AdPresentation>(new AdPresentation(
            *service, shared->purpose, shared->adUnitId, service->now() + setting.open));
        presentation->self_ = presentation;
        presentation->onClose_ = [shared, setting] {
            std::lock_guard c(shared->mutex);
            if (!shared->alive) return;
            if (setting.reward && shared->reward) {
                shared->reward->OnUserEarnedReward(
                    AdReward{setting.rewardAmount, setting.rewardType});
            }
            if (setting.dismiss && shared->content) {
                shared->content->OnAdDismissedFullScreenContent();
            }
        };
        service->present(presentation);
        // Posted from the worker, so with an open time of 0 it runs within the same advanceTo.
        service->post(setting.open, [presentation] { presentation->finish(); });
    };
    auto failed = [shared](int error, const std::string& message) {
        std::lock_guard l(shared->mutex);
        if (shared->alive && shared->content) {
            shared->content->OnAdFailedToShowFullScreenContent(AdError{error, message});
        }
    };
    shared_->lastShow = service->startStep(setting.show, shown, failed);
    return shared_->lastShow;
}

RewardedAd::RewardedAd(std::string adUnitId, AdService* service)
    : AdObject(std::move(adUnitId), service) {}

InterstitialAd::InterstitialAd(std::string adUnitId, AdService* service)
    : AdObject(std::move(adUnitId), service) {}

// --- AdService -----------------------------------------------------------------------------

AdService::AdService(AdsSetting setting, double now) : setting_(std::move(setting)), now_(now) {
    worker_ = engine::startThread([this] { workerLoop(); });
}

AdService::~AdService() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep. Tasks still queued do not run, and their futures stay pending.
        stopping_ = true;
    }
    wake_.notify_all();
    idle_.notify_all();
    if (worker_.joinable()) worker_.join();
}

AdFuture AdService::initialize() {
    detail::logInfo("PLATFORM: advertising service initializing");
    return startStep(AdsSetting::Step{AdOutcome::Complete, 0.0, 0, ""});
}

double AdService::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

// If nextOrder_ was 3 at the last advance, released_ is 3: orders 0 to 2 may run once due, while a
// task the main thread posts afterwards gets order 3 and waits for the next advance, even with no
// delay.
bool AdService::topRunnable() const {
    if (tasks_.empty()) return false;
    const Task& top = tasks_.top();
    return top.due <= now_ && (top.fromWorker || top.order < released_);
}

void AdService::advanceTo(double now) {
    std::unique_lock lock(mutex_);
    // An earlier time leaves the clock alone, but the call still releases what was posted since
    // the last one.
    if (now > now_) now_ = now;
    released_ = nextOrder_;
    wake_.notify_all();
    // A listener that moves time itself must not wait for its own thread.
    if (std::this_thread::get_id() == worker_.get_id()) return;
    // running_ is tested too, because a task has left the queue while it still runs and may post
    // more.
    idle_.wait(lock, [this] { return stopping_ || (!running_ && !topRunnable()); });
}

void AdService::post(double delay, std::function<void()> run) {
    std::lock_guard lock(mutex_);
    Task task;
    task.due = now_ + delay;
    // Breaks ties, so tasks with the same due time run in the order they were posted.
    task.order = nextOrder_++;
    task.fromWorker = std::this_thread::get_id() == worker_.get_id();
    task.run = std::move(run);
    tasks_.push(std::move(task));
    wake_.notify_all();
}

// Invalid gives an empty future and Never a pending one; neither queues a task or runs a callback.
// An Error step whose code is 0 counts as success: its message is dropped and then() runs.
AdFuture AdService::startStep(const AdsSetting::Step& step, std::function<void()> then,
                              std::function<void(int, const std::string&)> failed) {
    if (step.outcome == AdOutcome::Invalid) return AdFuture{};
    auto state = std::make_shared<AdFuture::State>();
    if (step.outcome == AdOutcome::Never) return AdFuture{state};
    const int error = step.outcome == AdOutcome::Error ? step.errorCode : kAdErrorNone;
    const std::string message = error == kAdErrorNone ? std::string() : step.message;
    post(step.delay, [state, error, message, then = std::move(then), failed = std::move(failed)] {
        // What the step did is in place before the caller can see it complete.
        if (error == kAdErrorNone && then) then();
        if (error != kAdErrorNone && failed) failed(error, message);
        AdFuture::complete(*state, error, message);
    });
    return AdFuture{state};
}

AdFuture AdService::failStep(int error, const std::string& message) {
    return startStep(AdsSetting::Step{AdOutcome::Error, 0.0, error, message});
}

void AdService::present(std::shared_ptr<AdPresentation> presentation) {
    std::lock_guard lock(mutex_);
    presentations_.push_back(std::move(presentation));
}

// Hands ads out in the order they were shown. One that closed while waiting is still returned, so
// isOpen() can already be false.
std::shared_ptr<AdPresentation> AdService::takePresentation() {
    std::lock_guard lock(mutex_);
    if (presentations_.empty()) return nullptr;
    std::shared_ptr<AdPresentation> next = std::move(presentations_.front());
    presentations_.pop_front();
    return next;
}

void AdService::workerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || topRunnable(); });
        if (stopping_) break;
        Task task = tasks_.top();
        tasks_.pop();
        running_ = true;
        // Tasks call now(), post() and present(), which take this non-recursive mutex, so holding
        // it here would deadlock.
        lock.unlock();
        task.run();
        lock.lock();
        running_ = false;
        if (!topRunnable()) idle_.notify_all();
    }
}

}  // namespace platform
