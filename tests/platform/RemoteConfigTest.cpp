#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/RemoteConfig.h"

using platform::FutureStatus;
using platform::RemoteConfig;
using platform::RemoteOutcome;
using platform::ServicesSetting;

namespace {

ServicesSetting::Remote remote(RemoteOutcome init, RemoteOutcome fetch) {
    ServicesSetting::Remote r;
    r.init.outcome = init;
    r.fetch.outcome = fetch;
    r.values["interstitial_ad"] = R"({"after": 30})";
    return r;
}

TEST(RemoteConfigTest, LastResultsAreInvalidBeforeAnyRequest) {
    RemoteConfig rc;
    EXPECT_EQ(rc.ensureInitializedLastResult().status(), FutureStatus::Invalid);
    EXPECT_EQ(rc.fetchAndActivateLastResult().status(), FutureStatus::Invalid);
    EXPECT_EQ(rc.getString("interstitial_ad"), "");
}

TEST(RemoteConfigTest, CompletesOnItsOwnThreadAndActivatesValues) {
    RemoteConfig rc(remote(RemoteOutcome::Complete, RemoteOutcome::Complete));
    rc.ensureInitialized();
    rc.waitIdle();
    EXPECT_EQ(rc.ensureInitializedLastResult().status(), FutureStatus::Complete);
    EXPECT_EQ(rc.ensureInitializedLastResult().error(), 0);
    EXPECT_EQ(rc.getString("interstitial_ad"), "");  // not fetched yet
    rc.fetchAndActivate();
    rc.waitIdle();
    EXPECT_EQ(rc.fetchAndActivateLastResult().status(), FutureStatus::Complete);
    EXPECT_EQ(rc.getString("interstitial_ad"), R"({"after": 30})");
    EXPECT_EQ(rc.getString("other"), "");
}

TEST(RemoteConfigTest, DelayedResultIsPendingUntilItsTime) {
    ServicesSetting::Remote r = remote(RemoteOutcome::Complete, RemoteOutcome::Complete);
    r.init.delay = 60.0;  // far longer than the test runs
    RemoteConfig rc(r);
    platform::Future f = rc.ensureInitialized();
    EXPECT_EQ(f.status(), FutureStatus::Pending);
    EXPECT_EQ(rc.ensureInitializedLastResult().status(), FutureStatus::Pending);
    // Destroying the service stops its worker without waiting for the delay.
}

// A delay the wait cannot hold (its deadline in nanoseconds overflows) once completed the request
// at once; given in code, past the setting's clamp, it stays pending.
TEST(RemoteConfigTest, HugeDelayStaysPending) {
    ServicesSetting::Remote r = remote(RemoteOutcome::Complete, RemoteOutcome::Complete);
    r.init.delay = 1e10;
    r.fetch.delay = std::numeric_limits<double>::infinity();
    RemoteConfig rc(r);
    platform::Future init = rc.ensureInitialized();
    platform::Future fetch = rc.fetchAndActivate();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(init.status(), FutureStatus::Pending);
    EXPECT_EQ(fetch.status(), FutureStatus::Pending);
    EXPECT_EQ(rc.getString("interstitial_ad"), "");
}

TEST(RemoteConfigTest, OutcomesFromTheSetting) {
    ServicesSetting::Remote r = remote(RemoteOutcome::Error, RemoteOutcome::Never);
    r.init.errorCode = 4;
    RemoteConfig rc(r);
    rc.ensureInitialized();
    rc.fetchAndActivate();
    rc.waitIdle();
    EXPECT_EQ(rc.ensureInitializedLastResult().status(), FutureStatus::Complete);
    EXPECT_EQ(rc.ensureInitializedLastResult().error(), 4);
    EXPECT_EQ(rc.fetchAndActivateLastResult().status(), FutureStatus::Pending);
    EXPECT_EQ(rc.getString("interstitial_ad"), "");

    rc.configure(remote(RemoteOutcome::Invalid, RemoteOutcome::Error));
    EXPECT_EQ(rc.ensureInitialized().status(), FutureStatus::Invalid);
    rc.fetchAndActivate();
    rc.waitIdle();
    // A fetch that completes with an error activates nothing.
    EXPECT_EQ(rc.fetchAndActivateLastResult().status(), FutureStatus::Complete);
    EXPECT_NE(rc.fetchAndActivateLastResult().error(), 0);
    EXPECT_EQ(rc.getString("interstitial_ad"), "");
}

// The hand-off between the service's threads and the main thread: requests complete on their
// own threads while the main thread polls their results, reads values and changes the setting,
// and a second reader polls too. Every result ends complete with the values of a setting that
// was in force. (The thread-sanitizer build of scripts/test runs this for data races.)
TEST(RemoteConfigTest, RequestsCompleteWhileOtherThreadsPoll) {
    ServicesSetting::Remote first = remote(RemoteOutcome::Complete, RemoteOutcome::Complete);
    ServicesSetting::Remote second = first;
    second.values["interstitial_ad"] = R"({"after": 60})";
    RemoteConfig rc(first);
    std::atomic<bool> done{false};
    std::atomic<int> seen{0};
    std::thread reader([&] {
        while (!done.load()) {
            const std::string value = rc.getString("interstitial_ad");
            if (!value.empty()) seen.fetch_add(1);
            (void)rc.fetchAndActivateLastResult().status();
            (void)rc.ensureInitializedLastResult().error();
        }
    });
    std::vector<platform::Future> results;
    for (int i = 0; i < 40; ++i) {
        results.push_back(i % 2 == 0 ? rc.fetchAndActivate() : rc.ensureInitialized());
        (void)results.front().status();
        (void)rc.getString("interstitial_ad");
        if (i == 20) rc.configure(second);
    }
    rc.waitIdle();
    done.store(true);
    reader.join();
    for (const platform::Future& f : results) {
        EXPECT_EQ(f.status(), FutureStatus::Complete);
        EXPECT_EQ(f.error(), 0);
    }
    const std::string value = rc.getString("interstitial_ad");
    EXPECT_TRUE(value == R"({"after": 30})" || value == R"({"after": 60})") << value;
}

}  // namespace
