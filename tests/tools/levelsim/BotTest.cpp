#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/BoardTools.h"
#include "board/testing/Fixture.h"
#include "tools/levelsim/Bot.h"
#include "tools/levelsim/Simulator.h"

namespace vantile {

namespace {

// Bottom row: swapping (2,0)-(3,0) lines up three 1s, swapping (7,0)-(8,0)
// three 3s. Everything above is mystery pieces, which never match, and the
// empty spawn list means nothing refills, so a move's harvest is exact.
constexpr const char* kTwoMoves = R"(
    ? ? ? ? ? ? ? ? ?
    ? ? ? ? ? ? ? ? ?
    ? ? ? ? ? ? ? ? ?
    ? ? ? ? ? ? ? ? ?
    ? ? ? ? ? ? ? ? ?
    ? ? ? ? ? ? ? ? ?
    ? ? ? ? ? ? ? ? ?
    ? ? ? ? ? ? ? ? ?
    1 1 2 1 ? 3 3 4 3
)";

const Candidate kOnes{{2, 0}, {3, 0}};
const Candidate kThrees{{7, 0}, {8, 0}};

// A level file around a grid of 81 tokens.
std::string levelText(int moves, const std::string& spawn, const std::string& goals,
                      const std::string& grid, const std::string& tutorial = "0") {
    return "77 " + std::to_string(moves) + " robot mars\n" + spawn + "\n" + goals + "\n" + grid +
           "\n" + tutorial + "\n";
}

TEST(BotScore, CountsOnlyOpenGoalsAndCapsAtTheCountLeft) {
    BoardFixture f(kTwoMoves);
    CandidateList candidates;
    ASSERT_TRUE(f.board.getCandidates(candidates));
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(Bot::scoreMove(f.board, f.level, {{1, 10}}, kOnes, 12345), 3);
    EXPECT_EQ(Bot::scoreMove(f.board, f.level, {{1, 2}}, kOnes, 12345), 2);
    EXPECT_EQ(Bot::scoreMove(f.board, f.level, {{3, 10}}, kOnes, 12345), 0);
    EXPECT_EQ(Bot::scoreMove(f.board, f.level, {{3, 10}, {1, 1}}, kThrees, 12345), 3);
    EXPECT_EQ(Bot::scoreMove(f.board, f.level, {}, kThrees, 12345), 0);
}

TEST(BotChoice, TakesTheMoveThatAdvancesTheGoals) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        BoardFixture f(kTwoMoves);
        CandidateList candidates;
        ASSERT_TRUE(f.board.getCandidates(candidates));
        Bot bot(seed);
        EXPECT_EQ(bot.choose(f.board, f.level, {{3, 5}}, candidates), kThrees) << seed;
        EXPECT_EQ(bot.choose(f.board, f.level, {{1, 5}}, candidates), kOnes) << seed;
    }
}

TEST(BotChoice, BreaksTiesWithItsOwnGenerator) {
    std::map<std::pair<int, int>, int> picked;
    for (uint64_t seed = 1; seed <= 64; ++seed) {
        BoardFixture f(kTwoMoves);
        CandidateList candidates;
        ASSERT_TRUE(f.board.getCandidates(candidates));
        Bot bot(seed);
        const Candidate c = bot.choose(f.board, f.level, {{5, 9}}, candidates);
        ++picked[{c.first.x, c.first.y}];
    }
    EXPECT_EQ(picked.size(), 2u) << "a tie is not always settled the same way";
}

