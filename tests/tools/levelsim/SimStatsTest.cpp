/*
 * Checks the arithmetic that turns a level's plays into one line of figures. Hand-made RunResult
 * lists go through summarise, which yields a LevelSummary, and toJsonLine writes that out as JSON,
 * which is parsed back here to compare keys and values. The helpers percentile and mean are tested
 * separately, as are luckDecided, which judges a summary against the move limit, and runSeed,
 * which derives a seed for each play. The expected numbers are small enough to work out by hand.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <set>
#include <string>
#include <vector>

#include "tools/levelsim/SimStats.h"

namespace vantile {

namespace {

struct PercentileCase {
    std::vector<int> values;
    int p;
    int expected;
};

class Percentile : public ::testing::TestWithParam<PercentileCase> {};

// The nearest rank is p percent of the count, rounded up and counted from 1 in sorted order. For
// 11 values at 90 that is 9.9, so the 10th value; nothing is interpolated.
TEST_P(Percentile, UsesTheNearestRank) {
    const PercentileCase& c = GetParam();
    EXPECT_EQ(percentile(c.values, c.p), c.expected);
}

std::vector<int> oneTo(int n) {
    std::vector<int> v;
    // Descending input makes percentile do its own sorting; without it, the 9th of ten values
    // would be 2, not 9.
    for (int i = n; i >= 1; --i) v.push_back(i);  // unsorted on purpose
    return v;
}

// An empty list gives 0. With 3, 3, 3, 50 the rank is 3.6, rounded up to the 4th value, so 50;
// with one 20 among nine 5s the rank is exactly 9, so the outlier stays out. At 1 percent of ten
// values the rank 0.1 still rounds up to the first.
INSTANTIATE_TEST_SUITE_P(
    Table, Percentile,
    ::testing::Values(PercentileCase{{}, 90, 0}, PercentileCase{{7}, 90, 7},
                      PercentileCase{oneTo(10), 90, 9}, PercentileCase{oneTo(11), 90, 10},
                      PercentileCase{oneTo(100), 90, 90}, PercentileCase{oneTo(101), 90, 91},
                      PercentileCase{oneTo(9), 90, 9}, PercentileCase{{3, 3, 3, 50}, 90, 50},
                      PercentileCase{{20, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 90, 5},
                      PercentileCase{oneTo(10), 100, 10}, PercentileCase{oneTo(10), 1, 1},
                      PercentileCase{oneTo(4), 50, 2}));

TEST(Mean, OfEmptyAndOfValues) {
    // With no values there is nothing to divide by, so the mean is defined as 0 instead of
    // becoming NaN.
    EXPECT_DOUBLE_EQ(mean({}), 0.0);
    EXPECT_DOUBLE_EQ(mean({1, 2, 3, 4}), 2.5);
    EXPECT_DOUBLE_EQ(mean({-2, 2}), 0.0);
    EXPECT_DOUBLE_EQ(mean({7}), 7.0);
}

TEST(Summarise, CountsWinsStuckMovesAndGoals) {
    // Moves and goals are averaged over all four plays, lost and stuck ones included: 50 / 4 =
    // 12.5 moves and 6 / 4 = 1.5 goals. The 90th percentile of four values has rank 3.6, so it is
    // the largest, 20.
    std::vector<RunResult> runs = {
        {true, false, 10, 0}, {false, false, 20, 4}, {false, true, 5, 2}, {true, false, 15, 0}};
    const LevelSummary s = summarise(3, runs);
    EXPECT_EQ(s.level, 3);
    EXPECT_EQ(s.runs, 4);
    EXPECT_DOUBLE_EQ(s.winRate, 0.5);
    EXPECT_DOUBLE_EQ(s.movesMean, 12.5);
    EXPECT_EQ(s.movesP90, 20);
    EXPECT_DOUBLE_EQ(s.goalsLeftMean, 1.5);
    EXPECT_EQ(s.stuck, 1);
}

TEST(Summarise, ScoresOverAllPlaysStarsAndMovesLeftOverTheWins) {
    // won, stuck, moves used, goals left, score, stars, moves left
    std::vector<RunResult> runs = {{true, false, 10, 0, 300, 3, 4},
                                   {false, false, 20, 4, 40, 0, 0},
                                   {true, false, 12, 0, 100, 1, 2},
                                   {true, false, 15, 0, 200, 1, 0},
                                   {false, true, 5, 2, 20, 1, 0}};
    // The score mean covers all five plays, 660 / 5 = 132. The win score, 600 / 3 = 200, and the
    // moves left, 6 / 3 = 2, cover just the three wins.
    const LevelSummary s = summarise(7, runs, 250);
    EXPECT_EQ(s.reference, 250);
    EXPECT_DOUBLE_EQ(s.scoreMean, 132.0);
    EXPECT_DOUBLE_EQ(s.winScoreMean, 200.0);
    EXPECT_DOUBLE_EQ(s.movesLeftMean, 2.0);
    // The lost play's star does not count: shares are of the three wins.
    EXPECT_DOUBLE_EQ(s.stars[0], 0.0);
    EXPECT_DOUBLE_EQ(s.stars[1], 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(s.stars[2], 0.0);
    EXPECT_DOUBLE_EQ(s.stars[3], 1.0 / 3.0);
}

// Both divisors, the number of plays and the number of wins, are zero here, and each figure must
// still come out as 0.
TEST(Summarise, NoRunsGiveZeros) {
    const LevelSummary s = summarise(1, {});
    EXPECT_EQ(s.runs, 0);
    EXPECT_DOUBLE_EQ(s.winRate, 0.0);
    EXPECT_EQ(s.movesP90, 0);
    EXPECT_DOUBLE_EQ(s.winScoreMean, 0.0);
    EXPECT_DOUBLE_EQ(s.stars[3], 0.0);
}

TEST(JsonLine, ParsesBackToTheSummary) {
    LevelSummary s;
    s.level = 12;
    s.runs = 300;
    s.winRate = 2.0 / 3.0;
    s.movesMean = 17.25;
    s.movesP90 = 23;
    s.goalsLeftMean = 0.125;
    s.stuck = 4;
    s.reference = 602;
    s.scoreMean = 512.5;
    s.winScoreMean = 580.25;
    s.stars = {0.125, 1.0 / 3.0, 0.5, 0.0};
    s.movesLeftMean = 2.75;
    const std::string line = toJsonLine(s);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    rapidjson::Document d;
    d.Parse(line.c_str());
    ASSERT_FALSE(d.HasParseError()) << line;
    EXPECT_EQ(d["level"].GetInt(), 12);
    EXPECT_EQ(d["runs"].GetInt(), 300);
    // The line carries four decimals: an unrounded 2/3 would miss 0.6667 by about 0.00003, far
    // more than the tolerance.
    EXPECT_NEAR(d["win_rate"].GetDouble(), 0.6667, 1e-9);
    EXPECT_DOUBLE_EQ(d["moves_mean"].GetDouble(), 17.25);
    EXPECT_EQ(d["moves_p90"].GetInt(), 23);
    EXPECT_DOUBLE_EQ(d["goals_left_mean"].GetDouble(), 0.125);
    EXPECT_EQ(d["stuck"].GetInt(), 4);
    EXPECT_EQ(d["reference"].GetInt(), 602);
    EXPECT_DOUBLE_EQ(d["score_mean"].GetDouble(), 512.5);
    EXPECT_DOUBLE_EQ(d["win_score_mean"].GetDouble(), 580.25);
    EXPECT_DOUBLE_EQ(d["stars_0"].GetDouble(), 0.125);
    EXPECT_NEAR(d["stars_1"].GetDouble(), 0.3333, 1e-9);
    EXPECT_DOUBLE_EQ(d["stars_2"].GetDouble(), 0.5);
    EXPECT_DOUBLE_EQ(d["stars_3"].GetDouble(), 0.0);
    EXPECT_DOUBLE_EQ(d["moves_left_mean"].GetDouble(), 2.75);
    // Counting the keys catches one added to the plain line without a check here.
    EXPECT_EQ(d.MemberCount(), 15u);
}

TEST(JsonLine, ANamedBotAddsItsNameAndTheLuckFiguresAfterTheUsualKeys) {
    // Two wins with 12 of 20 moves left, two losses one item short, one three short.
    const std::vector<RunResult> runs = {{true, false, 8, 0, 500, 2, 12},
                                         {true, false, 8, 0, 500, 2, 12},
                                         {false, false, 20, 1, 300, 1, 0},
                                         {false, false, 20, 1, 300, 1, 0},
                                         {false, false, 20, 3, 300, 1, 0}};
    // The three losses miss 1, 1 and 3 items, giving a mean of 5/3, and two of the three are near
    // misses. The wins keep 12 of 20 moves, which is 60 %, so the play counts as decided by luck.
    const LevelSummary s = summarise(36, runs, 695);
    EXPECT_DOUBLE_EQ(s.loseGoalsLeftMean, 5.0 / 3.0);
    EXPECT_DOUBLE_EQ(s.nearMissShare, 2.0 / 3.0);
    const std::string plain = toJsonLine(s);
    const std::string named = toJsonLine(s, "weak", 20);
    // Drops the closing brace of the plain line and requires the named line to start with the
    // rest, so the usual keys keep their order and text and the new ones follow.
    ASSERT_EQ(named.rfind(plain.substr(0, plain.size() - 1), 0), 0u) << named;
    rapidjson::Document d;
    d.Parse(named.c_str());
    ASSERT_FALSE(d.HasParseError()) << named;
    EXPECT_STREQ(d["bot"].GetString(), "weak");
    EXPECT_NEAR(d["lose_goals_left_mean"].GetDouble(), 1.6667, 1e-9);
    EXPECT_NEAR(d["near_miss_share"].GetDouble(), 0.6667, 1e-9);
    EXPECT_TRUE(d["luck_decided"].GetBool());
    // The 15 usual keys plus the bot name and three luck figures.
    EXPECT_EQ(d.MemberCount(), 19u);
}

struct LuckCase {
    const char* name;
    double winRate;
    double nearMisses;  // share of the losses one goal item short or closer
    double movesLeft;   // mean moves left on a win
    int moves;          // the move limit
    bool luck;
};

class Luck : public ::testing::TestWithParam<LuckCase> {};

TEST_P(Luck, NeedsNearMissesAndWinsWithMovesToSpare) {
    const LuckCase& c = GetParam();
    LevelSummary s;
    s.runs = 100;
    s.winRate = c.winRate;
    s.nearMissShare = c.nearMisses;
    s.movesLeftMean = c.movesLeft;
    EXPECT_EQ(luckDecided(s, c.moves), c.luck) << c.name;
}

// The two limits differ at their edge: exactly half the losses being near misses is enough, but 8
// of 20 moves left, exactly 40 %, is not. Without a loss, a win or a move limit there is no share
// to judge, and the answer is false.
INSTANTIATE_TEST_SUITE_P(
    Table, Luck,
    ::testing::Values(
        LuckCase{"near misses, wins with half the moves left", 0.6, 0.9, 10, 20, true},
        LuckCase{"exactly half the losses one short", 0.6, 0.5, 10, 20, true},
        LuckCase{"losses far from the goal", 0.6, 0.3, 10, 20, false},
        LuckCase{"wins need nearly every move", 0.6, 0.9, 5, 20, false},
        LuckCase{"exactly 40 % of the moves left is not more", 0.6, 0.9, 8, 20, false},
        LuckCase{"no loss to judge", 1.0, 0.0, 10, 20, false},
        LuckCase{"no win to judge", 0.0, 1.0, 0, 20, false},
        LuckCase{"no move limit", 0.6, 0.9, 10, 0, false}));

// The same three inputs must give the same seed, or a play could not be repeated. Changing one
// input at a time must change it, and the last check keeps a negative level seed apart from its
// positive twin.
TEST(RunSeed, DependsOnLevelRunAndUserSeedOnly) {
    EXPECT_EQ(runSeed(1001, 5, 0), runSeed(1001, 5, 0));
    std::set<uint64_t> seen;
    for (int run = 0; run < 1000; ++run) seen.insert(runSeed(1001, run, 0));
    EXPECT_EQ(seen.size(), 1000u) << "every play of a level gets its own seed";
    EXPECT_NE(runSeed(1001, 5, 0), runSeed(1002, 5, 0));
    EXPECT_NE(runSeed(1001, 5, 0), runSeed(1001, 5, 1));
    EXPECT_NE(runSeed(-1, 0, 0), runSeed(1, 0, 0));
}

}  // namespace

}  // namespace vantile
