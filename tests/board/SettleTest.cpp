// The settle loop of the look-ahead, and reproducibility: the same level, seed
// and moves give the same board cell by cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "BoardTestUtil.h"
#include "board/BoardTools.h"
#include "tools/levelfiles/DirectoryLevelFiles.h"

namespace vantile {

using namespace boardtest;

namespace {

// Pairs of kind and weight: kinds 1 to 5, equally likely.
constexpr const char* kSpawn = "1 1 2 1 3 1 4 1 5 1";

}  // namespace

TEST(Settle, ResolvesReadyMatchesRefillsAndListsCandidates) {
    BoardFixture f(grid(cellsOf({{0, 0}, {1, 0}, {2, 0}, {4, 4}, {4, 5}, {4, 6}}, "4")), kSpawn, 3);
    CandidateList list;
    SettleReport r = settle(f.board, list);
    EXPECT_GE(r.matches, 1);
    EXPECT_GE(r.falls, 1);
    EXPECT_TRUE(r.searched);
    EXPECT_FALSE(r.stuck);
    EXPECT_TRUE(emptyCells(f.board).empty());
    EXPECT_FALSE(f.board.match());
    // Searching again must give the same list, which shows that settle filled it from the final
    // board and not from one before a refill.
    CandidateList again;
    f.board.getCandidates(again);
    EXPECT_EQ(list, again);
    EXPECT_FALSE(list.empty());
}

TEST(Settle, ATutorialLevelSkipsTheCandidateSearch) {
    BoardFixture f(grid({}), kSpawn, 3, "1 0 4 4 5 4");
    // The list starts with an entry so that the test can tell a cleared list from an untouched
    // one.
    CandidateList list{{{0, 0}, {0, 1}}};
    SettleReport r = settle(f.board, list);
    EXPECT_FALSE(r.searched);
    EXPECT_EQ(r.shuffles, 0);
    EXPECT_TRUE(list.empty());
}

TEST(Settle, ABoardWithoutMovesIsShuffledSevenTimesAtMost) {
    std::string g;
    // With nine cells in a row, an odd number, alternating tokens form a checkerboard in which no
    // two direct neighbours have the same kind.
    for (int i = 0; i < 81; ++i) g += i % 2 ? "7 " : "8 ";
    BoardFixture f(g, kSpawn);
    CandidateList list;
    SettleReport r = settle(f.board, list);
    EXPECT_EQ(r.shuffles, 7);
    EXPECT_TRUE(r.stuck);
    EXPECT_TRUE(list.empty());
}

TEST(Settle, AShuffleRecoversABoardWithoutMoves) {
    BoardFixture f(grid({}), kSpawn, 11);
    CandidateList list;
    SettleReport r = settle(f.board, list);
    EXPECT_GE(r.shuffles, 1);
    EXPECT_FALSE(r.stuck);
    EXPECT_FALSE(list.empty());
}

TEST(Settle, WalkAndGrowActOncePerMove) {
    BoardFixture f(grid({{{4, 4}, "15"}, {{0, 0}, "27"}}), kSpawn, 5);
    CandidateList list;
    SettleReport r = settle(f.board, list);
    // The board settles in at least two rounds but walks in just one; the flags checked below
    // record that both actions are used up.
    EXPECT_EQ(r.walks, 1);
    EXPECT_GE(r.rounds, 2);
    EXPECT_TRUE(f.board.walked);
    EXPECT_TRUE(f.board.grown);
}

TEST(Settle, ASingleKindLevelStopsAtTheCascadeLimit) {
    std::string g;
    for (int i = 0; i < 81; ++i) g += "1 ";
    BoardFixture f(g, "1 1");
    CandidateList list;
    SettleReport r = settle(f.board, list);
    EXPECT_TRUE(r.endless);
    // One kind refills into new matches without end. The match that exceeds the limit is still
    // counted, hence the + 1.
    EXPECT_EQ(r.matches, kSettleMaxMatches + 1);
}

namespace {

// Plays `moves` settled moves, picking candidates with a generator of its
// own; returns the dump after every move.
std::vector<std::string> play(const Level& level, int moves, unsigned pick) {
    GenBoard board(&level);
    board.fill(level);
    // A separate generator picks the moves, so choosing takes no draws from the board's own
    // sequence.
    std::mt19937 chooser(pick);
    std::vector<std::string> boards;
    CandidateList list;
    settle(board, false, list);
    SettleReport r = settle(board, true, list);
    for (int m = 0; m < moves && !r.stuck && !list.empty(); ++m) {
        // The reference points into the list that the next settle rewrites, so it is used only for
        // the swap before it.
        const Candidate& c = list[chooser() % list.size()];
        board.swap(c.first, c.second);
        r = settle(board, true, list);
        std::string state = dumpBoard(board);
        // The counters are added so that two runs with equal boards but different collected totals
        // still differ.
        for (int k : board.collected) {
            state += ' ';
            state += std::to_string(k);
        }
        boards.push_back(state);
    }
    return boards;
}

// Mixes walking, growing, layered, hidden and power-up cells so that a replay covers many rules at
// once.
std::string playableLevel(int seed) {
    return fixtureLevelText(grid({{{4, 4}, "15"},
                                  {{0, 0}, "27"},
                                  {{8, 8}, "22/1"},
                                  {{3, 3}, "3/34"},
                                  {{5, 1}, "31/41a"},
                                  {{6, 1}, "31/41a"},
                                  {{7, 7}, "4/b"},
                                  {{2, 6}, "51"}}),
                            kSpawn, seed);
}

}  // namespace

TEST(Reproducible, SameLevelSeedAndMovesGiveTheSameBoards) {
    Level level(playableLevel(2024), "");
    std::vector<std::string> a = play(level, 40, 7);
    std::vector<std::string> b = play(level, 40, 7);
    // Runs that stopped early could be equal without proving much, so the full 40 moves are
    // required.
    ASSERT_EQ(a.size(), 40u);
    EXPECT_EQ(a, b);
}

TEST(Reproducible, ADifferentSeedGivesDifferentBoards) {
    std::vector<std::string> a = play(Level(playableLevel(2024), ""), 10, 7);
    std::vector<std::string> b = play(Level(playableLevel(2025), ""), 10, 7);
    EXPECT_NE(a, b);
}

TEST(Reproducible, PackagedLevelsReplayCellByCell) {
    namespace fs = std::filesystem;
    fs::path assets(VANTILE_ASSETS_DIR);
    // Without this check a wrong directory would let the loop below run zero times and the test
    // pass.
    ASSERT_TRUE(fs::exists(assets / "levels" / "level_001.txt"))
        << "no packaged levels in " << assets;
    DirectoryLevelFiles files(assets);
    for (int n = 1; files.exists(Level::pathOf(n)); ++n) {
        Level level(files.wholeText(Level::pathOf(n)), "");
        EXPECT_EQ(play(level, 15, n), play(level, 15, n)) << "level " << n;
    }
}

}  // namespace vantile
