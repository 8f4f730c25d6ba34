// The consent answers read from the activity, the report of a finished consent process (its
// log line and the event of each error code), and the two privacy actions.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/LogCapture.h"
#include "platform/Activity.h"
#include "platform/Analytics.h"
#include "services/Consent.h"

namespace vantile {

namespace {

using platform::Activity;

// Plays the platform's side of the consent process by defining methods on the process-wide
// activity object, then checks what the consent functions read, log and send. getConsentInfo asks
// for three answers in a fixed order and stops at the first method that is missing. The derived
// fixture adds a cleared analytics list for the report tests. The activity is cleared before and
// after each test, so no method defined in one can answer in another.
class ConsentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Activity::instance().clear();
        engine::setLogToStderr(false);
    }
    void TearDown() override {
        Activity::instance().clear();
        engine::setLogToStderr(true);
    }
    // The lambdas capture by value because they are called after this function has returned, when
    // its parameters no longer exist.
    void defineAll(bool done, bool ads, int code) {
        auto& a = Activity::instance();
        a.define("checkedConsent", Activity::kBoolSig,
                 Activity::BoolMethod([done] { return done; }));
        a.define("canRequestAds", Activity::kBoolSig, Activity::BoolMethod([ads] { return ads; }));
        a.define("consentErrorCode", Activity::kIntSig,
                 Activity::IntMethod([code] { return code; }));
    }
    // These start with values that differ from the defaults false, 0 and "", so a test can tell
    // that getConsentInfo overwrites its outputs instead of leaving them alone.
    bool done_ = true, ads_ = true;
    int code_ = 7;
    std::string message_ = "stale";
};

TEST_F(ConsentTest, AnswersOfTheActivity) {
    defineAll(true, false, 2);
    getConsentInfo(done_, ads_, code_, message_);
    EXPECT_TRUE(done_);
    EXPECT_FALSE(ads_);
    EXPECT_EQ(code_, 2);
    EXPECT_EQ(message_, "");
}

// The other two methods are still defined and would answer true and 3, so false and 0 show that
// they were not asked once the first one was missing.
TEST_F(ConsentTest, WithoutCheckedConsentEverythingIsFalseAndLogged) {
    defineAll(true, true, 3);
    Activity::instance().remove("checkedConsent");
    engine::testing::LogCapture log;
    getConsentInfo(done_, ads_, code_, message_);
    EXPECT_FALSE(done_);
    EXPECT_FALSE(ads_);
    EXPECT_EQ(code_, 0);
    EXPECT_EQ(message_, "");
    EXPECT_EQ(log.count("getConsentInfo false 1"), 1);
}

// Answers read before the gap are kept and the later ones fall back to their defaults. Without
// canRequestAds, done stays true while ads is false and the code is 0; without consentErrorCode,
// ads is true as well.
TEST_F(ConsentTest, StopsAtTheFirstMissingMethod) {
    defineAll(true, true, 3);
    Activity::instance().remove("canRequestAds");
    getConsentInfo(done_, ads_, code_, message_);
    EXPECT_TRUE(done_);
    EXPECT_FALSE(ads_);
    EXPECT_EQ(code_, 0);  // not asked
    // Defining all three again restores canRequestAds, so the second half has only
    // consentErrorCode missing.
    defineAll(true, true, 3);
    Activity::instance().remove("consentErrorCode");
    getConsentInfo(done_, ads_, code_, message_);
    EXPECT_TRUE(ads_);
    EXPECT_EQ(code_, 0);
}

// Codes 0 to 4 have names of their own; a code above or below them, such as 9 or -1, falls back to
// the unknown event.
TEST(ConsentEventNames, OneEventPerCode) {
    EXPECT_STREQ(consentReadyEvent(0), "consent_ready_ok");
    EXPECT_STREQ(consentReadyEvent(1), "consent_ready_internal_error");
    EXPECT_STREQ(consentReadyEvent(2), "consent_ready_internet_error");
    EXPECT_STREQ(consentReadyEvent(3), "consent_ready_invalid_operation");
    EXPECT_STREQ(consentReadyEvent(4), "consent_ready_time_out");
    EXPECT_STREQ(consentReadyEvent(9), "consent_ready_unknown");
    EXPECT_STREQ(consentReadyEvent(-1), "consent_ready_unknown");
}

