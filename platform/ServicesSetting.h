#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "platform/AdsSetting.h"

namespace platform {

// How a stand-in request of the remote-configuration service ends.
enum class RemoteOutcome {
    Complete,  // completes with error code 0 after the delay
    Error,     // completes with a non-zero error code after the delay
    Invalid,   // the request cannot be made: its result is invalid at once
    Never,     // stays pending for ever
};

// The desktop services setting: one JSON file in the writable directory
// ("services.json", keys in platform/README.md) that tells the stand-ins for the
// outside services what to answer: the consent answers, the device language,
// the addresses to open, the remote values with their delays, and the
// advertisement outcomes (kept as JSON text for the advertisement stand-ins).
// A missing file gives the defaults below; a malformed file (or one nesting
// arrays and objects deeper than 128 levels) or a wrongly typed key logs one
// line and keeps the default for what could not be read.
struct ServicesSetting {
    static constexpr const char* kFileName = "services.json";
    // Longest request delay, seconds: a longer one is taken as this (one log line). The wait of
    // the remote-configuration stand-in cannot overflow with it.
    static constexpr double kMaxDelay = 86400.0;
    // The longest services file read; a longer one (or a pipe, a device, a folder in its
    // place) is refused and the defaults are used.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    struct Consent {
        bool checked = true;        // "checkedConsent": the consent process has finished
        bool canRequestAds = true;  // "canRequestAds"
        int errorCode = 0;          // "consentErrorCode"
    };
    struct Request {
        RemoteOutcome outcome = RemoteOutcome::Complete;
        double delay = 0.0;  // seconds of the service's own time before it completes (<= kMaxDelay)
        int errorCode = 1;   // the error code of RemoteOutcome::Error
    };
    struct Remote {
        Request init;                               // make sure it is initialized
        Request fetch;                              // fetch and activate
        std::map<std::string, std::string> values;  // key -> text, active after a fetch
    };

    Consent consent;
    std::string language;             // device language override; empty = the desktop's locale
    std::string privacyPolicyUrl;     // opened by "toPrivacyPolicy" when set (http or https only)
    std::string rateAppUrl;           // opened by "rateApp" when set (http or https only)
    std::string opener = "xdg-open";  // program that opens an address, found on PATH
    std::string notifier = "notify-send";  // program that shows a notification; empty = none
    Remote remote;
    std::string adsJson = "{}";  // the "ads" object as JSON text
    AdsSetting ads;              // the "ads" object read (platform/AdsSetting.h)
    std::string crashLibrary;    // "crashLibrary": another crash library (an absolute path)

    // Reads the setting from JSON text; ok (when given) tells whether the text was
    // a JSON object.
    static ServicesSetting fromJson(std::string_view text, bool* ok = nullptr);
    // Reads the file; a missing file gives the defaults without a log line.
    static ServicesSetting load(const std::string& path);
};

}  // namespace platform
