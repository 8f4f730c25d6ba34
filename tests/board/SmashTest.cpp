// Board::swap and Board::smash: every combination of two power-ups, the magic
// piece with plain and power-up pieces, and swaps that do not smash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestUtil.h"

namespace vantile {

using namespace boardtest;

namespace {

struct SmashCase {
    const char* name;
    const char* a;  // token at (4, 4)
    const char* b;  // token at (5, 4) (or (4, 5) when vertical)
    bool vertical;
    CellSet emptied;  // cells without a piece afterwards
};

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
void PrintTo(const SmashCase& c, std::ostream* os) {
    *os << c.name;
}

class SmashPairs : public ::testing::TestWithParam<SmashCase> {};

}  // namespace

TEST_P(SmashPairs, ClearExactlyTheirCells) {
    const SmashCase& s = GetParam();
    Coords a{4, 4};
    Coords b = s.vertical ? Coords{4, 5} : Coords{5, 4};
    BoardFixture f(grid({{a, s.a}, {b, s.b}}));
    EXPECT_TRUE(f.board.smash(a, b));
    EXPECT_EQ(emptyCells(f.board), s.emptied) << f.dump();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Combinations, SmashPairs, ::testing::Values(
    SmashCase{"BombBomb", "4/b", "5/b", false, rect(3, 3, 6, 5)},
    SmashCase{"BombHorizontal", "4/b", "5/h", false, unite(rect(3, 3, 5, 5), rowOf(4))},
    SmashCase{"BombVertical", "4/b", "5/v", false, unite(rect(3, 3, 5, 5), columnOf(5))},
    SmashCase{"BombCross", "4/b", "5/x", false, unite(rect(3, 3, 5, 5), diagonalsOf({5, 4}))},
    SmashCase{"HorizontalVertical", "4/h", "5/v", false, unite(rowOf(4), columnOf(5))},
    // Two parallel lines side by side: the first clears its row, the second its column.
    SmashCase{"HorizontalHorizontal", "4/h", "5/h", false, unite(rowOf(4), columnOf(5))},
    SmashCase{"VerticalVertical", "4/v", "5/v", false, unite(rowOf(4), columnOf(5))},
    // In one column the first clears the column, the second the row.
    SmashCase{"VerticalVerticalInAColumn", "4/v", "5/v", true, unite(columnOf(4), rowOf(5))},
    SmashCase{"HorizontalHorizontalInAColumn", "4/h", "5/h", true, unite(columnOf(4), rowOf(5))},
    SmashCase{"CrossCross", "4/x", "5/x", false, unite(diagonalsOf({4, 4}), diagonalsOf({5, 4}))},
    SmashCase{"CrossVertical", "4/x", "5/v", false, unite(diagonalsOf({4, 4}), columnOf(5))},
    SmashCase{"HorizontalCross", "4/h", "5/x", false, unite(rowOf(4), diagonalsOf({5, 4}))},
    SmashCase{"VerticalBombInAColumn", "4/v", "5/b", true, unite(columnOf(4), rect(3, 4, 5, 6))},
    SmashCase{"CrossBombInAColumn", "4/x", "5/b", true, unite(diagonalsOf({4, 4}), rect(3, 4, 5, 6))}));
// clang-format on

TEST(Smash, PlainPiecesAndPlainWithLineDoNotSmash) {
    BoardFixture f(grid({{{4, 4}, "4"}, {{5, 4}, "5/h"}}));
    EXPECT_FALSE(f.board.smash({4, 4}, {5, 4}));
    EXPECT_TRUE(f.board.swap({4, 4}, {5, 4}));
    EXPECT_EQ(kindAt(f.board, {4, 4}), 5);
    EXPECT_EQ(powerAt(f.board, {4, 4}), 'h');
    EXPECT_EQ(kindAt(f.board, {5, 4}), 4);
    EXPECT_TRUE(emptyCells(f.board).empty());
}

TEST(Smash, NonMatchablePowerUpPiecesDoNotSmash) {
    BoardFixture f(grid({{{4, 4}, "7/b"}, {{5, 4}, "5/b"}}));
    EXPECT_FALSE(f.board.smash({4, 4}, {5, 4}));
    EXPECT_TRUE(f.board.swap({4, 4}, {5, 4}));
    EXPECT_EQ(kindAt(f.board, {5, 4}), 7);
}

TEST(Smash, MagicWithAPlainPieceTakesThatKindAndItself) {
    // Stripe kinds 1..3; the magic at (4, 4), a kind-2 piece next to it.
    BoardFixture f(grid({{{4, 4}, "10"}, {{5, 4}, "2"}}));
    CellSet kindTwo;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (kindAt(f.board, {x, y}) == 2) kindTwo.insert({x, y});
        }
    }
    kindTwo.insert({4, 4});
    EXPECT_TRUE(f.board.swap({4, 4}, {5, 4}));
    EXPECT_EQ(emptyCells(f.board), kindTwo);
    EXPECT_EQ(f.board.collected[10], 1);
}

TEST(Smash, MagicSkipsPiecesUnderBlockersAndIsOrderIndependent) {
    for (bool magicFirst : {true, false}) {
        BoardFixture f(grid({{{4, 4}, "10"}, {{5, 4}, "3"}, {{0, 8}, "21/3"}, {{8, 0}, "3"}}));
        Coords a = magicFirst ? Coords{4, 4} : Coords{5, 4};
        Coords b = magicFirst ? Coords{5, 4} : Coords{4, 4};
        EXPECT_TRUE(f.board.swap(a, b));
        EXPECT_EQ(kindAt(f.board, {8, 0}), 0);
        EXPECT_EQ(f.board.at(4, 4).object, nullptr);  // the magic piece lost its unbreakable flag
        // The piece under the blocker was not swept; the blocker is not next to the swap.
        EXPECT_EQ(kindAt(f.board, {0, 8}), 3);
        EXPECT_NE(f.board.at(0, 8).blocker, nullptr);
    }
}

