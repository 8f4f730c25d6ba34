// Board::walk and Board::grow: targets, what walkers leave behind, growth over
// pieces, the once-per-move flags and the random picks.
#include <gtest/gtest.h>

#include <random>

#include "BoardTestUtil.h"

namespace vantile {

using namespace boardtest;

namespace {

// The neighbour a walker at (4, 4) picks with four open neighbours, for seed s.
Coords walkTarget(int s) {
    std::minstd_rand reference(static_cast<std::minstd_rand::result_type>(s));
    const Coords order[4] = {{3, 4}, {5, 4}, {4, 3}, {4, 5}};
    return order[reference() % 4];
}

struct WalkerCase {
    const char* token;
    int leavesPiece;   // kind of the piece left at the old cell, 0 when it lays a tile
    int leavesBottom;  // kind of the tile laid at the old cell, 0 when none
};

class Walkers : public ::testing::TestWithParam<WalkerCase> {};

}  // namespace

TEST_P(Walkers, StepOnceToARandomNeighbourAndLeaveTheirKind) {
    const WalkerCase& w = GetParam();
    for (int seed : {1, 2, 3, 4, 99}) {
        BoardFixture f(grid({{{4, 4}, w.token}}), "", seed);
        int walkerKind = kindAt(f.board, {4, 4});
        Coords t = walkTarget(seed);
        int targetKind = kindAt(f.board, t);
        EXPECT_TRUE(f.board.walk());
        EXPECT_EQ(kindAt(f.board, t), walkerKind) << "seed " << seed;
        if (w.leavesPiece != 0) {
            EXPECT_EQ(kindAt(f.board, {4, 4}), w.leavesPiece);
            EXPECT_EQ(f.board.collected[targetKind],
                      0);  // the replaced piece is removed, not collected
            EXPECT_TRUE(f.board.at(4, 4).object->isShufflable());
        } else {
            EXPECT_EQ(kindAt(f.board, {4, 4}), targetKind);
        }
        if (w.leavesBottom != 0) {
            ASSERT_NE(f.board.at(4, 4).bottom, nullptr);
            EXPECT_EQ(f.board.at(4, 4).bottom->kind, w.leavesBottom);
            EXPECT_EQ(f.board.at(4, 4).bottom->layers, 1);
        } else {
            EXPECT_EQ(f.board.at(4, 4).bottom, nullptr);
        }
        EXPECT_FALSE(f.board.walk()) << "walks once per move";
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, Walkers,
                         ::testing::Values(WalkerCase{"13", 12, 0}, WalkerCase{"14", 0, 32},
                                           WalkerCase{"15", 1, 0}, WalkerCase{"16", 6, 0},
                                           WalkerCase{"17", 5, 0}, WalkerCase{"18", 6, 0},
                                           WalkerCase{"19", 0, 31}));

TEST(Walk, ATileLayingWalkerLaysNoSecondTile) {
    BoardFixture f(grid({{{4, 4}, "14/34"}}));
    EXPECT_TRUE(f.board.walk());
    EXPECT_EQ(f.board.at(4, 4).bottom->kind, 34);
    EXPECT_EQ(f.board.at(4, 4).bottom->layers, 3);
}

TEST(Walk, AWalkerWithoutPlainNeighboursStays) {
    // Neighbours: a walker, a blocker over a piece, an empty cell, the edge.
    BoardFixture f(grid({{{0, 4}, "15"},
                         {{1, 4}, "16"},
                         {{0, 5}, "21/2"},
                         {{0, 3}, "_"},
                         {{2, 4}, "22/1"},
                         {{1, 5}, "21/1"},
                         {{1, 3}, "_"}}));
    EXPECT_FALSE(f.board.walk());
    EXPECT_EQ(kindAt(f.board, {0, 4}), 15);
    EXPECT_EQ(kindAt(f.board, {1, 4}), 16);
}

TEST(Walk, AWalkerUnderABlockerDoesNotWalk) {
    BoardFixture f(grid({{{4, 4}, "21/15"}}));
    EXPECT_FALSE(f.board.walk());
}

TEST(Walk, AWalkerThatMovedOnInTheScanDoesNotWalkAgain) {
    // The only open neighbour of (0, 0) is (0, 1), which the scan meets next.
    BoardFixture f(grid({{{0, 0}, "15"}, {{1, 0}, "21"}}));
    EXPECT_TRUE(f.board.walk());
    EXPECT_EQ(kindAt(f.board, {0, 1}), 15);
    EXPECT_EQ(kindAt(f.board, {0, 0}), 1);
}

TEST(Walk, CellsWalkedFromAreNotTargetsAgain) {
    // Walker A at (0, 0) can only go to (0, 1) (its right neighbour is walker
    // B) and leaves a kind-1 piece at (0, 0). B at (1, 0) then may not pick
    // (0, 0), though it now holds a plain piece: it goes to (2, 0) or (1, 1).
    for (int seed = 1; seed < 30; ++seed) {
        BoardFixture f(grid({{{0, 0}, "15"}, {{1, 0}, "17"}}), "", seed);
        EXPECT_TRUE(f.board.walk());
        EXPECT_EQ(kindAt(f.board, {0, 1}), 15) << seed;
        EXPECT_EQ(kindAt(f.board, {0, 0}), 1) << seed;
        EXPECT_TRUE(kindAt(f.board, {2, 0}) == 17 || kindAt(f.board, {1, 1}) == 17) << seed;
        EXPECT_EQ(kindAt(f.board, {1, 0}), 5) << seed;
    }
}

TEST(Walk, TheFlagIsClearedBySwapButNotByBoosters) {
    BoardFixture f(grid({{{4, 4}, "15"}}));
    EXPECT_TRUE(f.board.walk());
    f.board.booster({0, 0}, PowerUp::Bomb);
    EXPECT_FALSE(f.board.walk());
    EXPECT_TRUE(f.board.swap({8, 8}, {8, 7}));
    EXPECT_TRUE(f.board.walk());
}

TEST(Grow, SpreadsOntoOneNeighbourPieceInSetOrder) {
    for (int seed : {1, 5, 8, 13, 21}) {
        BoardFixture f(grid({{{4, 4}, "27"}}), "", seed);
        std::minstd_rand reference(static_cast<std::minstd_rand::result_type>(seed));
        const Coords sorted[4] = {{3, 4}, {4, 3}, {4, 5}, {5, 4}};  // by x, then y
        Coords t = sorted[reference() % 4];
        int under = kindAt(f.board, t);
        EXPECT_FALSE(f.board.grow()) << "grow never reports a change";
        ASSERT_NE(f.board.at(t).blocker, nullptr) << seed;
        EXPECT_EQ(f.board.at(t).blocker->kind, 27);
        EXPECT_EQ(f.board.at(t).blocker->layers, 1);
        EXPECT_TRUE(f.board.at(t).blocker->isGrowable());
        EXPECT_FALSE(f.board.at(t).blocker->isUnbreakable());
        EXPECT_FALSE(f.board.at(t).blocker->destroysObjects());
        EXPECT_EQ(kindAt(f.board, t), under);  // the piece stays under the new blocker
        // Once per move.
        f.board.grow();
        int blockers = 0;
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) blockers += f.board.at(x, y).blocker != nullptr;
        }
        EXPECT_EQ(blockers, 2);
    }
}

