// Board::match: every shape of the scan with the cell that receives the new
// power-up, and what the fixed scan order implies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestUtil.h"
#include "board/testing/Fixture.h"

namespace vantile {

using namespace boardtest;

namespace {

struct Birth {
    Coords at;
    char powerUp;
};

struct ShapeCase {
    const char* name;
    std::vector<Coords> cells;  // cells of kind 4 on the stripe background
    std::vector<Birth> births;  // power-ups born (kind 4 keeps its kind)
};

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class MatchShapes : public ::testing::TestWithParam<ShapeCase> {};

}  // namespace

TEST_P(MatchShapes, CollectTheShapeAndBirthAtTheTarget) {
    const ShapeCase& s = GetParam();
    BoardFixture f(grid(cellsOf(s.cells, "4")));
    EXPECT_TRUE(f.board.match());
    EXPECT_EQ(f.board.collected[4], static_cast<int>(s.cells.size()));
    CellSet expectedEmpty(s.cells.begin(), s.cells.end());
    for (const Birth& b : s.births) {
        expectedEmpty.erase(b.at);
        EXPECT_EQ(kindAt(f.board, b.at), 4) << "birth cell";
        EXPECT_EQ(powerAt(f.board, b.at), b.powerUp) << "birth cell";
    }
    EXPECT_EQ(emptyCells(f.board), expectedEmpty) << f.dump();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scan, MatchShapes, ::testing::Values(
    ShapeCase{"ColumnOfFive", {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}, {{{3, 1}, 't'}}},
    ShapeCase{"RowOfFive", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {{{2, 0}, 't'}}},
    ShapeCase{"LCornerLowerLeft", {{2, 2}, {2, 3}, {2, 4}, {3, 2}, {4, 2}}, {{{2, 2}, 'x'}}},
    ShapeCase{"LCornerLowerRight", {{4, 2}, {4, 3}, {4, 4}, {2, 2}, {3, 2}}, {{{4, 2}, 'x'}}},
    ShapeCase{"LCornerUpperLeft", {{2, 4}, {3, 4}, {4, 4}, {2, 3}, {2, 2}}, {{{2, 4}, 'x'}}},
    ShapeCase{"LCornerUpperRight", {{2, 4}, {3, 4}, {4, 4}, {4, 3}, {4, 2}}, {{{4, 4}, 'x'}}},
    ShapeCase{"TStemUp", {{2, 2}, {3, 2}, {4, 2}, {3, 3}, {3, 4}}, {{{3, 2}, 'x'}}},
    ShapeCase{"TStemLeft", {{4, 2}, {4, 3}, {4, 4}, {2, 3}, {3, 3}}, {{{4, 3}, 'x'}}},
    ShapeCase{"TStemRight", {{2, 2}, {2, 3}, {2, 4}, {3, 3}, {4, 3}}, {{{2, 3}, 'x'}}},
    ShapeCase{"TStemDown", {{2, 4}, {3, 4}, {4, 4}, {3, 3}, {3, 2}}, {{{3, 4}, 'x'}}},
    ShapeCase{"ColumnOfFour", {{3, 1}, {3, 2}, {3, 3}, {3, 4}}, {{{3, 1}, 'h'}}},
    ShapeCase{"RowOfFour", {{1, 6}, {2, 6}, {3, 6}, {4, 6}}, {{{2, 6}, 'v'}}},
    ShapeCase{"SquareAtOrigin", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{{0, 0}, 'b'}}},
    ShapeCase{"SquareTopRight", {{7, 7}, {8, 7}, {7, 8}, {8, 8}}, {{{7, 7}, 'b'}}},
    ShapeCase{"ColumnOfThree", {{6, 3}, {6, 4}, {6, 5}}, {}},
    ShapeCase{"RowOfThree", {{6, 8}, {7, 8}, {8, 8}}, {}},
    // A longer run contains shorter ones; only the first shape earns a power-up.
    ShapeCase{"ColumnOfSixGivesOneMagicAtItsLowestCell", {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}}, {{{5, 0}, 't'}}},
    ShapeCase{"RowOfSix", {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}}, {{{2, 8}, 't'}}},
    ShapeCase{"LWithALongArmIsACross", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}}, {{{0, 0}, 'x'}}},
    ShapeCase{"RowOfFiveBeatsTheT", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {2, 1}, {2, 2}}, {{{2, 0}, 't'}}},
    ShapeCase{"TwoByThreeIsOneBomb", {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}, {{{0, 0}, 'b'}}},
    ShapeCase{"TwoByFourIsTwoLines", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}, {{{1, 0}, 'v'}, {{1, 1}, 'v'}}},
    ShapeCase{"PlusShapeGivesNothing", {{3, 2}, {3, 3}, {3, 4}, {2, 3}, {4, 3}}, {}},
    ShapeCase{"TwoSeparateRowsOfFour", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {5, 8}, {6, 8}, {7, 8}, {8, 8}}, {{{1, 0}, 'v'}, {{6, 8}, 'v'}}}));
// clang-format on

TEST(Match, NothingToMatchReturnsFalseAndChangesNothing) {
    BoardFixture f(grid({}));
    std::string before = f.dump();
    EXPECT_FALSE(f.board.match());
    EXPECT_EQ(f.dump(), before);
}

TEST(Match, ABlockerOrAGapBreaksARun) {
    BoardFixture f(grid({{{0, 0}, "4"},
                         {{1, 0}, "21/4"},
                         {{2, 0}, "4"},
                         {{3, 0}, "4"},
                         {{0, 5}, "4"},
                         {{1, 5}, "_"},
                         {{2, 5}, "4"}}));
    EXPECT_FALSE(f.board.match());
}

