#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/Activity.h"
#include "platform/ServicesSetting.h"

namespace platform {

// The desktop program's side of the app's activity: fills the registry of
// static methods with desktop answers.
// - "getDefaultLanguage": the setting's language override, else the two-letter
//   language of the desktop's locale (LC_ALL, LC_MESSAGES, LANG; "en" for the C
//   locale).
// - "checkedConsent", "canRequestAds", "consentErrorCode": the setting's consent
//   answers. "showConsentForm": logs only (the answers come from the setting).
// - "toPrivacyPolicy", "rateApp": open the configured address with the opener,
//   only when one is configured and it is an http(s) address.
// - "showFullOfLives", "showReminder1Day", "showReminder3Day" and the three
//   cancels: keep the pending notifications, each with its due time, in
//   "notifications.json" of the writable directory; deliverDue hands the ones
//   that are due to the desktop's notifier when there is one.
class DesktopActivity {
public:
    static constexpr const char* kNotificationsFile = "notifications.json";

    struct Notification {
        int id = 0;
        std::string method;  // the show method that scheduled it
        std::string text;
        int delay = 0;     // seconds
        double due = 0.0;  // seconds since the epoch
        bool operator==(const Notification&) const = default;
    };

    // writableDir: where the notifications file lives. now: the clock the due
    // times are taken from (seconds since the epoch).
    DesktopActivity(ServicesSetting setting, std::string writableDir, std::function<double()> now);

    // Registers every method above in the registry (replacing methods of the same
    // name and signature). The registry keeps references to this object: it must
    // outlive the registered methods (call Activity::clear before destroying it).
    void install(Activity& activity);

    // The language answer as "getDefaultLanguage" gives it.
    [[nodiscard]] std::string defaultLanguage() const;
    // The two-letter language of a locale name ("de_DE.UTF-8" -> "de"); "en" for
    // an empty, "C" or "POSIX" locale.
    [[nodiscard]] static std::string languageOfLocale(const std::string& locale);

    // Pending notifications, in the order they were scheduled.
    [[nodiscard]] const std::vector<Notification>& pending() const { return pending_; }
    // The longest notifications file read; a longer one (or a pipe, a device, a folder in its
    // place) gives no pending notifications.
    static constexpr size_t kMaxFileBytes = 1 << 20;
    // Reads the pending notifications of a notifications file (tests, tools).
    [[nodiscard]] static std::vector<Notification> readFile(const std::string& path);

    // Hands every notification due at or before now to the notifier (when it is
    // found on PATH) and drops it from the pending list; returns how many were due.
    int deliverDue();

    // Addresses handed to the opener, in order (what was asked for, tests).
    [[nodiscard]] const std::vector<std::string>& opened() const { return opened_; }

    [[nodiscard]] const ServicesSetting& setting() const { return setting_; }

private:
    void open(const char* method, const std::string& address);
    void schedule(const char* method, const std::string& text, int delay, int id);
    void cancel(const char* method, int id);
    void save() const;
    [[nodiscard]] std::string filePath() const;

    ServicesSetting setting_;
    std::string writableDir_;
    std::function<double()> now_;
    std::vector<Notification> pending_;
    std::vector<std::string> opened_;
};

}  // namespace platform
