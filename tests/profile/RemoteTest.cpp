// The remote interstitial policy, the interstitial rule, the "rc" text and the
// remote-configuration poll with its 30-second time-out.
#include <chrono>
#include <filesystem>
#include <thread>

#include "ProfileFixture.h"

namespace vantile {

namespace {

using platform::RemoteOutcome;

// The four limits in the order used by every expected list below, such as {60, 3, 4, 10}.
struct Limits {
    int after, count, level, timeout;
    bool operator==(const Limits&) const = default;
};

// Copies the values out of the context, so a result taken before a call can be compared with one
// taken after it.
Limits limits() {
    const Context* c = Context::getInstance();
    return {c->interstitialAfterLimit, c->interstitialCountLimit, c->interstitialLevelLimit,
            c->interstitialTimeoutLimit};
}

// Loads the profile before each test, so policies are applied to a loaded context with its default
// limits.
class RemoteTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        ctx()->load();
        // A first start saves by itself; newSaves() counts only what comes after this point.
        saves_ = ctx()->saveCount();
    }
    int newSaves() const { return ctx()->saveCount() - saves_; }
    int saves_ = 0;
};

// One policy text with the limits it must leave. The name becomes part of the gtest name, so it
// must be unique and hold only letters, digits or underscores.
struct PolicyCase {
    const char* name;
    const char* json;
    Limits expected;
    bool saves;
};

class Policy : public RemoteTest, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(Policy, AppliesIntegerMembers) {
    // The expected lists repeat these defaults for each member that is not applied, so a changed
    // default stops the test here.
    ASSERT_EQ(limits(), (Limits{60, 3, 4, 10}));
    ctx()->setInterstitialAd(GetParam().json);
    EXPECT_EQ(limits(), GetParam().expected);
    EXPECT_EQ(newSaves(), GetParam().saves ? 1 : 0);
}

