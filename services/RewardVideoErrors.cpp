/*
 * Turns the outcome of an ad step into text for the player and for analytics. An AdFailure joins
 * the step code with the service's error number and message, and the two formatting functions
 * choose their wording from that number. Network errors and missing ads get their own wording, and
 * other numbers share a general one.
 */
#include "services/RewardVideoErrors.h"

#include <cstdio>

#include "platform/Ads.h"

namespace vantile {

namespace {

// These two values match the positions of their names in kErrorNames.
constexpr int kNetworkError = 6;
constexpr int kNoFill = 7;

// The position of a name is its error code, so an entry inserted or moved would rename the codes
// after it, also in the event names built below.
constexpr const char* kErrorNames[] = {
    "None",
    "Uninitialized",
    "AlreadyInitialized",
    "LoadInProgress",
    "InternalError",
    "InvalidRequest",
    "NetworkError",
    "NoFill",
    "NoWindowToken",
    "AdNetworkClassLoadError",
    "ServerError",
    "OSVersionTooLow",
    "Timeout",
    "InterstitialAlreadyUsed",
    "MediationDataError",
    "MediationAdapterError",
    "MediationInvalidAdSize",
    "InvalidArgument",
    "ReceivedInvalidResponse",
    "RewardedAdAlreadyUsed",
    "MediationNoFill",
    "AdAlreadyUsed",
    "ApplicationIdentifierMissing",
    "InvalidAdString",
    "AppNotInForeground",
    "MediationShowError",
    "AdNotReady",
    "AdTooLarge",
    "NotMainThread",
    "NotInTestMode",
    "InspectorFailedToLoad",
    "InsepctorAlreadyOpen",  // the service's own spelling
    "Unrecognized",
    "Unknown",
};
constexpr int kErrorNameCount = static_cast<int>(sizeof kErrorNames / sizeof kErrorNames[0]);
static_assert(kErrorNameCount == 34, "the service names the codes 0 to 33");

}  // namespace

const char* adErrorName(int code) {
    // Covers -1, the error of a result that did not complete, and gives it the same name as code
    // 32.
    if (code < 0 || code >= kErrorNameCount) return "Unrecognized";
    return kErrorNames[code];
}

AdFailure adFailureOf(const std::string& code, const platform::AdFuture& result) {
    AdFailure failure;
    failure.code = code;
    failure.error = result.error();  // -1 unless the result completed
    failure.message = result.errorMessage();
    return failure;
}

std::string rewardFailureText(const AdFailure& failure) {
    // All three patterns take a string and then an integer, as the single snprintf call requires.
    // Code L_C with error 7 gives "sorry, no ad to show (L_C_7)".
    const char* pattern = "sorry, err (%s_%d)";
    if (failure.error == kNetworkError) pattern = "sorry, network error (%s_%d)";
    if (failure.error == kNoFill) pattern = "sorry, no ad to show (%s_%d)";
    char text[128];
    std::snprintf(text, sizeof text, pattern, failure.code.c_str(), failure.error);
    return text;
}

std::string adFailureEvent(const char* prefix, const AdFailure& failure) {
    const char* kind = "common_error";
    if (failure.error == kNetworkError) kind = "network_error";
    if (failure.error == kNoFill) kind = "no_ad_to_show";
    char name[160];
    // Prefix ad_reward_gma, code L_C and error 7 give "ad_reward_gma_no_ad_to_show_L_C_NoFill". A
    // name too long for the buffer is cut, not overrun.
    std::snprintf(name, sizeof name, "%s_%s_%s_%s", prefix, kind, failure.code.c_str(),
                  adErrorName(failure.error));
    return name;
}

}  // namespace vantile