TEST(Smash, MagicWithALinePieceTurnsThatKindIntoLinesThatAllFire) {
    // Only three kind-5 pieces: (5, 4) the swapped horizontal line, (0, 0)
    // and (8, 8). Every kind-5 piece becomes a horizontal line and fires.
    BoardFixture f(grid({{{4, 4}, "10"}, {{5, 4}, "5/h"}, {{0, 0}, "5"}, {{8, 8}, "5"}}));
    EXPECT_TRUE(f.board.swap({4, 4}, {5, 4}));
    EXPECT_EQ(emptyCells(f.board), unite(unite(rowOf(0), rowOf(4)), rowOf(8)));
}

TEST(Smash, MagicWithABombKeepsExistingPowerUps) {
    // The kind-5 piece at (0, 0) already carries a vertical line: it keeps it.
    BoardFixture f(grid({{{4, 4}, "10"}, {{5, 4}, "5/b"}, {{0, 0}, "5/v"}, {{8, 8}, "5"}}));
    EXPECT_TRUE(f.board.swap({5, 4}, {4, 4}));
    CellSet expected = unite(unite(rect(4, 3, 6, 5), columnOf(0)), rect(7, 7, 8, 8));
    expected.insert({4, 4});
    EXPECT_EQ(emptyCells(f.board), expected);
}

TEST(Smash, MagicWithAVerticalOrCrossTurnsTheKindIntoThatPowerUp) {
    for (const char* line : {"5/v", "5/x"}) {
        BoardFixture f(grid({{{4, 4}, "10"}, {{5, 4}, line}, {{0, 0}, "5"}}));
        EXPECT_TRUE(f.board.swap({4, 4}, {5, 4}));
        CellSet expected = line[2] == 'v' ? unite(columnOf(5), columnOf(0))
                                          : unite(diagonalsOf({5, 4}), diagonalsOf({0, 0}));
        expected.insert({4, 4});
        EXPECT_EQ(emptyCells(f.board), expected) << line;
    }
}

TEST(Smash, TwoMagicPiecesHitEveryPieceWithoutFiring) {
    BoardFixture f(grid({{{4, 4}, "10"},
                         {{5, 4}, "10"},
                         {{7, 6}, "4/b"},
                         {{2, 5}, "51"},
                         {{3, 3}, "10"},
                         {{6, 4}, "22/1"},
                         {{7, 7}, "21/2"},
                         {{1, 1}, "1/34"},
                         {{3, 0}, "51/31"}}));
    EXPECT_TRUE(f.board.swap({4, 4}, {5, 4}));
    // Unbreakable pieces keep their cell: the third magic piece and the kind-51
    // piece above row 0. In row 0 the kind-51 piece is collected with its tile.
    EXPECT_EQ(kindAt(f.board, {3, 3}), 10);
    EXPECT_EQ(kindAt(f.board, {2, 5}), 51);
    EXPECT_EQ(f.board.at(3, 0).object, nullptr);
    EXPECT_EQ(f.board.at(3, 0).bottom, nullptr);
    EXPECT_EQ(f.board.collected[51], 1);
    // Pieces under blockers stay; the blocker next to the swap loses a layer;
    // the one next to the bomb does not, because the bomb did not fire.
    EXPECT_EQ(kindAt(f.board, {6, 4}), 1);
    EXPECT_EQ(f.board.at(6, 4).blocker->layers, 2);
    EXPECT_EQ(kindAt(f.board, {7, 7}), 2);
    EXPECT_EQ(f.board.at(7, 7).blocker->layers, 1);
    // The bottom tile under a collected piece cracked.
    EXPECT_EQ(f.board.at(1, 1).object, nullptr);
    EXPECT_EQ(f.board.at(1, 1).bottom->layers, 2);
    int pieces = 0;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) pieces += f.board.at(x, y).object != nullptr;
    }
    EXPECT_EQ(pieces, 4);
    EXPECT_EQ(f.board.collected[10], 2);
}

TEST(Swap, RejectsCellsOutsideOrWithoutObjects) {
    BoardFixture f(grid({{{0, 0}, "_"}}));
    EXPECT_FALSE(f.board.swap({-1, 0}, {0, 0}));
    EXPECT_FALSE(f.board.swap({8, 8}, {9, 8}));
    EXPECT_FALSE(f.board.swap({0, 0}, {1, 0}));
    EXPECT_FALSE(f.board.smash({0, 9}, {0, 8}));
}

TEST(Swap, ClearsTheWalkedAndGrownFlags) {
    BoardFixture f(grid({}));
    f.board.walked = true;
    f.board.grown = true;
    EXPECT_TRUE(f.board.swap({0, 0}, {0, 1}));
    EXPECT_FALSE(f.board.walked);
    EXPECT_FALSE(f.board.grown);
}

TEST(Swap, TradesPiecesEvenAcrossBlockersAndDistance) {
    // Adjacency and blockers are the caller's business.
    BoardFixture f(grid({{{0, 0}, "21/4"}, {{8, 8}, "5"}}));
    EXPECT_TRUE(f.board.swap({0, 0}, {8, 8}));
    EXPECT_EQ(kindAt(f.board, {0, 0}), 5);
    EXPECT_EQ(kindAt(f.board, {8, 8}), 4);
}

}  // namespace vantile
