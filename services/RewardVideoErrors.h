#pragma once

#include <string>

namespace platform {
class AdFuture;
}

namespace vantile {

// What the two advertisement flows (rewarded videos and interstitials) say about a failed
// step of the ad service: the name of its error code and the label and event texts built
// from a step code such as "L_C" (load step, completed with an error).

// The ad service's name for an error code: "None" (0) to "Unknown" (33); any other code,
// also -1 (no result available), is "Unrecognized".
[[nodiscard]] const char* adErrorName(int code);

// One failed step as the flows report it.
struct AdFailure {
    std::string code;     // the step code: "I", "L" or "S", "_", then "P", "C", "X" (or ours)
    int error = -1;       // the service's error code; -1 when no result was available
    std::string message;  // the service's error message
};

// The failure of a step from its last result: its error code (-1 when the result is not
// available) and message.
[[nodiscard]] AdFailure adFailureOf(const std::string& code, const platform::AdFuture& result);

// The rewarded flow's label: "sorry, network error (L_C_6)" for error 6, "sorry, no ad to
// show (L_C_7)" for 7, "sorry, err (L_P_-1)" for anything else.
[[nodiscard]] std::string rewardFailureText(const AdFailure& failure);
// The event of a failure, prefix "ad_reward_gma" or "ad_interstitial_gma": prefix +
// "_network_error_", "_no_ad_to_show_" or "_common_error_" by the error code (6, 7, other),
// then the step code and the error name ("ad_reward_gma_no_ad_to_show_L_C_NoFill").
[[nodiscard]] std::string adFailureEvent(const char* prefix, const AdFailure& failure);

}  // namespace vantile
