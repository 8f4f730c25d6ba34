#pragma once

#include <string>

namespace vantile {

// The consent and privacy side of the app's activity: its consent answers, read
// through its static methods "checkedConsent" ("()Z"), "canRequestAds" ("()Z")
// and "consentErrorCode" ("()I"), the report of the finished consent process,
// and the two privacy actions "toPrivacyPolicy" and "showConsentForm" ("()V").
// Every method is looked up before each call; a missing one is skipped. Main
// thread.

// Sets the outputs to false, false, 0 and "", then fills them in that order from
// the activity, stopping at the first method it lacks (a missing
// "checkedConsent" also logs "getConsentInfo false 1"). The message stays empty.
void getConsentInfo(bool& consentDone, bool& canRequestAds, int& errorCode, std::string& message);

// The analytics event the splash sends for a consent error code:
// "consent_ready_ok" (0), "consent_ready_internal_error" (1),
// "consent_ready_internet_error" (2), "consent_ready_invalid_operation" (3),
// "consent_ready_time_out" (4), "consent_ready_unknown" (any other).
[[nodiscard]] const char* consentReadyEvent(int errorCode);

// What the splash reports once consent is done: the log line
// "consent -> 1, <ads may be requested>, <error code>" and the analytics event of
// the code (consentReadyEvent).
void reportConsentReady(bool canRequestAds, int errorCode);

// Opens the full privacy policy through the activity's "toPrivacyPolicy" and,
// when the call was made, sends "privacy_clicked". Returns whether it was made.
bool openPrivacyPolicy();
// Shows the consent form again through "showConsentForm" and, when the call was
// made, sends "privacy_clicked". Returns whether it was made.
bool showConsentForm();

}  // namespace vantile