TEST(Grow, ADestroyingBlockerRemovesThePieceWithoutCounting) {
    BoardFixture f(grid({{{0, 0}, "26"}, {{1, 0}, "_"}}));
    EXPECT_FALSE(f.board.grow());
    ASSERT_NE(f.board.at(0, 1).blocker, nullptr);  // the only piece next to it
    EXPECT_EQ(f.board.at(0, 1).object, nullptr);
    EXPECT_TRUE(f.board.at(0, 1).blocker->destroysObjects());
    int total = 0;
    for (int c : f.board.collected) total += c;
    EXPECT_EQ(total, 0);
}

TEST(Grow, EmptyCellsWalkersAndBlockedCellsNeverReceiveGrowth) {
    BoardFixture f(
        grid({{{4, 4}, "27"}, {{3, 4}, "_"}, {{5, 4}, "15"}, {{4, 3}, "22/1"}, {{4, 5}, "."}}));
    uint64_t state = f.board.getRandom();
    EXPECT_FALSE(f.board.grow());
    EXPECT_EQ(f.board.getRandom(), state);  // nothing to pick, no draw
    EXPECT_EQ(f.board.at(3, 4).blocker, nullptr);
    EXPECT_EQ(f.board.at(5, 4).blocker, nullptr);
}

TEST(Grow, TheLastGrowingBlockerInTheScanGivesKindAndDestroyFlag) {
    // The 27 at (0, 0) has open neighbours; the 26 at (8, 8) has none, but as
    // the later one in the scan it decides what grows.
    BoardFixture f(grid({{{0, 0}, "27"}, {{8, 8}, "26"}, {{7, 8}, "_"}, {{8, 7}, "_"}}));
    f.board.grow();
    int grown = 0;
    for (Coords c : {Coords{1, 0}, Coords{0, 1}}) {
        if (f.board.at(c).blocker == nullptr) continue;
        ++grown;
        EXPECT_EQ(f.board.at(c).blocker->kind, 26);
        EXPECT_EQ(f.board.at(c).object, nullptr);
    }
    EXPECT_EQ(grown, 1);
}

TEST(Grow, GrownBlockersBreakButLevelOnesDoNot) {
    BoardFixture f(grid({{{0, 0}, "27"}, {{1, 0}, "_"}}));
    f.board.grow();
    ASSERT_NE(f.board.at(0, 1).blocker, nullptr);
    f.board.booster({0, 0}, PowerUp::Veritical);
    EXPECT_NE(f.board.at(0, 0).blocker, nullptr);
    EXPECT_EQ(f.board.at(0, 1).blocker, nullptr);
    EXPECT_EQ(f.board.collected[27], 1);
}

}  // namespace vantile
