/*
 * Condenses the plays of one level into a LevelSummary, prints it as a JSON line and derives the
 * seed of a play. summarise sorts the plays' figures into lists, over all plays, wins or losses,
 * and reduces them with mean and percentile. Both toJsonLine forms write the shared keys through
 * writeCommon; the longer one also asks luckDecided for a verdict. The functions keep no state, so
 * equal inputs give equal results.
 */
#include "tools/levelsim/SimStats.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>

namespace vantile {

namespace {

// One step of the splitmix64 sequence: a fast, well-spread 64-bit mix.
uint64_t mix(uint64_t z) {
    // The sums and products wrap modulo 2^64, as unsigned arithmetic does. Changing a constant or
    // shift here changes the seeds runSeed returns, and so the plays made from them.
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Rounds to four decimals so the printed numbers stay short.
double round4(double v) {
    return std::round(v * 10000.0) / 10000.0;
}

}  // namespace

double mean(const std::vector<int>& values) {
    if (values.empty()) return 0.0;
    double sum = 0.0;
    for (int v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

int percentile(std::vector<int> values, int p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // Integer form of ceil(p * n / 100), so 90% of 10 is exactly rank 9.
    std::size_t rank = (static_cast<std::size_t>(p) * n + 99) / 100;
    // p = 0 gives rank 0, and rank - 1 would then wrap around; the clamp keeps the index inside
    // the list.
    rank = std::clamp<std::size_t>(rank, 1, n);
    return values[rank - 1];
}

LevelSummary summarise(int level, const std::vector<RunResult>& runs, int reference) {
    LevelSummary s;
    s.level = level;
    s.runs = static_cast<int>(runs.size());
    s.reference = reference;
    std::vector<int> moves;
    std::vector<int> left;
    std::vector<int> scores;
    std::vector<int> winScores;
    std::vector<int> movesLeft;
    std::vector<int> loseLeft;
    std::array<int, 4> stars{};
    int won = 0;
    for (const RunResult& r : runs) {
        moves.push_back(r.movesUsed);
        left.push_back(r.goalsLeft);
        scores.push_back(r.score);
        if (r.won) {
            ++won;
            winScores.push_back(r.score);
            movesLeft.push_back(r.movesLeft);
            ++stars[static_cast<std::size_t>(std::clamp(r.stars, 0, 3))];
        } else {
            loseLeft.push_back(r.goalsLeft);
        }
        if (r.stuck) ++s.stuck;
    }
    s.scoreMean = mean(scores);
    s.winScoreMean = mean(winScores);
    s.movesLeftMean = mean(movesLeft);
    s.loseGoalsLeftMean = mean(loseLeft);
    // A near miss is a lost play with goalsLeft of at most 1: losses with 0, 1, 3 and 8 left give
    // a share of 2 / 4 = 0.5.
    const auto nearMisses =
        std::count_if(loseLeft.begin(), loseLeft.end(), [](int g) { return g <= 1; });
    s.nearMissShare = loseLeft.empty()
                          ? 0.0
                          : static_cast<double>(nearMisses) / static_cast<double>(loseLeft.size());
    // Shares of the wins, not of all plays: 2 three-star plays among 8 wins give stars[3] = 0.25,
    // however many plays were lost.
    for (std::size_t i = 0; i < stars.size(); ++i) {
        s.stars[i] = won == 0 ? 0.0 : static_cast<double>(stars[i]) / won;
    }
    s.winRate = runs.empty() ? 0.0 : static_cast<double>(won) / static_cast<double>(runs.size());
    s.movesMean = mean(moves);
    s.movesP90 = percentile(moves, 90);
    s.goalsLeftMean = mean(left);
    return s;
}

bool luckDecided(const LevelSummary& s, int moves) {
    // A win rate strictly between 0 and 1 means there were both wins and losses, so neither figure
    // compared below is the 0 that stands for an empty list.
    if (s.runs == 0 || s.winRate <= 0.0 || s.winRate >= 1.0 || moves <= 0) return false;
    return s.nearMissShare >= kLuckNearMisses &&
           s.movesLeftMean > kLuckMovesLeftShare * static_cast<double>(moves);
}

namespace {

// The keys every line has, in their order.
void writeCommon(rapidjson::Writer<rapidjson::StringBuffer>& w, const LevelSummary& s) {
    w.Key("level");
    w.Int(s.level);
    w.Key("runs");
    w.Int(s.runs);
    w.Key("win_rate");
    w.Double(round4(s.winRate));
    w.Key("moves_mean");
    w.Double(round4(s.movesMean));
    w.Key("moves_p90");
    w.Int(s.movesP90);
    w.Key("goals_left_mean");
    w.Double(round4(s.goalsLeftMean));
    w.Key("stuck");
    w.Int(s.stuck);
    w.Key("reference");
    w.Int(s.reference);
    w.Key("score_mean");
    w.Double(round4(s.scoreMean));
    w.Key("win_score_mean");
    w.Double(round4(s.winScoreMean));
    static const char* const kStarKeys[] = {"stars_0", "stars_1", "stars_2", "stars_3"};
    for (std::size_t i = 0; i < s.stars.size(); ++i) {
        w.Key(kStarKeys[i]);
        w.Double(round4(s.stars[i]));
    }
    w.Key("moves_left_mean");
    w.Double(round4(s.movesLeftMean));
}

}  // namespace

std::string toJsonLine(const LevelSummary& s) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    // The writer cuts further decimals off without rounding, so the doubles go through round4
    // first; 0.98766 prints as 0.9877, not 0.9876.
    w.SetMaxDecimalPlaces(4);
    w.StartObject();
    writeCommon(w, s);
    w.EndObject();
    return buffer.GetString();
}

std::string toJsonLine(const LevelSummary& s, const std::string& bot, int moves) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.SetMaxDecimalPlaces(4);
    w.StartObject();
    writeCommon(w, s);
    w.Key("bot");
    w.String(bot.c_str(), static_cast<rapidjson::SizeType>(bot.size()));
    w.Key("lose_goals_left_mean");
    w.Double(round4(s.loseGoalsLeftMean));
    w.Key("near_miss_share");
    w.Double(round4(s.nearMissShare));
    w.Key("luck_decided");
    w.Bool(luckDecided(s, moves));
    w.EndObject();
    return buffer.GetString();
}

uint64_t runSeed(int32_t levelSeed, int runIndex, uint64_t userSeed) {
    // Goes through uint32_t so that a negative seed is not sign-extended: -1 becomes
    // 0x00000000ffffffff.
    const uint64_t level = static_cast<uint32_t>(levelSeed);
    // Mixing between the steps keeps level and run from cancelling out: with a plain XOR, level
    // seed 1 run 2 and level seed 2 run 1 would both give 3.
    return mix(mix(mix(userSeed) ^ level) ^ static_cast<uint64_t>(runIndex));
}

}  // namespace vantile
