// Board::explode: chains of power-ups, cracking of blockers and bottom tiles,
// what a destroyed blocker releases, hidden items and the hole result.
#include <gtest/gtest.h>

#include <numeric>

#include "BoardTestUtil.h"

namespace vantile {

using namespace boardtest;

namespace {

// Hits one cell the way a match does and explodes.
bool hit(GenBoard& board, Coords c) {
    // Each call starts from a fresh map, so no marks carry over between hits. The result is
    // explode's hole flag: true when a cell lost its piece and stays empty, not merely when
    // something was damaged.
    Board::Map map;
    map.mark(c) = 1;
    return board.explode(map);
}

}  // namespace

TEST(Explode, VerticalLineFiresAHorizontalLineInTheSamePass) {
    // (4, 2) starts empty but lies in column 4, so it belongs to the expected set anyway. The
    // union has 17 cells: 9 + 9, less the shared (4, 7).
    BoardFixture f(grid({{{4, 4}, "4/v"}, {{4, 7}, "5/h"}, {{4, 2}, "_"}}));
    EXPECT_TRUE(hit(f.board, {4, 4}));
    EXPECT_EQ(emptyCells(f.board), unite(columnOf(4), rowOf(7)));
}

TEST(Explode, ThreeLinePiecesReachedOneFromAnotherAllFire) {
    // The line at (7, 5) is outside column 3, so only the second line can reach it. That makes the
    // chain two steps deep within one explode call.
    BoardFixture f(grid({{{3, 1}, "4/v"}, {{3, 5}, "5/h"}, {{7, 5}, "6/v"}}));
    EXPECT_TRUE(hit(f.board, {3, 1}));
    EXPECT_EQ(emptyCells(f.board), unite(unite(columnOf(3), rowOf(5)), columnOf(7)));
}

TEST(Explode, ChainsThroughEveryPowerUpKind) {
    // Bomb at (1, 1) reaches a cross at (2, 2), whose diagonal reaches a bomb at
    // (6, 6), which reaches a horizontal line at (7, 7).
    BoardFixture f(grid({{{1, 1}, "4/b"}, {{2, 2}, "5/x"}, {{6, 6}, "6/b"}, {{7, 7}, "4/h"}}));
    EXPECT_TRUE(hit(f.board, {1, 1}));
    // (7, 7) lies on the cross's diagonal as well as inside the second bomb's 3x3 square, so the
    // line there is reached by two routes and still adds row 7 just once.
    CellSet expected = unite(unite(rect(0, 0, 2, 2), diagonalsOf({2, 2})), rect(5, 5, 7, 7));
    EXPECT_EQ(emptyCells(f.board), unite(expected, rowOf(7)));
}

TEST(Explode, CrossAtTheCornerHitsOneDiagonal) {
    BoardFixture f(grid({{{0, 0}, "4/x"}}));
    EXPECT_TRUE(hit(f.board, {0, 0}));
    // Seen from (0, 0) the other diagonal is off the board, which leaves only the cells (i, i).
    CellSet diagonal;
    for (int i = 0; i < 9; ++i) diagonal.insert({i, i});
    EXPECT_EQ(emptyCells(f.board), diagonal);
}

TEST(Explode, BombInTheCornerHitsThreeNeighbours) {
    BoardFixture f(grid({{{8, 8}, "4/b"}}));
    EXPECT_TRUE(hit(f.board, {8, 8}));
    EXPECT_EQ(emptyCells(f.board), (CellSet{{7, 7}, {7, 8}, {8, 7}, {8, 8}}));
}

TEST(Explode, APowerUpUnderABlockerDoesNotFire) {
    BoardFixture f(grid({{{4, 4}, "22/4/b"}}));
    // Blocker 22 starts with three layers. It absorbs the hit and drops to two, so the bomb
    // beneath is neither collected nor fired and no hole appears.
    EXPECT_FALSE(hit(f.board, {4, 4}));
    EXPECT_TRUE(emptyCells(f.board).empty());
    EXPECT_EQ(f.board.at(4, 4).blocker->layers, 2);
    EXPECT_EQ(powerAt(f.board, {4, 4}), 'b');
}

TEST(Explode, LinesHitBlockersAndSkipEmptyCells) {
    // The line starts at x = 0 and still reaches (5, 4), so neither the blocker at (3, 4) nor the
    // gap at (6, 4) limits its reach. Each blocker loses one layer: 22 goes from 3 to 2, while 21
    // has only one and breaks.
    BoardFixture f(grid({{{0, 4}, "4/h"}, {{3, 4}, "22"}, {{5, 4}, "21/7"}, {{6, 4}, "_"}}));
    EXPECT_TRUE(hit(f.board, {0, 4}));
    EXPECT_EQ(f.board.at(3, 4).blocker->layers, 2);
    EXPECT_EQ(f.board.at(5, 4).blocker, nullptr);
    EXPECT_EQ(f.board.at(5, 4).object, nullptr);  // a crackable piece goes with its blocker
    EXPECT_EQ(f.board.collected[7], 1);
    EXPECT_EQ(f.board.collected[21], 1);
}

struct BlockerCase {
    const char* token;
    // Counts the breaking hit too. A "#n" stage in the token shortens it: 22 takes three hits,
    // 22#2 takes 3 - 2 + 1 = 2.
    int hitsToBreak;
    // Also the hole result expected from the last hit, since breaking a blocker over a piece that
    // stays empties nothing.
    bool pieceLeaves;  // the piece under it is collected with it
};

class BlockerLayers : public ::testing::TestWithParam<BlockerCase> {};

TEST_P(BlockerLayers, BreakAfterTheirLayersAndReleaseWhatIsUnder) {
    const BlockerCase& c = GetParam();
    BoardFixture f(grid({{{4, 4}, c.token}}));
    // Both kinds are read before any hit because the blocker, and perhaps the piece, is gone by
    // the time they are compared.
    int kind = f.board.at(4, 4).blocker->kind;
    int under = kindAt(f.board, {4, 4});
    // Runs hitsToBreak - 1 times, so a one-hit blocker skips it. The blocker has to survive each
    // of these hits and the piece under it must not change.
    for (int i = 1; i < c.hitsToBreak; ++i) {
        EXPECT_FALSE(hit(f.board, {4, 4})) << "hit " << i;
        ASSERT_NE(f.board.at(4, 4).blocker, nullptr) << "hit " << i;
        EXPECT_EQ(kindAt(f.board, {4, 4}), under);
    }
    EXPECT_EQ(hit(f.board, {4, 4}), c.pieceLeaves);
    EXPECT_EQ(f.board.at(4, 4).blocker, nullptr);
    EXPECT_EQ(f.board.collected[kind], 1);
    // A bare blocker such as 55 has no piece under it, so its cell ends up empty although the last
    // hit reported no hole.
    EXPECT_EQ(f.board.at(4, 4).object == nullptr, c.pieceLeaves || under == 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, BlockerLayers, ::testing::Values(
    BlockerCase{"21/3", 1, false},
    BlockerCase{"22/3", 3, false},
    BlockerCase{"23/7", 3, true},
    BlockerCase{"24/?", 3, true},
    BlockerCase{"25/8", 5, true},
    BlockerCase{"55", 5, false},
    BlockerCase{"22#2/52", 2, true},
    BlockerCase{"25#5/1", 1, false},
    BlockerCase{"22#9/7", 1, true},     // a stage past the layers is not clamped: one hit
    BlockerCase{"22#-3/7", 3, true},    // negative stages start intact
    BlockerCase{"21/13", 1, false}));   // an unbreakable walker stays under the blocker
// clang-format on

TEST(Explode, GrowingBlockersFromTheLevelAreUnbreakable) {
    BoardFixture f(grid({{{4, 4}, "27/3"}, {{5, 5}, "26"}}));
    EXPECT_FALSE(hit(f.board, {4, 4}));
    EXPECT_FALSE(hit(f.board, {5, 5}));
    EXPECT_EQ(f.board.at(4, 4).blocker->layers, 1);
    EXPECT_NE(f.board.at(5, 5).blocker, nullptr);
}

TEST(Explode, AMagicPieceHitByABombKeepsItsCellAndTile) {
    // The true result comes from the other pieces in the blast. Kind 10 is not collected, and tile
    // 34 under it keeps its full three layers.
    BoardFixture f(grid({{{4, 4}, "4/b"}, {{5, 4}, "10/34"}}));
    EXPECT_TRUE(hit(f.board, {4, 4}));
    EXPECT_EQ(kindAt(f.board, {5, 4}), 10);
    EXPECT_EQ(f.board.at(5, 4).bottom->layers, 3);
}

struct BottomCase {
    const char* token;
    // Like the blockers, a "#n" stage means the tile starts partly cracked: 34 needs three hits,
    // 34#2 needs two.
    int hitsToBreak;
};

class BottomLayers : public ::testing::TestWithParam<BottomCase> {};

TEST_P(BottomLayers, CrackUnderCollectedPieces) {
    const BottomCase& c = GetParam();
    // A fresh piece is put back on the tile before every hit.
    BoardFixture f(grid({{{4, 4}, c.token}}));
    int kind = f.board.at(4, 4).bottom->kind;
    for (int i = 1; i <= c.hitsToBreak; ++i) {
        // The first pass uses the token's own piece. Each hit collects the piece, so later passes
        // need a new one of kind 1 for the tile to crack under.
        if (f.board.at(4, 4).object == nullptr) {
            f.board.putObject({4, 4}, f.board.withObject({4, 4}, 1, PowerUp::None));
        }
        hit(f.board, {4, 4});
        if (i < c.hitsToBreak) {
            ASSERT_NE(f.board.at(4, 4).bottom, nullptr) << "hit " << i;
        }
    }
    EXPECT_EQ(f.board.at(4, 4).bottom, nullptr);
    // The tile is counted once when its last layer goes, not once per layer.
    EXPECT_EQ(f.board.collected[kind], 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BottomLayers,
                         ::testing::Values(BottomCase{"1/31", 1}, BottomCase{"2/32#3", 1},
                                           BottomCase{"3/34", 3}, BottomCase{"3/34#2", 2},
                                           BottomCase{"3/35", 4}, BottomCase{"3/35#2", 3},
                                           BottomCase{"3/35#4", 1}));

TEST(Explode, ABottomUnderABlockerIsNotTouched) {
    BoardFixture f(grid({{{4, 4}, "22/3/34"}}));
    hit(f.board, {4, 4});
    EXPECT_EQ(f.board.at(4, 4).bottom->layers, 3);
}

TEST(Explode, NoHoleWhenOnlyLayersGoOrPiecesAreReplaced) {
    BoardFixture f(grid({{{4, 4}, "22"}, {{6, 6}, "4/34"}}));
    EXPECT_FALSE(hit(f.board, {4, 4}));
    Board::Map map;
    map.mark({6, 6}) = 1;
    // A power-up entry turns the hit into a replacement: the old piece is collected and the tile
    // cracks from 3 to 2, but a bomb of the same kind takes the cell, so there is no hole. The new
    // bomb must not fire in the same call, or its blast would empty neighbours and return true.
    map.powerUp({6, 6}) = PowerUp::Bomb;
    EXPECT_FALSE(f.board.explode(map));
    EXPECT_EQ(kindAt(f.board, {6, 6}), 4);
    EXPECT_EQ(powerAt(f.board, {6, 6}), 'b');
    EXPECT_EQ(f.board.collected[4], 1);
    EXPECT_EQ(f.board.at(6, 6).bottom->layers, 2);
}

// Exercises the single-cell overload, which works through marks: 0 is not hit, 1 is hit and 2 is
// already handled.
TEST(ExplodeCell, FiresOnlyMarkedPowerUps) {
    BoardFixture f(grid({{{4, 4}, "4/h"}, {{5, 5}, "_"}}));
    Board::Map map;
    EXPECT_FALSE(f.board.explode(map, {4, 4}));  // mark 0
    map.mark({5, 5}) = 1;
    EXPECT_FALSE(f.board.explode(map, {5, 5}));  // no object: mark becomes 2
    EXPECT_EQ(map.mark({5, 5}), 2);
    map.mark({0, 0}) = 1;
    EXPECT_FALSE(f.board.explode(map, {0, 0}));  // no power-up: mark stays 1
    EXPECT_EQ(map.mark({0, 0}), 1);
    map.mark({4, 4}) = 1;
    EXPECT_TRUE(f.board.explode(map, {4, 4}));
    EXPECT_EQ(map.mark({4, 4}), 2);
    // Both ends of row 4 get mark 1, not 2: firing only marks the cells it reaches, leaving them
    // to be handled in turn.
    EXPECT_EQ(map.mark({8, 4}), 1);
    EXPECT_EQ(map.mark({0, 4}), 1);
    EXPECT_EQ(map.mark({4, 5}), 0);
    // Mark 2 stops a second firing, which keeps two power-ups that reach each other from
    // triggering one another endlessly.
    EXPECT_FALSE(f.board.explode(map, {4, 4}));  // fires once
}

TEST(CrackAdjacent, MarksTheCellAndCrackableNeighbours) {
    BoardFixture f(grid({{{4, 5}, "7"}, {{4, 3}, "22"}, {{3, 4}, "13"}, {{5, 4}, "2"}}));
    Board::Map map;
    f.board.crackAdjacent(map, {4, 4});
    EXPECT_EQ(map.mark({4, 4}), 2);
    EXPECT_EQ(map.mark({4, 5}), 2);
    EXPECT_EQ(map.mark({4, 3}), 2);
    EXPECT_EQ(map.mark({3, 4}), 0);  // unbreakable walker is not crackable
    EXPECT_EQ(map.mark({5, 4}), 0);  // plain piece
    Board::Map corner;
    f.board.crackAdjacent(corner, {0, 0});
    // A sum of 2 means only the corner itself was marked. Its plain neighbours stay at 0 and the
    // positions off the board are skipped.
    EXPECT_EQ(std::accumulate(corner.marks.begin(), corner.marks.end(), 0), 2);
}

TEST(Hidden, CollectedWhenTheLastOfItsTilesGoes) {
    BoardFixture f(grid(
        {{{2, 2}, "1/31/41a"}, {{3, 2}, "2/31/41a"}, {{4, 2}, "3/34#3/41a"}, {{6, 6}, "31/41b"}}));
    // Cells with the same group letter share one Hidden, whose count is the number of tiles still
    // covering it. Here each tile breaks in one hit (34#3 is on its last layer), so the count goes
    // 3, 2, 1 and the third hit collects the item. Group b keeps its own count.
    Hidden* a = f.board.at(2, 2).bottom->hidden;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, f.board.at(4, 2).bottom->hidden);
    EXPECT_EQ(a->count, 3);
    hit(f.board, {2, 2});
    hit(f.board, {3, 2});
    EXPECT_EQ(a->count, 1);
    EXPECT_EQ(f.board.collected[41], 0);
    hit(f.board, {4, 2});
    EXPECT_EQ(f.board.collected[41], 1);
    EXPECT_EQ(f.board.at(6, 6).bottom->hidden->count, 1);
}

TEST(Hidden, AGroupWithoutTilesIsNeverCollected) {
    // Neither cell has a bottom tile, so the two share one group whose count starts at 0.
    // Collection is tied to a tile breaking, so removing the pieces alone does not trigger it.
    BoardFixture f(grid({{{2, 2}, "1/41c"}, {{3, 2}, "2/41c"}}));
    ASSERT_EQ(f.board.hiddenItems().size(), 1u);
    EXPECT_EQ(f.board.hiddenItems()[0]->count, 0);
    hit(f.board, {2, 2});
    hit(f.board, {3, 2});
    EXPECT_EQ(f.board.collected[41], 0);
}

TEST(Counters, KindsAboveSixtyOneCountNothing) {
    BoardFixture f(grid({{{4, 4}, "?"}, {{4, 5}, "4/v"}}));
    EXPECT_TRUE(hit(f.board, {4, 5}));
    // Summing over every counter, rather than checking one, also catches the kind-100 piece being
    // booked under some other kind.
    int total = std::accumulate(f.board.collected.begin(), f.board.collected.end(), 0);
    EXPECT_EQ(total, 8);  // nine cells of column 4, the kind-100 piece uncounted
    EXPECT_EQ(f.board.at(4, 4).object, nullptr);
}

}  // namespace vantile
