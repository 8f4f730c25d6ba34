// Remote configuration of the interstitial policy, the policy itself and the
// "rc" text every analytics event carries.
#include <cstdio>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "platform/Analytics.h"
#include "platform/RemoteConfig.h"
#include "profile/Context.h"
#include "profile/detail/PolicyJson.h"

namespace vantile {

namespace {

// Level indexes that never get an interstitial.
bool excludedLevel(int n) {
    return n == 17 || n == 31 || n == 57;
}

}  // namespace

// The "rc" text is built at the moment of sending, so an event reports the limits in force then.
void Context::sendEvent(const char* name) const {
    platform::Analytics::instance().logEvent(name, {{"rc", getRemoteConfig()}});
}

// Each call does one step and never waits: first initialization is polled, then the fetch, with
// the two handled flags remembering the stage between calls. False means call again.
bool Context::loadRemoteConfig() {
    const double now = engine::now();
    if (run_.rcStart == 0) run_.rcStart = now;
    // The limit covers both stages together, counted from the first call.
    if (now - run_.rcStart > kRemoteConfigTimeout) {
        sendEvent("rc_timedout");
        return true;
    }
    if (!run_.rcInitHandled) {
        platform::FutureStatus status =
            globalRemoteConfig != nullptr
                ? globalRemoteConfig->ensureInitializedLastResult().status()
                : platform::FutureStatus::Invalid;
        switch (status) {
            case platform::FutureStatus::Complete:
                // Only starts the fetch; later calls poll its result in the second stage.
                globalRemoteConfig->fetchAndActivate();
                run_.rcInitHandled = true;
                return false;
            case platform::FutureStatus::Pending:
                engine::log(engine::LogLevel::Info, "rc: pending...");
                return false;
            // A null globalRemoteConfig also ends up here. Both flags are set because without
            // initialization there is no fetch to poll.
            case platform::FutureStatus::Invalid:
                engine::log(engine::LogLevel::Info, "rc: invalid...");
                sendEvent("rc_invalid_init");
                run_.rcInitHandled = true;
                run_.rcFetchHandled = true;
                return true;
        }
    }
    if (!run_.rcFetchHandled) {
        platform::FutureStatus status =
            globalRemoteConfig != nullptr
                ? globalRemoteConfig->fetchAndActivateLastResult().status()
                : platform::FutureStatus::Invalid;
        switch (status) {
            case platform::FutureStatus::Pending:
                engine::log(engine::LogLevel::Info, "rc: pending...");
                return false;
            case platform::FutureStatus::Invalid:
                engine::log(engine::LogLevel::Info, "rc: invalid...");
                sendEvent("rc_invalid_fetch");
                run_.rcFetchHandled = true;
                // The stage is finished although this returns false; the next call skips both
                // stages and reaches the final return true.
                return false;
            case platform::FutureStatus::Complete:
                // The policy is applied before the event, so "rc_success" already carries the new
                // limits.
                setInterstitialAd(globalRemoteConfig->getString("interstitial_ad"));
                sendEvent("rc_success");
                run_.rcFetchHandled = true;
                return false;
        }
    }
    return true;
}

// Text that does not parse changes nothing, and a field missing from the policy keeps its current
// limit.
void Context::setInterstitialAd(const std::string& json) {
    detail::Policy policy;
    if (!detail::parsePolicy(json, policy)) return;
    // The applied values, 0 for one not applied.
    int after = 0, count = 0, level = 0, timeout = 0;
    if (policy.after) interstitialAfterLimit = after = *policy.after;
    if (policy.count) interstitialCountLimit = count = *policy.count;
    if (policy.level) interstitialLevelLimit = level = *policy.level;
    // A timeout below 3 seconds is ignored: with 10 in force, a received 2 leaves 10.
    if (policy.timeout && *policy.timeout >= 3)
        interstitialTimeoutLimit = timeout = *policy.timeout;
    engine::log(engine::LogLevel::Info, "rc: after %d count %d level %d timeout %d", after, count,
                level, timeout);
    if (after != 0 || count != 0 || level != 0 || timeout != 0) update();
}

// A true result uses up the turn: the count and time restart and are saved, so call it once per
// decision. The two level tests come first and leave both untouched.
bool Context::checkInterstitial(int n) {
    if (excludedLevel(n)) return false;
    if (n < interstitialLevelLimit) return false;
    const double now = engine::now();
    const double due = interstitialLast + static_cast<double>(interstitialAfterLimit) * 60.0;
    // Either enough time or enough wins suffices. With limits of 60 minutes and 3 wins and the
    // last one at 1000, due is 4600: at 4600 with 2 wins the answer is no, at 4601 it is yes, and
    // a third win makes it yes earlier.
    if (!(now > due) && interstitialCount < interstitialCountLimit) return false;
    interstitialCount = 0;
    interstitialLast = now;
    update();
    return true;
}

void Context::incrementForInterstitial() {
    // Stops at the maximum, since overflowing a signed int is undefined.
    if (interstitialCount < INT32_MAX) ++interstitialCount;
    update();
}

int Context::getInterstitialTimeout() const {
    return interstitialTimeoutLimit;
}

std::string Context::getRemoteConfig() const {
    // Four ints of at most 11 characters, four letters and the terminator need 49 bytes, so
    // nothing is cut. Limits of 60, 3, 4 and 10 give "a60c3l4t10".
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "a%dc%dl%dt%d", interstitialAfterLimit,
                  interstitialCountLimit, interstitialLevelLimit, interstitialTimeoutLimit);
    return buffer;
}

}  // namespace vantile