TEST(BotChoice, NeverTouchesTheLiveBoardOrItsEngine) {
    // A refilling board, so the look-ahead really draws from its engine.
    BoardFixture f(R"(
        1 2 3 4 1 2 3 4 1
        2 3 4 1 2 3 4 1 2
        3 4 1 2 3 4 1 2 3
        1 2 3 4 1 2 3 4 1
        2 3 4 1 2 3 4 1 2
        3 4 1 2 3 4 1 2 3
        1 2 3 4 1 2 3 4 1
        2 3 1 4 2 3 4 1 2
        1 1 2 1 3 4 2 2 3
    )",
                   "1 1 2 1 3 1 4 1", 4242);
    f.board.setRandom(987654321);
    const std::string before = f.dump();
    CandidateList candidates;
    ASSERT_TRUE(f.board.getCandidates(candidates));
    ASSERT_GE(candidates.size(), 2u);
    Bot bot(99);
    for (int i = 0; i < 5; ++i) {
        (void)bot.choose(f.board, f.level, {{1, 30}, {2, 30}}, candidates);
        EXPECT_EQ(f.board.getRandom(), 987654321u);
        EXPECT_EQ(f.dump(), before);
    }
    for (int kind = 0; kind < kGenKinds; ++kind) EXPECT_EQ(f.board.collected[kind], 0);
}

TEST(BotChoice, LookAheadDoesNotSeeWhatFallsIn) {
    // Two look-ahead seeds on the same move can settle differently: the copy
    // runs on its own engine, not on the live one.
    BoardFixture f(R"(
        1 2 3 4 1 2 3 4 1
        2 3 4 1 2 3 4 1 2
        3 4 1 2 3 4 1 2 3
        1 2 3 4 1 2 3 4 1
        2 3 4 1 2 3 4 1 2
        3 4 1 2 3 4 1 2 3
        1 2 3 4 1 2 3 4 1
        2 3 1 4 2 3 4 1 2
        1 1 2 1 3 4 2 2 3
    )",
                   "1 1 2 1 3 1 4 1", 4242);
    std::set<int> scores;
    for (uint64_t s = 1; s < 200; ++s) {
        scores.insert(Bot::scoreMove(f.board, f.level, {{1, 99}, {2, 99}, {3, 99}, {4, 99}},
                                     {{2, 0}, {3, 0}}, s * 7919));
    }
    EXPECT_GT(scores.size(), 1u);
}

// Four moves on the two bottom rows, each lining up three of one colour:
// 1s, 3s, 5s and 2s. With the goals 1 x 3, 3 x 2 and 5 x 1 open they collect
// 3, 2, 1 and 0 towards them.
constexpr const char* kFourMoves = R"(
    ? ? ? ? ? ? ? ? ?
    ? ? ? ? ? ? ? ? ?
    ? ? ? ? ? ? ? ? ?
    ? ? ? ? ? ? ? ? ?
    ? ? ? ? ? ? ? ? ?
    ? ? ? ? ? ? ? ? ?
    ? ? ? ? ? ? ? ? ?
    5 5 6 5 ? 2 2 6 2
    1 1 6 1 ? 3 3 6 3
)";

TEST(WeakBot, PicksAmongItsThreeBestMovesOnly) {
    const Candidate twos{{7, 1}, {8, 1}};
    const std::map<int, int> open{{1, 3}, {3, 2}, {5, 1}};
    std::map<std::pair<int, int>, int> picked;  // by the first cell of the swap
    for (uint64_t seed = 1; seed <= 90; ++seed) {
        BoardFixture f(kFourMoves);
        CandidateList candidates;
        ASSERT_TRUE(f.board.getCandidates(candidates));
        ASSERT_EQ(candidates.size(), 4u);
        Bot greedy(seed);
        EXPECT_EQ(greedy.choose(f.board, f.level, open, candidates), kOnes) << seed;
        Bot weak(seed);
        const Candidate c = weak.chooseWeak(f.board, f.level, open, candidates);
        EXPECT_NE(c, twos) << "the worst move is never among the three best, seed " << seed;
        ++picked[{c.first.x, c.first.y}];
    }
    EXPECT_EQ(picked.size(), 3u) << "each of the three best is taken now and then";
    for (const auto& [cell, count] : picked) {
        EXPECT_GT(count, 15) << cell.first << "," << cell.second;
    }
}

