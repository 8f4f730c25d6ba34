#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ServicesSetting.h"

namespace platform {

// Status of a pending result of an outside service.
enum class FutureStatus { Complete, Pending, Invalid };

// A pending result: shared between the service's worker thread, which completes
// it, and the main thread, which polls it. A default-constructed one is invalid.
class Future {
public:
    Future() = default;
    [[nodiscard]] FutureStatus status() const;
    // The error code of a completed result (0 = success).
    [[nodiscard]] int error() const;

private:
    friend class RemoteConfig;
    struct State {
        mutable std::mutex mutex;
        FutureStatus status = FutureStatus::Pending;
        int error = 0;
    };
    explicit Future(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

// The remote-configuration service stand-in. Initialize and fetch-and-activate
// return pending results that complete on the service's own thread after the
// delay of the setting, with the outcome of the setting (complete, error,
// invalid, never). The values of the setting become readable with getString once
// a fetch has completed. The last result of each operation is kept: invalid
// before the first request.
class RemoteConfig {
public:
    RemoteConfig() = default;
    explicit RemoteConfig(ServicesSetting::Remote setting);
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Replaces the setting used by later requests.
    void configure(ServicesSetting::Remote setting);

    Future ensureInitialized();
    [[nodiscard]] Future ensureInitializedLastResult() const;
    Future fetchAndActivate();
    [[nodiscard]] Future fetchAndActivateLastResult() const;
    // The activated text of a key; empty before a completed fetch or for a key
    // without a value.
    [[nodiscard]] std::string getString(const std::string& key) const;

    // Waits until every request whose outcome is not "never" has completed
    // (tests).
    void waitIdle();

private:
    Future start(const ServicesSetting::Request& request, bool activates);
    // Starts the request the setting holds for this call and remembers it as the last result.
    Future startRemembered(ServicesSetting::Request ServicesSetting::Remote::*which, bool activates,
                           Future& last);
    void complete(const std::shared_ptr<Future::State>& state, int error, bool activates);

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool stopping_ = false;
    int running_ = 0;  // worker threads that will complete a result
    ServicesSetting::Remote setting_;
    std::map<std::string, std::string> active_;
    Future lastInit_;
    Future lastFetch_;
    std::vector<std::thread> workers_;
};

}  // namespace platform

// The process-wide remote-configuration service, set by start-up (nullptr until
// then; the profile then treats remote configuration as unavailable).
extern platform::RemoteConfig* globalRemoteConfig;