// Members are judged one by one: in "tooBigForInt" 4294967296 is 2 to the power of 32 and is
// ignored, while the count of -7 beside it is applied. A time-out counts from 3 up, so 2 leaves
// the 10 in place. An "after" of 0 is applied but causes no save. Text after the closing brace
// rejects the whole policy, even its valid members.
INSTANTIATE_TEST_SUITE_P(
    Cases, Policy,
    ::testing::Values(
        PolicyCase{
            "all", R"({"after": 30, "count": 2, "level": 6, "timeout": 2})", {30, 2, 6, 10}, true},
        PolicyCase{"timeoutFromThree", R"({"timeout": 3})", {60, 3, 4, 3}, true},
        PolicyCase{"afterZeroDoesNotSave", R"({"after": 0})", {0, 3, 4, 10}, false},
        PolicyCase{"notJson", "abc", {60, 3, 4, 10}, false},
        PolicyCase{"empty", "", {60, 3, 4, 10}, false},
        PolicyCase{"array", "[1, 2]", {60, 3, 4, 10}, false},
        PolicyCase{"wrongTypes",
                   R"({"after": "30", "count": 2.5, "level": true, "timeout": null})",
                   {60, 3, 4, 10},
                   false},
        PolicyCase{"tooBigForInt", R"({"after": 4294967296, "count": -7})", {60, -7, 4, 10}, true},
        PolicyCase{"trailingGarbage", R"({"after": 30} x)", {60, 3, 4, 10}, false},
        PolicyCase{"unknownMembers", R"({"other": 5, "level": 9})", {60, 3, 9, 10}, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RemoteTest, PolicyLogsTheAppliedValues) {
    engine::testing::LogCapture log;
    ctx()->setInterstitialAd(R"({"count": 2, "timeout": 1})");
    // The line shows 0 for members that are absent or refused, not the limits in force: "after"
    // and "level" were not given and a time-out of 1 is too small.
    EXPECT_EQ(log.count("after 0 count 2 level 0 timeout 0"), 1);
}

// Every file of the JSON corpus: no crash; a file the parser must reject changes
// nothing and saves nothing.
TEST_F(RemoteTest, JsonCorpus) {
    // In this corpus a file name starting with n_ marks a text that must be rejected. The others
    // only have to be survived, since some of them may be accepted.
    const std::filesystem::path corpus = std::string(VANTILE_CORPORA_DIR) + "/json";
    int files = 0, rejected = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Taken again for each file, because an accepted file before it may have changed the
        // limits.
        const Limits before = limits();
        const int savesBefore = ctx()->saveCount();
        ctx()->setInterstitialAd(text.str());
        ++files;
        if (entry.path().filename().string().rfind("n_", 0) == 0) {
            ++rejected;
            EXPECT_EQ(limits(), before) << entry.path();
            EXPECT_EQ(ctx()->saveCount(), savesBefore) << entry.path();
        }
    }
    // An empty or incomplete folder would let the loop pass without testing anything. The counts
    // have to be updated together with the corpus.
    EXPECT_EQ(files, 318);
    EXPECT_EQ(rejected, 188);
}

TEST_F(RemoteTest, RcTextOnTheLimits) {
    // Each letter is followed by its limit: a for after, c for count, l for level, t for time-out.
    // Negative numbers, 0 and the largest int are written out in full.
    EXPECT_EQ(ctx()->getRemoteConfig(), "a60c3l4t10");
    ctx()->setInterstitialAd(R"({"after": -5, "count": 2147483647, "level": 0, "timeout": 99})");
    EXPECT_EQ(ctx()->getRemoteConfig(), "a-5c2147483647l0t99");
    EXPECT_EQ(ctx()->getInterstitialTimeout(), 99);
}

// --- The interstitial rule ---------------------------------------------------

TEST_F(RemoteTest, NeverForExcludedLevelsOrBelowTheLevelLimit) {
    // 100 is far over the count limit of 3, and the last showing is long ago, so only the level
    // can be the reason for a refusal.
    ctx()->interstitialCount = 100;
    ctx()->interstitialLast = 0;  // long due by time too
    // 17, 31 and 57 are above the level limit and still excluded; 0 and 3 are below the limit of
    // 4. The check at the end shows that 4 itself is allowed.
    for (int n : {17, 31, 57, 0, 3}) EXPECT_FALSE(ctx()->checkInterstitial(n)) << n;
    EXPECT_EQ(newSaves(), 0);
    EXPECT_TRUE(ctx()->checkInterstitial(4));
}

TEST_F(RemoteTest, DueAfterCountLimitWins) {
    ctx()->interstitialLast = clock_.now();
    ctx()->interstitialCount = 0;
    // The check is refused at counts 0, 1 and 2. The third increment reaches the limit of 3, and
    // the count is in the saved file by then.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(ctx()->checkInterstitial(10)) << i;
        ctx()->incrementForInterstitial();
    }
    EXPECT_EQ(saved().at("interstitial_count").asInt(), 3);
    // Five seconds are far less than the time limit, so the count alone makes the next check
    // succeed.
    clock_.advance(5);
    EXPECT_TRUE(ctx()->checkInterstitial(10));
    // A positive answer also resets the count, stores the current time and saves both. Asking is
    // therefore not free of effects, and the same question right afterwards gets a no.
    EXPECT_EQ(ctx()->interstitialCount, 0);
    EXPECT_DOUBLE_EQ(ctx()->interstitialLast, clock_.now());
    EXPECT_DOUBLE_EQ(saved().at("interstitial_last").asDouble(), clock_.now());
    EXPECT_FALSE(ctx()->checkInterstitial(10));
}

TEST_F(RemoteTest, DueAfterTheTimeLimit) {
    // So far below zero that the count limit cannot be reached here.
    ctx()->interstitialCount = -10000000;  // an old profile: only time counts
    ctx()->interstitialLast = clock_.now();
    // The limit is in minutes: 60 times 60 gives 3600 seconds. Exactly that long is not enough,
    // but a thousandth more is.
    clock_.advance(3600);
    EXPECT_FALSE(ctx()->checkInterstitial(10));  // not later than the limit
    clock_.advance(0.001);
    EXPECT_TRUE(ctx()->checkInterstitial(10));
}

TEST_F(RemoteTest, AfterLimitZeroShowsOneEveryLevel) {
    // With a limit of 0 minutes, half a second since the last one is already late enough. The
    // level limit still holds, so level 3 is refused.
    ctx()->setInterstitialAd(R"({"after": 0})");
    ctx()->interstitialLast = clock_.now();
    ctx()->interstitialCount = 0;
    clock_.advance(0.5);
    EXPECT_TRUE(ctx()->checkInterstitial(4));
    clock_.advance(0.5);
    EXPECT_TRUE(ctx()->checkInterstitial(5));
    EXPECT_FALSE(ctx()->checkInterstitial(3));
}