struct ReadyCase {
    int code;
    bool ads;
    const char* line;
    const char* event;
};

class ConsentReady : public ConsentTest, public ::testing::WithParamInterface<ReadyCase> {
protected:
    // The base SetUp has to be called explicitly, since this override replaces it and the activity
    // would otherwise not be cleared. Emptying the sent list makes the count of one event below
    // hold for every case.
    void SetUp() override {
        ConsentTest::SetUp();
        platform::Analytics::instance().setOutputFile("");
        platform::Analytics::instance().clearSent();
    }
};

// In the expected line the second number is the ads flag and the third is the code: false with
// code 4 gives "consent -> 1, 0, 4". The log capture must exist before the report is made.
TEST_P(ConsentReady, LogsTheLineAndSendsTheEventOfTheCode) {
    engine::testing::LogCapture log;
    reportConsentReady(GetParam().ads, GetParam().code);
    EXPECT_EQ(log.count(GetParam().line), 1) << GetParam().line;
    const auto sent = platform::Analytics::instance().sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, GetParam().event);
    ASSERT_EQ(sent[0].params.size(), 1u);  // the event carries nothing but "rc"
    EXPECT_EQ(sent[0].params[0].name, "rc");
}

// The event depends on the code alone. Ads may be allowed although the code reports an error, as
// with code 2, and the event is still the error's.
INSTANTIATE_TEST_SUITE_P(
    Codes, ConsentReady,
    ::testing::Values(ReadyCase{0, true, "consent -> 1, 1, 0", "consent_ready_ok"},
                      ReadyCase{1, false, "consent -> 1, 0, 1", "consent_ready_internal_error"},
                      ReadyCase{2, true, "consent -> 1, 1, 2", "consent_ready_internet_error"},
                      ReadyCase{3, true, "consent -> 1, 1, 3", "consent_ready_invalid_operation"},
                      ReadyCase{4, false, "consent -> 1, 0, 4", "consent_ready_time_out"},
                      ReadyCase{5, true, "consent -> 1, 1, 5", "consent_ready_unknown"},
                      ReadyCase{-1, true, "consent -> 1, 1, -1", "consent_ready_unknown"}));

// Both actions send the same event name, so the two counters are what shows that each one reached
// its own method.
TEST_F(ConsentTest, PrivacyActionsCallTheActivityAndSayItWasClicked) {
    platform::Analytics::instance().setOutputFile("");
    platform::Analytics::instance().clearSent();
    int policy = 0, form = 0;
    auto& a = Activity::instance();
    // Without the methods nothing is called and nothing is sent.
    EXPECT_FALSE(openPrivacyPolicy());
    EXPECT_FALSE(showConsentForm());
    EXPECT_TRUE(platform::Analytics::instance().sent().empty());
    // These lambdas hold references to locals of this test, so they must not be called after it
    // ends; TearDown clears the activity and drops them.
    a.define("toPrivacyPolicy", Activity::kVoidSig, Activity::VoidMethod([&policy] { ++policy; }));
    a.define("showConsentForm", Activity::kVoidSig, Activity::VoidMethod([&form] { ++form; }));
    EXPECT_TRUE(openPrivacyPolicy());
    EXPECT_TRUE(showConsentForm());
    EXPECT_EQ(policy, 1);
    EXPECT_EQ(form, 1);
    const auto sent = platform::Analytics::instance().sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "privacy_clicked");
    EXPECT_EQ(sent[1].name, "privacy_clicked");
}

}  // namespace

}  // namespace vantile
