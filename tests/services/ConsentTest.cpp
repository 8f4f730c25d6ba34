// The consent answers read from the activity, and the event of each error code.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/LogCapture.h"
#include "platform/Activity.h"
#include "services/Consent.h"

namespace vantile {

namespace {

using platform::Activity;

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
    void defineAll(bool done, bool ads, int code) {
        auto& a = Activity::instance();
        a.define("checkedConsent", Activity::kBoolSig,
                 Activity::BoolMethod([done] { return done; }));
        a.define("canRequestAds", Activity::kBoolSig, Activity::BoolMethod([ads] { return ads; }));
        a.define("consentErrorCode", Activity::kIntSig,
                 Activity::IntMethod([code] { return code; }));
    }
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

TEST_F(ConsentTest, StopsAtTheFirstMissingMethod) {
    defineAll(true, true, 3);
    Activity::instance().remove("canRequestAds");
    getConsentInfo(done_, ads_, code_, message_);
    EXPECT_TRUE(done_);
    EXPECT_FALSE(ads_);
    EXPECT_EQ(code_, 0);  // not asked
    defineAll(true, true, 3);
    Activity::instance().remove("consentErrorCode");
    getConsentInfo(done_, ads_, code_, message_);
    EXPECT_TRUE(ads_);
    EXPECT_EQ(code_, 0);
}

TEST(ConsentEvents, OneEventPerCode) {
    EXPECT_STREQ(consentReadyEvent(0), "consent_ready_ok");
    EXPECT_STREQ(consentReadyEvent(1), "consent_ready_internal_error");
    EXPECT_STREQ(consentReadyEvent(2), "consent_ready_internet_error");
    EXPECT_STREQ(consentReadyEvent(3), "consent_ready_invalid_operation");
    EXPECT_STREQ(consentReadyEvent(4), "consent_ready_time_out");
    EXPECT_STREQ(consentReadyEvent(9), "consent_ready_unknown");
    EXPECT_STREQ(consentReadyEvent(-1), "consent_ready_unknown");
}

}  // namespace

}  // namespace vantile