TEST(PlayRun, WinsWhenTheOnlyMoveMeetsTheGoal) {
    const Level level(levelText(5, "0", "1 3 3", kTwoMoves), "");
    ASSERT_EQ(level.goals.at(3), 3);
    const RunResult r = playRun(level, 5);
    EXPECT_TRUE(r.won);
    EXPECT_FALSE(r.stuck);
    EXPECT_EQ(r.movesUsed, 1);
    EXPECT_EQ(r.goalsLeft, 0);
}

// One row of pieces under a blocker; nothing else, nothing refills. The only
// move lines up the three 1s: 3 points, and the blocker 22 above (0, 0) cracks
// for 1 more. What the celebration adds is known too: 10 points per move left
// and one bomb, since only the 2 is left for it, which collects the 2.
constexpr const char* kKnownLine = R"(
    .  . . . . . . . .
    .  . . . . . . . .
    .  . . . . . . . .
    .  . . . . . . . .
    .  . . . . . . . .
    .  . . . . . . . .
    .  . . . . . . . .
    22 . . . . . . . .
    1  1 2 1 . . . . .
)";

TEST(PlayRun, AKnownLineGivesItsKnownScoreStarsAndMovesLeft) {
    struct Case {
        int moves;
        int reference;
        int score;
        int stars;
        int movesLeft;
    };
    const Case cases[] = {
        {1, 50, 3 + 1, 0, 0},           // no move left: no points, no bomb
        {3, 50, 3 + 1 + 20 + 1, 1, 2},  // 25 reaches 50 %
        {3, 27, 25, 2, 2},              // 25 passes 13.5 and 20.25, not 25.65
        {3, 0, 25, 0, 2},               // no reference: no star shows
        {9, 50, 3 + 1 + 80 + 1, 3, 8},  // eight moves left: still only one piece to bomb
    };
    for (const Case& c : cases) {
        const Level level(levelText(c.moves, "0", "1 1 3", kKnownLine), "");
        for (uint64_t seed : {1u, 99u}) {
            const RunResult r = playRun(level, seed, c.reference);
            EXPECT_TRUE(r.won) << c.moves;
            EXPECT_EQ(r.movesUsed, 1);
            EXPECT_EQ(r.score, c.score) << c.moves << " moves, reference " << c.reference;
            EXPECT_EQ(r.stars, c.stars) << c.moves << " moves, reference " << c.reference;
            EXPECT_EQ(r.movesLeft, c.movesLeft) << c.moves;
        }
    }
}

TEST(PlayRun, ALostPlayScoresWhatItCollectedAndLeavesNoMoves) {
    const Level level(levelText(1, "0", "1 1 4", kKnownLine), "");
    const RunResult r = playRun(level, 5, 50);
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.score, 4);
    EXPECT_EQ(r.stars, 0);
    EXPECT_EQ(r.movesLeft, 0);
    EXPECT_EQ(r.goalsLeft, 1);
}

TEST(PlayRun, LosesWhenMovesRunOut) {
    const Level level(levelText(1, "0", "1 1 10", R"(
        ? ? ? ? ? ? ? ? ?
        ? ? ? ? ? ? ? ? ?
        ? ? ? ? ? ? ? ? ?
        ? ? ? ? ? ? ? ? ?
        ? ? ? ? ? ? ? ? ?
        ? ? ? ? ? ? ? ? ?
        ? ? ? ? ? ? ? ? ?
        ? ? ? ? ? ? ? ? ?
        1 1 2 1 ? 3 3 4 3)"),
                      "");
    const RunResult r = playRun(level, 5);
    EXPECT_FALSE(r.won);
    EXPECT_FALSE(r.stuck);
    EXPECT_EQ(r.movesUsed, 1);
    EXPECT_EQ(r.goalsLeft, 7);
}

TEST(PlayRun, SevenFruitlessShufflesEndThePlayAsStuck) {
    std::string grid;
    for (int i = 0; i < 81; ++i) grid += "? ";
    const Level level(levelText(10, "0", "1 1 1", grid), "");
    const RunResult r = playRun(level, 5);
    EXPECT_TRUE(r.stuck);
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.movesUsed, 0);
    EXPECT_EQ(r.goalsLeft, 1);
}

