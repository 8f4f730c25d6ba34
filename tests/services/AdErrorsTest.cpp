// The ad service's error names, as both ad flows report them: the table's ends and its
// service-given spellings, and every code outside it named "Unrecognized".
#include <gtest/gtest.h>

#include <string>

#include "services/RewardVideoErrors.h"

namespace vantile {

namespace {

// Checks how an ad error code becomes a name, and how a failure becomes an apology text and an
// analytics event name. In the cases here code 6 is worded as a network error and 7 as no ad to
// show, while the others share the common wording.
TEST(AdErrorsTest, EveryCodeHasItsServiceName) {
    struct Case {
        int code;
        const char* name;
    };
    const Case cases[] = {
        {0, "None"},           {1, "Uninitialized"},
        {6, "NetworkError"},   {7, "NoFill"},
        {12, "Timeout"},       {20, "MediationNoFill"},
        {26, "AdNotReady"},    {31, "InsepctorAlreadyOpen"},
        {32, "Unrecognized"},  {33, "Unknown"},
        {34, "Unrecognized"},  {-1, "Unrecognized"},
        {666, "Unrecognized"},
    };
    for (const Case& c : cases) EXPECT_STREQ(adErrorName(c.code), c.name) << c.code;
}

// The text ends in the failure's tag and number, the event in its tag and error name: I_C with 6
// gives I_C_6 in one and I_C_NetworkError in the other. The failure's own message, such as
// "offline", appears in neither.
TEST(AdErrorsTest, TextsAndEventsFollowTheErrorKind) {
    struct Case {
        AdFailure failure;
        const char* text;
        const char* interstitialEvent;
    };
    const Case cases[] = {
        {{"I_C", 6, "offline"},
         "sorry, network error (I_C_6)",
         "ad_interstitial_gma_network_error_I_C_NetworkError"},
        {{"L_C", 7, "no fill"},
         "sorry, no ad to show (L_C_7)",
         "ad_interstitial_gma_no_ad_to_show_L_C_NoFill"},
        {{"S_X", 666, "unmatched error"},
         "sorry, err (S_X_666)",
         "ad_interstitial_gma_common_error_S_X_Unrecognized"},
        {{"L_P", -1, "invalid result"},
         "sorry, err (L_P_-1)",
         "ad_interstitial_gma_common_error_L_P_Unrecognized"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rewardFailureText(c.failure), c.text);
        EXPECT_EQ(adFailureEvent("ad_interstitial_gma", c.failure), c.interstitialEvent);
    }
}

}  // namespace

}  // namespace vantile
