#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantile {

// What one play of a level ended with.
struct RunResult {
    bool won = false;    // every goal was met
    bool stuck = false;  // seven shuffles in a row found no move
    int movesUsed = 0;   // swaps spent, tutorial swaps included
    int goalsLeft = 0;   // sum of the goal counts still open at the end
};

// The figures printed for one level.
struct LevelSummary {
    int level = 0;               // level number, 1-based
    int runs = 0;                // plays summarised
    double winRate = 0.0;        // won plays / runs, 0..1
    double movesMean = 0.0;      // mean of movesUsed
    int movesP90 = 0;            // 90th percentile of movesUsed (nearest rank)
    double goalsLeftMean = 0.0;  // mean of goalsLeft
    int stuck = 0;               // plays that ended stuck
};

// Arithmetic mean; 0 for an empty list.
[[nodiscard]] double mean(const std::vector<int>& values);

// The p-th percentile (0 < p <= 100) by the nearest-rank rule: the smallest
// value such that at least p percent of the values are at or below it, i.e.
// the value at 1-based rank ceil(p / 100 * n) of the sorted list. 0 for an
// empty list.
[[nodiscard]] int percentile(std::vector<int> values, int p);

// Summarises the plays of one level.
[[nodiscard]] LevelSummary summarise(int level, const std::vector<RunResult>& runs);

// One JSON object on one line, no trailing newline: {"level":1,"runs":100,
// "win_rate":0.87,"moves_mean":14.2,"moves_p90":18,"goals_left_mean":1.3,"stuck":0}.
// Fractions carry at most four decimals.
[[nodiscard]] std::string toJsonLine(const LevelSummary& summary);

// The bot seed of one play: a mix of the level's seed, the play's index and
// the --seed value, so that a play does not depend on which thread runs it.
[[nodiscard]] uint64_t runSeed(int32_t levelSeed, int runIndex, uint64_t userSeed);

}  // namespace vantile