TEST(Match, PowerUpIsBornOnlyOnColouredPieces) {
    // Five magic pieces in a row match (kind 10 is matchable) but are not
    // powerable, and being unbreakable they stay; nothing leaves the board.
    BoardFixture f(grid(cellsOf({{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}, "10")));
    std::string before = f.dump();
    EXPECT_FALSE(f.board.match());
    EXPECT_EQ(f.dump(), before);
}

TEST(Match, ThreeMagicPiecesStayButCrackTheirNeighbours) {
    BoardFixture f(
        grid({{{0, 4}, "10"}, {{1, 4}, "10"}, {{2, 4}, "10"}, {{1, 5}, "22/1"}, {{3, 4}, "7"}}));
    EXPECT_TRUE(f.board.match());  // only the kind-7 neighbour leaves
    EXPECT_EQ(f.board.at(1, 5).blocker->layers, 2);
    EXPECT_EQ(kindAt(f.board, {0, 4}), 10);
    EXPECT_EQ(f.board.collected[7], 1);  // the crackable special piece next to them
    EXPECT_EQ(f.board.at(3, 4).object, nullptr);
}

TEST(Match, CracksOnlyCrackableNeighboursAndBlockers) {
    // Row of three kind 4 at y = 4, x = 3..5; around it: a kind-7 piece, a "?"
    // piece, an unbreakable walker, a one-layer blocker, a 3-layer blocker.
    BoardFixture f(grid({{{3, 4}, "4"},
                         {{4, 4}, "4"},
                         {{5, 4}, "4"},
                         {{2, 4}, "7"},
                         {{6, 4}, "?"},
                         {{3, 5}, "13"},
                         {{4, 5}, "21/1"},
                         {{5, 5}, "23/2"},
                         {{4, 3}, "1/34"}}));
    EXPECT_TRUE(f.board.match());
    EXPECT_EQ(f.board.collected[7], 1);
    EXPECT_EQ(f.board.at(6, 4).object, nullptr);  // kind 100 is crackable
    EXPECT_EQ(kindAt(f.board, {3, 5}), 13);       // unbreakable walker stays
    EXPECT_EQ(f.board.at(4, 5).blocker, nullptr);
    EXPECT_EQ(f.board.collected[21], 1);
    EXPECT_EQ(kindAt(f.board, {4, 5}), 1);  // a coloured piece under a blocker is freed, not taken
    EXPECT_EQ(f.board.at(5, 5).blocker->layers, 2);
    // A plain piece next to a match is not hit, so its bottom tile keeps its layers.
    EXPECT_EQ(f.board.at(4, 3).bottom->layers, 3);
}

TEST(Match, BottomTilesUnderMatchedPiecesCrack) {
    BoardFixture f(grid({{{3, 4}, "4/34"}, {{4, 4}, "4/31"}, {{5, 4}, "4/34#3"}}));
    EXPECT_TRUE(f.board.match());
    EXPECT_EQ(f.board.at(3, 4).bottom->layers, 2);
    EXPECT_EQ(f.board.at(4, 4).bottom, nullptr);
    EXPECT_EQ(f.board.at(5, 4).bottom, nullptr);  // stage 3 left one layer
    EXPECT_EQ(f.board.collected[31], 1);
    EXPECT_EQ(f.board.collected[34], 1);
}

class CollectedAtTheBottom : public ::testing::TestWithParam<std::pair<int, bool>> {};

TEST_P(CollectedAtTheBottom, KindFiftyOneLeavesInRowZeroOnly) {
    auto [row, collected] = GetParam();
    BoardFixture f(grid({{{3, row}, "51"}}));
    EXPECT_EQ(f.board.match(), collected);
    EXPECT_EQ(f.board.collected[51], collected ? 1 : 0);
    EXPECT_EQ(f.board.at(3, row).object == nullptr, collected);
}

INSTANTIATE_TEST_SUITE_P(Rows, CollectedAtTheBottom,
                         ::testing::Values(std::pair{0, true}, std::pair{1, false},
                                           std::pair{8, false}));

namespace {

// Records the power-up flights the view would play.
struct Flight {
    Coords from;
    Coords to;
    bool operator==(const Flight&) const = default;
};
std::vector<Flight> gFlights;

class SpyObject : public GenObject {
public:
    using GenObject::GenObject;
    void matchToPowerUp(const Coords& from, const Coords& to) override {
        gFlights.push_back({from, to});
    }
};

class SpyBoard : public GenBoard {
public:
    using GenBoard::GenBoard;
    Object* makeObject(const Coords&, const ObjectDesc& desc) override {
        return new SpyObject(desc.kind, desc.powerUp, counterOf(desc.kind));
    }
};

}  // namespace

TEST(Match, PiecesFlyIntoTheNewPowerUpInShapeOrder) {
    Level level(fixtureLevelText(grid(cellsOf({{3, 1}, {3, 2}, {3, 3}, {3, 4}}, "4")), "", 1), "");
    SpyBoard board(&level);
    board.fill(level);
    gFlights.clear();
    EXPECT_TRUE(board.match());
    // Column of four: cells (x, j+3), (x, j+2), (x, j+1), (x, j), target (x, j).
    std::vector<Flight> expected = {
        {{3, 4}, {3, 1}}, {{3, 3}, {3, 1}}, {{3, 2}, {3, 1}}, {{3, 1}, {3, 1}}};
    EXPECT_EQ(gFlights, expected);
}

}  // namespace vantile
