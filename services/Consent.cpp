/*
 * Asks the app's activity for its consent answers, turns the error code into an analytics event,
 * and starts the two privacy actions. Calls into the activity can come back without an answer, and
 * each function then stops early. No state is kept here, so the answers are fetched anew on each
 * request.
 */
#include "services/Consent.h"

#include "engine/core/Log.h"
#include "platform/Activity.h"
#include "services/Analytics.h"

namespace vantile {

void getConsentInfo(bool& consentDone, bool& canRequestAds, int& errorCode, std::string& message) {
    // Setting all outputs first lets every early return below leave defined values: if only
    // canRequestAds is missing, the caller gets the real consentDone with false and 0.
    consentDone = false;
    canRequestAds = false;
    errorCode = 0;
    message.clear();
    const platform::Activity& activity = platform::Activity::instance();
    auto done = activity.callBool("checkedConsent", platform::Activity::kBoolSig);
    if (!done) {
        engine::log(engine::LogLevel::Info, "getConsentInfo false 1");
        return;
    }
    consentDone = *done;
    auto ads = activity.callBool("canRequestAds", platform::Activity::kBoolSig);
    if (!ads) return;
    canRequestAds = *ads;
    auto code = activity.callInt("consentErrorCode", platform::Activity::kIntSig);
    if (!code) return;
    errorCode = *code;
}

const char* consentReadyEvent(int errorCode) {
    switch (errorCode) {
        case 0:
            return "consent_ready_ok";
        case 1:
            return "consent_ready_internal_error";
        case 2:
            return "consent_ready_internet_error";
        case 3:
            return "consent_ready_invalid_operation";
        case 4:
            return "consent_ready_time_out";
        // Negative codes end up here too.
        default:
            return "consent_ready_unknown";
    }
}

void reportConsentReady(bool canRequestAds, int errorCode) {
    // The first number is the constant 1, since this is called once consent is done.
    engine::log(engine::LogLevel::Info, "consent -> %d, %d, %d", 1, canRequestAds ? 1 : 0,
                errorCode);
    logEvent(consentReadyEvent(errorCode));
}

namespace {

// Calls a privacy action of the activity; "privacy_clicked" follows a call made.
bool privacyAction(const char* method) {
    // The event depends on this result, so a call that was not made is not counted as a click.
    if (!platform::Activity::instance().callVoid(method, platform::Activity::kVoidSig))
        return false;
    logEvent("privacy_clicked");
    return true;
}

}  // namespace

bool openPrivacyPolicy() {
    return privacyAction("toPrivacyPolicy");
}

bool showConsentForm() {
    return privacyAction("showConsentForm");
}

}  // namespace vantile
