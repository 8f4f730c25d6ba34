/*
 * Forwards the game's local notifications to methods of the platform activity. Each class supplies
 * only its pair of method names; two shared helpers make the call and turn a failed one into a
 * debug log line, so callers get no error back.
 */
#include "profile/Notifications.h"

#include "engine/core/Log.h"
#include "platform/Activity.h"

namespace vantile {

namespace {

// The arguments after the signature must keep its order: text, delay, id.
void callShow(const char* method, const std::string& text, int delay, int id) {
    if (!platform::Activity::instance().callVoid(method, platform::Activity::kTextIntIntSig, text,
                                                 delay, id)) {
        engine::log(engine::LogLevel::Debug, "PROFILE: activity has no %s", method);
    }
}

void callCancel(const char* method, int id) {
    if (!platform::Activity::instance().callVoid(method, platform::Activity::kIntArgSig, id)) {
        engine::log(engine::LogLevel::Debug, "PROFILE: activity has no %s", method);
    }
}

}  // namespace

// The other classes do not derive from this one, so calls made through it reach no activity
// method.
void LocalNotification::show(const std::string&, int, int) {}
void LocalNotification::cancel(int) {}

// The method is found by this string at run time, so a misspelling still compiles and shows up
// only in the debug log.
void FullOfLivesNotification::show(const std::string& text, int delay, int id) {
    callShow("showFullOfLives", text, delay, id);
}
void FullOfLivesNotification::cancel(int id) {
    callCancel("cancelFullOfLives", id);
}

void Reminder1DayNotification::show(const std::string& text, int delay, int id) {
    callShow("showReminder1Day", text, delay, id);
}
void Reminder1DayNotification::cancel(int id) {
    callCancel("cancelReminder1Day", id);
}

void Reminder3DayNotification::show(const std::string& text, int delay, int id) {
    callShow("showReminder3Day", text, delay, id);
}
void Reminder3DayNotification::cancel(int id) {
    callCancel("cancelReminder3Day", id);
}

}  // namespace vantile