TEST(PlayRun, PlaysTheTutorialSwapFirstEvenWhenABetterMoveExists) {
    // The tutorial shows the swap of 1s; the goal wants 3s. A player must
    // make the shown swap first, so the play takes two moves, not one.
    const std::string grid = R"(
        ? ? ? ? ? ? ? ? ?
        ? ? ? ? ? ? ? ? ?
        ? ? ? ? ? ? ? ? ?
        ? ? ? ? ? ? ? ? ?
        ? ? ? ? ? ? ? ? ?
        ? ? ? ? ? ? ? ? ?
        ? ? ? ? ? ? ? ? ?
        ? ? ? ? ? ? ? ? ?
        1 1 2 1 ? 3 3 4 3)";
    const Level tutorial(levelText(5, "0", "1 3 3", grid, "1\n2 2 0 3 0\n2 0 3 0"), "");
    const RunResult r = playRun(tutorial, 5);
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.movesUsed, 2);
    const Level plain(levelText(5, "0", "1 3 3", grid), "");
    EXPECT_EQ(playRun(plain, 5).movesUsed, 1);
}

TEST(PlayRun, AHugeMoveLimitIsCappedPerPlay) {
    // Goal kind 61 never appears, so only the cap ends the play.
    std::string grid;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) grid += std::to_string(1 + (x + 2 * y) % 4) + " ";
        grid += "\n";
    }
    const Level level(levelText(2000000000, "4 1 1 2 1 3 1 4 1", "1 61 1", grid), "");
    const RunResult r = playRun(level, 5);
    EXPECT_FALSE(r.won);
    ASSERT_FALSE(r.stuck);
    EXPECT_EQ(r.movesUsed, kMaxPlayMoves);
    EXPECT_EQ(r.goalsLeft, 1);
}

bool sameRuns(const std::vector<RunResult>& a, const std::vector<RunResult>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].won != b[i].won || a[i].stuck != b[i].stuck || a[i].movesUsed != b[i].movesUsed ||
            a[i].goalsLeft != b[i].goalsLeft || a[i].score != b[i].score ||
            a[i].stars != b[i].stars || a[i].movesLeft != b[i].movesLeft) {
            return false;
        }
    }
    return true;
}

class PackagedLevels : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(loadLevelFolder(VANTILE_LEVELS_DIR, levels_, error)) << error;
        ASSERT_GE(levels_.size(), 5u);
    }
    std::vector<Level> levels_;
};

TEST_F(PackagedLevels, PlaysRepeatExactly) {
    for (std::size_t n : {0u, 4u}) {
        const RunResult a = playRun(levels_[n], runSeed(levels_[n].seed, 3, 0));
        const RunResult b = playRun(levels_[n], runSeed(levels_[n].seed, 3, 0));
        EXPECT_TRUE(sameRuns({a}, {b})) << "level " << n + 1;
    }
}

TEST_F(PackagedLevels, ResultsDoNotDependOnTheThreadCount) {
    for (std::size_t n : {0u, 4u}) {
        // A reference that spreads the stars, so that they are compared too.
        const auto one = playLevel(levels_[n], 6, 1, 0, 400);
        const auto four = playLevel(levels_[n], 6, 4, 0, 400);
        EXPECT_TRUE(sameRuns(one, four)) << "level " << n + 1;
        int scored = 0;
        for (const RunResult& r : one) scored += r.score > 0;
        EXPECT_EQ(scored, 6) << "every play collects something";
        // The plays of one level are not all the same play.
        const auto other = playLevel(levels_[n], 6, 4, 12345);
        EXPECT_EQ(other.size(), 6u);
    }
}

TEST_F(PackagedLevels, PlaysDiffer) {
    const auto runs = playLevel(levels_[0], 12, 4, 0);
    std::set<int> moves;
    for (const RunResult& r : runs) moves.insert(r.movesUsed * 1000 + r.goalsLeft);
    EXPECT_GT(moves.size(), 1u) << "the bot seeds make the plays differ";
}

}  // namespace

}  // namespace vantile
