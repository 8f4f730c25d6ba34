/*
 * Judges from the goal counts and a time window whether a collection earns a praise word.
 */
#include "play/Praise.h"

namespace vantile {

bool crossesGoalShare(int before, int after, int total) {
    if (total <= 0) return false;
    // Of 8, going from 5 to 4 crosses the half; 4 to 3 does not, as 0.5 is not above it.
    const double b = static_cast<double>(before) / total;
    const double a = static_cast<double>(after) / total;
    return (b > 0.5 && a <= 0.5) || (b > 0.25 && a <= 0.25);
}

bool praiseOnCollect(PraiseWindow& window, double now, bool goalEvent) {
    const double start = window.time;
    if (!goalEvent) {
        // Without a goal event, a window started at 10 s and holding ten items stays silent at 11
        // s, earns a word at 11.5 s and restarts at 13.5 s.
        if (now > start + 3) {
            window.time = now;
            window.count = 1;
            return false;
        }
        if (now <= start + 1) return false;
        if (window.count < kPraiseBurst) return false;
    }
    if (now <= start + 1) return false;
    // A goal event more than three seconds into a window does not restart it.
    if (now <= start + 3) {
        window.time = now;
        window.count = 1;
    }
    return true;
}

}  // namespace vantile
