#pragma once
// When the scene shows a praise word ("txt_cosmically.png", "txt_great.png",
// "txt__futuristic.png"), apart from the pictures. Goal items collected in quick succession
// fill a window that starts with the first of them; a goal event (a goal completed, or the
// remaining share of all goals falling to a half or a quarter) or ten goal items within
// one to three seconds of the window's start show a word. Never two words within a second of
// a window's start.

namespace vantile {

// The praise window of one play.
struct PraiseWindow {
    double time = 0;   // when the window started (seconds, the engine's clock)
    double count = 0;  // goal items collected in it
};

// The goal items a burst needs to earn a word without a goal event.
inline constexpr double kPraiseBurst = 10;

// Whether the remaining goal total, going from `before` to `after` of `total`, crosses a half
// or a quarter (before / total > 0.5 and after / total <= 0.5, or the same with 0.25).
[[nodiscard]] bool crossesGoalShare(int before, int after, int total);

// One collection of the play seen by the praise window, after the goal item (if it was one)
// was added to window.count. Moves the window as the rules say and returns whether a praise
// word is shown now.
[[nodiscard]] bool praiseOnCollect(PraiseWindow& window, double now, bool goalEvent);

}  // namespace vantile
