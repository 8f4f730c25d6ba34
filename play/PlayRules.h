#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>

#include "board/Board.h"

namespace vantile {

// The rules of one play that do not depend on pictures: what each collected or
// cracked item is worth, the goals counting down, the three score stars and
// the end-of-level celebration's points and bombs. The game scene drives it
// from its board views' reports and draws what it answers; the level
// simulator drives it from its headless board.

// Points for one collected item (removed) or one crack (a blocker or bottom
// tile that only lost a layer) of a kind.
[[nodiscard]] int itemPoints(int kind, bool removed);

// The share of the reference score at which each star shows: 0.5, 0.75, 0.95.
inline constexpr std::array<double, 3> kStarShares = {0.5, 0.75, 0.95};

// The stars that show while the score grows from 0 to `score` against a
// reference: a star shows when a step passes its threshold (old < threshold
// <= new), so a reference of 0 (a level outside the table) shows none.
[[nodiscard]] int starsShown(int reference, int score);

// Points the celebration gives for each move the player did not need.
inline constexpr int kPointsPerMoveLeft = 10;
// Most bombs the celebration drops.
inline constexpr int kMaxCelebrationBombs = 5;

// The celebration's bombs: min(movesLeft, 5) distinct cells among the enabled
// cells holding a piece (x outer, y inner), each picked as the cell at index
// draw() mod (cells left), which then leaves the list (the last cell takes its
// place). Empty when no cell holds a piece or no move is left. `draw` gives a
// uniform integer from 0 to 2147483647.
[[nodiscard]] BoosterList celebrationBombs(const Board& board, int movesLeft,
                                           const std::function<uint32_t()>& draw);

// One play's goals and score.
class PlayRules {
public:
    // What one collect() call changed.
    struct Collected {
        bool counted = false;   // the item counted towards a goal
        bool goalDone = false;  // and that goal has just reached 0
        bool allDone = false;   // the last goal item of the level (the celebration starts)
        int points = 0;         // points added
        int starsRevealed = 0;  // bit i set: star i has just shown
    };

    // A play of a level with these goals (kind -> count) and this reference score.
    PlayRules(const std::map<int, int>& goals, int reference);

    // One collected item (removed) or one crack of a kind: a goal with a count
    // left counts one down when the item was removed; every call adds the
    // item's points.
    Collected collect(int kind, bool removed);
    // Adds points; returns the stars that have just shown (bit i for star i).
    int bumbScore(int points);

    // The goal counts left (kind -> count, never below 0).
    [[nodiscard]] const std::map<int, int>& goals() const { return goals_; }
    // The goal count of a kind left; 0 for a kind that is no goal.
    [[nodiscard]] int goalLeft(int kind) const;
    // Sum of the goal counts left.
    [[nodiscard]] int toCollect() const { return left_; }
    // Sum of the goal counts at the start.
    [[nodiscard]] int goalTotal() const { return total_; }
    [[nodiscard]] int score() const { return score_; }
    [[nodiscard]] int reference() const { return reference_; }
    // Stars shown so far (0 to 3).
    [[nodiscard]] int stars() const;

private:
    std::map<int, int> goals_;
    int left_ = 0;
    int total_ = 0;
    int reference_ = 0;
    int score_ = 0;
    int shown_ = 0;  // bit i: star i shows
};

}  // namespace vantile
