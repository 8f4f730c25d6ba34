#pragma once

#include <string>

namespace vantile {

// The consent answers of the app's activity, read through its static methods
// "checkedConsent" ("()Z"), "canRequestAds" ("()Z") and "consentErrorCode"
// ("()I"). Main thread.

// Sets the outputs to false, false, 0 and "", then fills them in that order from
// the activity, stopping at the first method it lacks (a missing
// "checkedConsent" also logs "getConsentInfo false 1"). The message stays empty.
void getConsentInfo(bool& consentDone, bool& canRequestAds, int& errorCode, std::string& message);

// The analytics event the splash sends for a consent error code:
// "consent_ready_ok" (0), "consent_ready_internal_error" (1),
// "consent_ready_internet_error" (2), "consent_ready_invalid_operation" (3),
// "consent_ready_time_out" (4), "consent_ready_unknown" (any other).
[[nodiscard]] const char* consentReadyEvent(int errorCode);

}  // namespace vantile