TEST_F(RemoteTest, HugeAfterLimitDoesNotOverflow) {
    // 2147483647 minutes are 128849018820 seconds. Multiplied in 32 bits, this would wrap to -60
    // and make an interstitial due at once.
    ctx()->interstitialAfterLimit = INT32_MAX;
    ctx()->interstitialLast = clock_.now();
    ctx()->interstitialCount = 0;
    clock_.advance(1e6);
    EXPECT_FALSE(ctx()->checkInterstitial(10));
}

// --- The poll ---------------------------------------------------------------

class RemotePoll : public RemoteTest {
protected:
    // Sets up a service with the given results and makes it the global one. It must be called
    // before the first poll, and it returns only once the service is idle, so the initialization
    // has gone as far as it will.
    void start(RemoteOutcome init, RemoteOutcome fetch, const std::string& value,
               double fetchDelay = 0) {
        platform::ServicesSetting::Remote r;
        r.init.outcome = init;
        r.fetch.outcome = fetch;
        r.fetch.delay = fetchDelay;
        r.values["interstitial_ad"] = value;
        service_ = std::make_unique<platform::RemoteConfig>(r);
        globalRemoteConfig = service_.get();
        // SetUp loaded the profile before this service existed, so the request is made here by
        // hand.
        service_->ensureInitialized();  // what loading the profile asks for
        service_->waitIdle();
    }
    // The global pointer is cleared before the service is destroyed, so nothing can reach it
    // afterwards.
    void TearDown() override {
        globalRemoteConfig = nullptr;
        service_.reset();
        RemoteTest::TearDown();
    }
    // Every event carries the "rc" text of the moment it was sent; here the
    // limits do not change after the events, so all carry the same one.
    static void expectRcOnEveryEvent(const std::string& rc) {
        for (const auto& e : platform::Analytics::instance().sent()) {
            const auto* v = e.find("rc");
            ASSERT_NE(v, nullptr) << e.name;
            EXPECT_EQ(std::get<std::string>(*v), rc) << e.name;
            // "rc" must be the only parameter, so these events carry nothing else.
            EXPECT_EQ(e.params.size(), 1u) << e.name;
        }
    }
    std::unique_ptr<platform::RemoteConfig> service_;
};

TEST_F(RemotePoll, LoadingAsksTheServiceToInitialize) {
    // A service of its own, not the one from start(), because here load() itself must make the
    // request.
    platform::RemoteConfig rc;
    globalRemoteConfig = &rc;
    // SetUp has already loaded the context; only a reset makes the next load() a full one.
    ctx()->reset();
    ctx()->load();
    EXPECT_NE(rc.ensureInitializedLastResult().status(), platform::FutureStatus::Invalid);
    // Must come before the end of the test, where the local service is destroyed.
    globalRemoteConfig = nullptr;
}

TEST_F(RemotePoll, SuccessIsReportedByThePollAfterTheOneThatApplied) {
    start(RemoteOutcome::Complete, RemoteOutcome::Complete, R"({"after": 20, "level": 7})");
    EXPECT_FALSE(ctx()->loadRemoteConfig());  // initialized: asks for the fetch
    service_->waitIdle();
    // The poll that applies the value sends the event but still answers false; true comes one poll
    // later. More polls do not send the event again.
    EXPECT_FALSE(ctx()->loadRemoteConfig());  // applies the value
    EXPECT_EQ(limits(), (Limits{20, 3, 7, 10}));
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"rc_success"}));
    EXPECT_TRUE(ctx()->loadRemoteConfig());
    EXPECT_TRUE(ctx()->loadRemoteConfig());
    EXPECT_EQ(eventNames().size(), 1u);
    expectRcOnEveryEvent("a20c3l7t10");
    EXPECT_EQ(saved().at("interstitial_after_limit").asInt(), 20);
}

// The splash polls every frame while the fetch completes on the service's own thread: the
// poll sees it pending, then applies it once and reports the success once. (The
// thread-sanitizer build of scripts/test runs this for data races in the hand-off.)
TEST_F(RemotePoll, PollsWhileTheFetchCompletesOnItsThread) {
    start(RemoteOutcome::Complete, RemoteOutcome::Complete, R"({"count": 5})", 0.05);
    int polls = 0;
    // The 5000 rounds are a bound, so a poll that never finishes fails the test instead of hanging
    // it.
    while (!ctx()->loadRemoteConfig() && polls < 5000) {
        ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(polls, 2);  // asked for the fetch, saw it pending at least once, applied it
    EXPECT_LT(polls, 5000);
    EXPECT_EQ(limits(), (Limits{60, 5, 4, 10}));
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"rc_success"}));
}

