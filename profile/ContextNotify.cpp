// The three local notifications: when to schedule and when to cancel them.
#include "board/Level.h"
#include "engine/core/Clock.h"
#include "profile/Context.h"
#include "profile/Notifications.h"

namespace vantile {

void Context::notifyFullOfLives() {
    if (!notifOn) return;
    // Regenerated lives are added first, so the test below sees the current count.
    if (catchUpLives() > 0) update();
    const double now = engine::now();
    if (lives <= 0) {
        // The due time stays set until a later call finds lives above 0, so repeated calls at 0
        // lives schedule only one notification.
        if (toNotifyFullOfLives > 0) return;  // already scheduled
        toNotifyFullOfLives = now + FullOfLivesNotification::kDelay;
        update();
        FullOfLivesNotification::show(FullOfLivesNotification::kText,
                                      FullOfLivesNotification::kDelay,
                                      FullOfLivesNotification::kId);
        return;
    }
    if (toNotifyFullOfLives == 0) return;
    // A due time already past has nothing left to cancel and is only cleared.
    if (toNotifyFullOfLives > now) FullOfLivesNotification::cancel(FullOfLivesNotification::kId);
    toNotifyFullOfLives = 0;
    update();
}

// Shared body of both reminders: a which of 1 picks the 1-day one, any other value the 3-day one.
// due refers to the saved member, so update() writes the new time.
void Context::notifyReminder(double& due, bool& scheduledThisRun, int which) {
    if (!notifOn) return;
    const int delay =
        which == 1 ? Reminder1DayNotification::kDelay : Reminder3DayNotification::kDelay;
    const int id = which == 1 ? Reminder1DayNotification::kId : Reminder3DayNotification::kId;
    const char* text =
        which == 1 ? Reminder1DayNotification::kText : Reminder3DayNotification::kText;
    // A player whose first unwon level is the last one gets no reminders: a
    // scheduled one is cancelled, and none is scheduled again.
    if (getLastLevel() == static_cast<int>(vantile::Level::list.size()) - 1) {
        // Also reached without levels, where both sides of the test are -1. With due at 0 there is
        // nothing to cancel or save.
        if (due > 0) {
            if (which == 1) {
                Reminder1DayNotification::cancel(id);
            } else {
                Reminder3DayNotification::cancel(id);
            }
            due = 0;
            update();
        }
        return;
    }
    if (scheduledThisRun) return;
    // Replaces a due time kept from an earlier run, so it counts from this run's first call.
    due = engine::now() + delay;
    update();
    if (which == 1) {
        Reminder1DayNotification::show(text, delay, id);
    } else {
        Reminder3DayNotification::show(text, delay, id);
    }
    scheduledThisRun = true;
}

void Context::notifyReminder1Day() {
    notifyReminder(toNotifyReminder1Day, run_.reminder1DayScheduled, 1);
}

void Context::notifyReminder3Day() {
    notifyReminder(toNotifyReminder3Day, run_.reminder3DayScheduled, 3);
}

}  // namespace vantile
