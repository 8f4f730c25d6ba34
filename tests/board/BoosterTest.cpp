// Board::booster and Board::boosters: rocket, gun, bomb and dynamite.
#include <gtest/gtest.h>

#include "BoardTestUtil.h"

namespace vantile {

using namespace boardtest;

// The "_" cell is enabled but holds no object, so it already counts as empty. The other eight
// cells of column 4 show that the rocket does not need a piece to start from.
TEST(Booster, RocketOnAnEmptyCellStillClearsItsColumn) {
    BoardFixture f(grid({{{4, 4}, "_"}}));
    EXPECT_TRUE(f.board.booster({4, 4}, PowerUp::Veritical));
    EXPECT_EQ(emptyCells(f.board), columnOf(4));
}

// Row 2 gives nine cells and the bomb's 3 by 3 square around (6, 2) adds six more, in rows 1 and
// 3.
TEST(Booster, GunClearsTheRowAndFiresABombOnIt) {
    BoardFixture f(grid({{{6, 2}, "4/b"}}));
    EXPECT_TRUE(f.board.booster({6, 2}, PowerUp::Horizontal));
    EXPECT_EQ(emptyCells(f.board), unite(rowOf(2), rect(5, 1, 7, 3)));
}

// The 3 by 3 square is cut to four cells by the board edge. Only three become empty, because the
// blocker at (0, 0) takes the hit and shields its piece. At (1, 1) the piece goes and the layer
// beneath it is hit too.
TEST(Booster, BombInTheCornerHitsFourCells) {
    BoardFixture f(grid({{{0, 0}, "22/1"}, {{1, 1}, "1/34"}}));
    EXPECT_TRUE(f.board.booster({0, 0}, PowerUp::Bomb));
    EXPECT_EQ(emptyCells(f.board), (CellSet{{0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(f.board.at(0, 0).blocker->layers, 2);
    EXPECT_EQ(f.board.at(1, 1).bottom->layers, 2);
}

// The booster clears the square around (4, 4), and the piece's own vertical power-up adds the rest
// of column 4.
TEST(Booster, TheChosenCellsOwnPowerUpFires) {
    BoardFixture f(grid({{{4, 4}, "5/v"}}));
    EXPECT_TRUE(f.board.booster({4, 4}, PowerUp::Bomb));
    EXPECT_EQ(emptyCells(f.board), unite(rect(3, 3, 5, 5), columnOf(4)));
}

// Two boards with the same grid and seed 31 must end up identical, one through the booster and one
// through shuffle(). The comparison with a fresh third board proves that pieces really moved.
TEST(Booster, DynamiteShufflesLikeShuffleAndLeavesFixedItemsAlone) {
    std::string g = grid({{{0, 0}, "22/1"},
                          {{1, 1}, "7"},
                          {{2, 2}, "3/34"},
                          {{3, 3}, "10"},
                          {{4, 4}, "21"},
                          {{5, 5}, "4/31"}});
    BoardFixture a(g, "", 31);
    BoardFixture b(g, "", 31);
    EXPECT_TRUE(a.board.booster({4, 4}, PowerUp::Cross));
    b.board.shuffle();
    EXPECT_EQ(a.dump(), b.dump());
    EXPECT_NE(a.dump(), BoardFixture(g, "", 31).dump());
    EXPECT_EQ(a.board.at(0, 0).blocker->layers, 3);
    EXPECT_EQ(kindAt(a.board, {0, 0}), 1);
    EXPECT_EQ(kindAt(a.board, {1, 1}), 7);
    EXPECT_EQ(kindAt(a.board, {3, 3}), 10);
    EXPECT_EQ(a.board.at(2, 2).bottom->kind, 34);
    EXPECT_EQ(a.board.at(5, 5).bottom->kind, 31);
    // The blocker on the chosen cell is still there, so dynamite used this way does not hit its
    // target.
    EXPECT_NE(a.board.at(4, 4).blocker, nullptr);
}

// A single booster reports an off-board cell with false, whereas the list version returns true
// even when its only entry is off the board. Neither changes the board.
TEST(Booster, CellsOffTheBoardAreRejected) {
    BoardFixture f(grid({}));
    std::string before = f.dump();
    EXPECT_FALSE(f.board.booster({9, 0}, PowerUp::Bomb));
    EXPECT_FALSE(f.board.booster({0, -1}, PowerUp::Veritical));
    EXPECT_TRUE(f.board.boosters({{{-3, 4}, PowerUp::Horizontal}}));
    EXPECT_EQ(f.dump(), before);
}

TEST(Boosters, TwoRocketsInOneColumnHitItOnce) {
    BoardFixture f(grid({{{4, 7}, "22/1"}}));
    EXPECT_TRUE(f.board.boosters({{{4, 0}, PowerUp::Veritical}, {{4, 3}, PowerUp::Veritical}}));
    // The blocker starts with 3 layers. One hit leaves 2; a hit from each rocket would leave 1.
    EXPECT_EQ(f.board.at(4, 7).blocker->layers, 2);
    CellSet expected = columnOf(4);
    expected.erase({4, 7});
    EXPECT_EQ(emptyCells(f.board), expected);
}

// Column 2 and row 4 cross at (2, 4), which makes 17 cells. The blocked cell (4, 4) lies on the
// row only, loses one layer and keeps its piece, so 16 cells end up empty.
TEST(Boosters, RocketAndGunCrossingHitBothLinesInOneExplosion) {
    BoardFixture f(grid({{{4, 4}, "22/1"}}));
    EXPECT_TRUE(f.board.boosters({{{2, 6}, PowerUp::Veritical}, {{7, 4}, PowerUp::Horizontal}}));
    CellSet expected = unite(columnOf(2), rowOf(4));
    expected.erase({4, 4});
    EXPECT_EQ(emptyCells(f.board), expected);
    EXPECT_EQ(f.board.at(4, 4).blocker->layers, 2);
}

// Within a list, Cross does not shuffle as it does in booster(); it clears its own cell, just like
// None.
TEST(Boosters, DynamiteInAListOnlyHitsItsCell) {
    BoardFixture f(grid({}));
    EXPECT_TRUE(f.board.boosters({{{3, 3}, PowerUp::Cross}, {{8, 0}, PowerUp::None}}));
    EXPECT_EQ(emptyCells(f.board), (CellSet{{3, 3}, {8, 0}}));
}

// The flags are set by hand, then all three paths run: a single booster, a list and the dynamite
// shuffle. None of them may reset either flag.
TEST(Boosters, DoNotClearTheWalkedAndGrownFlags) {
    BoardFixture f(grid({}));
    f.board.walked = true;
    f.board.grown = true;
    f.board.booster({1, 1}, PowerUp::Bomb);
    f.board.boosters({{{1, 1}, PowerUp::Bomb}});
    f.board.booster({1, 1}, PowerUp::Cross);
    EXPECT_TRUE(f.board.walked);
    EXPECT_TRUE(f.board.grown);
}

}  // namespace vantile
