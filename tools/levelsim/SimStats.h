#pragma once

#include <array>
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
    int score = 0;       // points, the celebration's included
    int stars = 0;       // stars shown at the end (0 to 3)
    int movesLeft = 0;   // moves not needed on a win (cashed in by the celebration); 0 otherwise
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
    int reference = 0;           // the level's reference score (0 outside the table)
    double scoreMean = 0.0;      // mean score over all plays
    double winScoreMean = 0.0;   // mean score over the won plays (0 without a win)
    // Share of the won plays that ended with 0, 1, 2 and 3 stars (0 without a win).
    std::array<double, 4> stars{};
    double movesLeftMean = 0.0;      // mean moves left over the won plays (0 without a win)
    double loseGoalsLeftMean = 0.0;  // mean goal counts still open over the lost plays
    double nearMissShare = 0.0;      // share of the lost plays that end with at most one open
};

// Whether luck rather than play decides a level with this move limit: most
// of its losses (at least half) end with at most one goal item open (the last
// piece never came within reach) while its wins leave more than 40 % of the
// moves unused. A level without a win or without a loss is not judged (false).
[[nodiscard]] bool luckDecided(const LevelSummary& summary, int moves);

// The share of the move limit a luck-decided level's wins leave at least.
inline constexpr double kLuckMovesLeftShare = 0.4;
// The share of its losses that end one goal item short, at least.
inline constexpr double kLuckNearMisses = 0.5;

// Arithmetic mean; 0 for an empty list.
[[nodiscard]] double mean(const std::vector<int>& values);

// The p-th percentile (0 < p <= 100) by the nearest-rank rule: the smallest
// value such that at least p percent of the values are at or below it, i.e.
// the value at 1-based rank ceil(p / 100 * n) of the sorted list. 0 for an
// empty list.
[[nodiscard]] int percentile(std::vector<int> values, int p);

// Summarises the plays of one level whose reference score is `reference`.
[[nodiscard]] LevelSummary summarise(int level, const std::vector<RunResult>& runs,
                                     int reference = 0);

// One JSON object on one line, no trailing newline: {"level":1,"runs":100,
// "win_rate":0.87,"moves_mean":14.2,"moves_p90":18,"goals_left_mean":1.3,"stuck":0,
// "reference":50,"score_mean":61.2,"win_score_mean":63.0,"stars_0":0.01,"stars_1":0.2,
// "stars_2":0.5,"stars_3":0.29,"moves_left_mean":3.1}. Fractions carry at most four
// decimals.
[[nodiscard]] std::string toJsonLine(const LevelSummary& summary);

// The same line for a run that named its bot (--bot): the keys above, then
// "bot" (the bot's name), "lose_goals_left_mean", "near_miss_share" and "luck_decided" (see
// luckDecided, judged with the level's move limit `moves`).
[[nodiscard]] std::string toJsonLine(const LevelSummary& summary, const std::string& bot,
                                     int moves);

// The bot seed of one play: a mix of the level's seed, the play's index and
// the --seed value, so that a play does not depend on which thread runs it.
[[nodiscard]] uint64_t runSeed(int32_t levelSeed, int runIndex, uint64_t userSeed);

}  // namespace vantile
