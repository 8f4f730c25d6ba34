/*
 * Imitates a remote service with threads: a request that is to complete or fail gets a worker,
 * which waits out the delay and then fills the state shared with the caller's Future. One mutex
 * guards the setting, the active values, the last results and the running count. Each state has
 * its own mutex, taken second where both are held. Workers are joined only on destruction.
 */
#include "platform/RemoteConfig.h"

#include <algorithm>
#include <chrono>

#include "engine/core/SignalStack.h"

namespace platform {

FutureStatus Future::status() const {
    if (!state_) return FutureStatus::Invalid;
    std::lock_guard lock(state_->mutex);
    return state_->status;
}

int Future::error() const {
    if (!state_) return 0;
    std::lock_guard lock(state_->mutex);
    return state_->error;
}

RemoteConfig::RemoteConfig(ServicesSetting::Remote setting) : setting_(std::move(setting)) {}

RemoteConfig::~RemoteConfig() {
    {
        // The flag is set under the lock so that a worker about to wait cannot miss it. The lock
        // is released before the joins, because the workers need it to finish. Requests cut short
        // stay Pending.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cv_.notify_all();
    for (std::thread& t : workers_) {
        if (t.joinable()) t.join();
    }
}

void RemoteConfig::configure(ServicesSetting::Remote setting) {
    std::lock_guard lock(mutex_);
    setting_ = std::move(setting);
}

Future RemoteConfig::startRemembered(ServicesSetting::Request ServicesSetting::Remote::*which,
                                     bool activates, Future& last) {
    ServicesSetting::Request request;
    {
        std::lock_guard lock(mutex_);
        request = setting_.*which;
    }
    // Called without the lock, since start takes the same mutex, which is not recursive.
    Future f = start(request, activates);
    std::lock_guard lock(mutex_);
    last = f;
    return f;
}

Future RemoteConfig::ensureInitialized() {
    return startRemembered(&ServicesSetting::Remote::init, false, lastInit_);
}

Future RemoteConfig::ensureInitializedLastResult() const {
    std::lock_guard lock(mutex_);
    return lastInit_;
}

Future RemoteConfig::fetchAndActivate() {
    return startRemembered(&ServicesSetting::Remote::fetch, true, lastFetch_);
}

Future RemoteConfig::fetchAndActivateLastResult() const {
    std::lock_guard lock(mutex_);
    return lastFetch_;
}

std::string RemoteConfig::getString(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = active_.find(key);
    return it == active_.end() ? std::string() : it->second;
}

Future RemoteConfig::start(const ServicesSetting::Request& request, bool activates) {
    if (request.outcome == RemoteOutcome::Invalid) return Future{};
    auto state = std::make_shared<Future::State>();
    // No thread is started or counted, so the result stays Pending and waitIdle does not wait for
    // it.
    if (request.outcome == RemoteOutcome::Never) return Future{state};
    int error = request.outcome == RemoteOutcome::Error ? request.errorCode : 0;
    // Clamped here too (the setting can be given in code): beyond the limit the deadline in
    // nanoseconds overflows, and the request would complete at once.
    const double seconds =
        request.delay >= 0.0 ? std::min(request.delay, ServicesSetting::kMaxDelay) : 0.0;
    auto delay = std::chrono::duration<double>(seconds);
    // Held until the thread is stored; the new worker blocks on this mutex until then.
    std::lock_guard lock(mutex_);
    ++running_;
    workers_.push_back(engine::startThread([this, state, error, activates, delay] {
        {
            std::unique_lock wait(mutex_);
            cv_.wait_for(wait, delay, [this] { return stopping_; });
            if (stopping_) {
                --running_;
                cv_.notify_all();
                return;
            }
        }
        complete(state, error, activates);
    }));
    return Future{state};
}

void RemoteConfig::complete(const std::shared_ptr<Future::State>& state, int error,
                            bool activates) {
    std::lock_guard lock(mutex_);
    // The values are copied when the request completes, so a configure during the delay still
    // counts. They replace the old ones as a whole; a failed fetch keeps them.
    if (activates && error == 0) active_ = setting_.values;
    {
        std::lock_guard s(state->mutex);
        state->error = error;
        // Set after the values, so whoever sees Complete can already read them.
        state->status = FutureStatus::Complete;
    }
    --running_;
    cv_.notify_all();
}

void RemoteConfig::waitIdle() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return running_ == 0; });
}

}  // namespace platform

platform::RemoteConfig* globalRemoteConfig = nullptr;