TEST_F(RemotePoll, PendingUntilTheTimeOut) {
    // The initialization never completes, so only the clock can end the polling.
    start(RemoteOutcome::Never, RemoteOutcome::Complete, "{}");
    engine::testing::LogCapture log;
    EXPECT_FALSE(ctx()->loadRemoteConfig());
    // The virtual clock jumps ahead, so the test does not really wait 30 seconds.
    clock_.advance(30.0);
    EXPECT_FALSE(ctx()->loadRemoteConfig());  // 30 s is not more than 30 s
    EXPECT_EQ(log.count("rc: pending..."), 2);
    EXPECT_TRUE(eventNames().empty());
    clock_.advance(0.5);
    EXPECT_TRUE(ctx()->loadRemoteConfig());
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"rc_timedout"}));
    expectRcOnEveryEvent("a60c3l4t10");
}

TEST_F(RemotePoll, ResultAfterTheTimeOutIsNotApplied) {
    // The fetch completes on the service's thread a moment after it is asked for.
    start(RemoteOutcome::Complete, RemoteOutcome::Complete, R"({"after": 1})", 0.2);
    EXPECT_FALSE(ctx()->loadRemoteConfig());
    // The clock passes the time-out while the fetch, delayed by 0.2 seconds on its own thread, is
    // still under way.
    clock_.advance(30.5);
    EXPECT_TRUE(ctx()->loadRemoteConfig());
    service_->waitIdle();
    // Proves that a result was there to be applied, so the unchanged limits below are due to the
    // time-out.
    EXPECT_EQ(service_->fetchAndActivateLastResult().status(), platform::FutureStatus::Complete);
    EXPECT_TRUE(ctx()->loadRemoteConfig());  // still timed out: nothing applied
    EXPECT_EQ(limits(), (Limits{60, 3, 4, 10}));
    // Unlike rc_success, this event is sent by each poll after the time-out, hence twice.
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"rc_timedout", "rc_timedout"}));
}

TEST_F(RemotePoll, InvalidInitializationGoesOnAtOnce) {
    start(RemoteOutcome::Invalid, RemoteOutcome::Complete, R"({"after": 1})");
    engine::testing::LogCapture log;
    // An invalid initialization ends the polling on the first call, without waiting for the
    // time-out, and is reported only once.
    EXPECT_TRUE(ctx()->loadRemoteConfig());
    EXPECT_EQ(log.count("rc: invalid..."), 1);
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"rc_invalid_init"}));
    EXPECT_TRUE(ctx()->loadRemoteConfig());
    EXPECT_EQ(eventNames().size(), 1u);
    EXPECT_EQ(limits(), (Limits{60, 3, 4, 10}));
}

TEST_F(RemotePoll, NoServiceCountsAsInvalidInitialization) {
    // Having no service at all takes the same path and sends the same event, so the game starts
    // without one.
    globalRemoteConfig = nullptr;
    EXPECT_TRUE(ctx()->loadRemoteConfig());
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"rc_invalid_init"}));
}

TEST_F(RemotePoll, InvalidFetch) {
    start(RemoteOutcome::Complete, RemoteOutcome::Invalid, R"({"after": 1})");
    // The first poll asks for the fetch, the second finds it invalid and sends the event, and the
    // third answers true.
    EXPECT_FALSE(ctx()->loadRemoteConfig());
    EXPECT_FALSE(ctx()->loadRemoteConfig());
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"rc_invalid_fetch"}));
    EXPECT_TRUE(ctx()->loadRemoteConfig());
    EXPECT_EQ(limits(), (Limits{60, 3, 4, 10}));
}

TEST_F(RemotePoll, FetchCompletedWithAnErrorStillCountsAsDone) {
    start(RemoteOutcome::Complete, RemoteOutcome::Error, R"({"after": 1})");
    EXPECT_FALSE(ctx()->loadRemoteConfig());
    // Waits until the failed fetch has finished, so the next poll sees its end and not a pending
    // one.
    service_->waitIdle();
    EXPECT_FALSE(ctx()->loadRemoteConfig());
    // Nothing was activated, so the empty value changes nothing.
    EXPECT_EQ(limits(), (Limits{60, 3, 4, 10}));
    // The event tells that the fetch ended, not that a value arrived: it is sent although the
    // limits are unchanged.
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"rc_success"}));
    EXPECT_TRUE(ctx()->loadRemoteConfig());
}

}  // namespace

}  // namespace vantile
