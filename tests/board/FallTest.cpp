// Board::down: straight falls, diagonal slides, refill from the virtual row,
// the fall notifications and the result that drives the settle loop.
#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "BoardTestUtil.h"

namespace vantile {

using namespace boardtest;

namespace {

// The rule one step at a time: a headless board that falls one cell per call.
struct StepFixture : BoardFixture {
    template <typename... Args>
    explicit StepFixture(Args&&... args) : BoardFixture(std::forward<Args>(args)...) {
        board.setFallsStraight(false);
    }
};

}  // namespace

TEST(Down, AGapAtTheBottomShiftsTheColumnOneCellAndRefills) {
    StepFixture f(grid({{{4, 0}, "_"}, {{4, 8}, "5"}}), "6 1");
    int before[9];
    for (int y = 0; y < 9; ++y) before[y] = kindAt(f.board, {4, y});
    EXPECT_TRUE(f.board.down());
    for (int y = 0; y < 8; ++y) EXPECT_EQ(kindAt(f.board, {4, y}), before[y + 1]) << y;
    EXPECT_EQ(kindAt(f.board, {4, 8}), 6);  // new piece from the spawn list
    for (int y = 0; y < 9; ++y) EXPECT_TRUE(f.board.at(4, y).object->falling);
    // The next step only lands them.
    EXPECT_TRUE(f.board.down());
    for (int y = 0; y < 9; ++y) EXPECT_FALSE(f.board.at(4, y).object->falling);
    EXPECT_EQ(kindAt(f.board, {4, 7}), 5);
    EXPECT_FALSE(f.board.down());
}

TEST(Down, AFallOfTwoCellsContinuesThenLands) {
    StepFixture f(grid({{{2, 0}, "_"}, {{2, 1}, "_"}, {{2, 2}, "6"}}), "5 1");
    EXPECT_TRUE(f.board.down());
    EXPECT_EQ(kindAt(f.board, {2, 1}), 6);
    EXPECT_EQ(f.board.at(2, 0).object, nullptr);
    EXPECT_TRUE(f.board.down());
    EXPECT_EQ(kindAt(f.board, {2, 0}), 6);
    EXPECT_TRUE(f.board.at(2, 0).object->falling);  // continued, not landed
    EXPECT_TRUE(f.board.down());
    EXPECT_FALSE(f.board.at(2, 0).object->falling);
    EXPECT_FALSE(f.board.down());
    EXPECT_TRUE(emptyCells(f.board).empty());
}

TEST(Down, UnderABlockerTheGapIsFedFromTheUpperRightFirst) {
    // (4, 5) is a blocker; (4, 4) below it is empty; (5, 4) is full so the
    // piece at (5, 5) cannot fall straight and slides in.
    StepFixture f(grid({{{4, 5}, "21"}, {{4, 4}, "_"}, {{5, 5}, "6"}, {{3, 5}, "5"}}));
    EXPECT_TRUE(f.board.down());
    EXPECT_EQ(kindAt(f.board, {4, 4}), 6);
    EXPECT_EQ(kindAt(f.board, {3, 5}), 5);
}

TEST(Down, UnderABlockerTheUpperLeftFeedsWhenTheRightCanFall) {
    StepFixture f(
        grid({{{4, 5}, "21"}, {{4, 4}, "_"}, {{5, 4}, "_"}, {{5, 5}, "6"}, {{3, 5}, "5"}}));
    EXPECT_TRUE(f.board.down());
    EXPECT_EQ(kindAt(f.board, {4, 4}), 5);
    EXPECT_EQ(kindAt(f.board, {5, 4}), 6);  // fell straight
}

TEST(Down, UnderABlockerNothingSlidesWhenBothSidesCanFall) {
    StepFixture f(grid({{{4, 5}, "21"},
                        {{4, 4}, "_"},
                        {{5, 4}, "_"},
                        {{3, 4}, "_"},
                        {{5, 5}, "6"},
                        {{3, 5}, "5"}}));
    EXPECT_TRUE(f.board.down());
    EXPECT_EQ(f.board.at(4, 4).object, nullptr);
    EXPECT_EQ(kindAt(f.board, {3, 4}), 5);
    EXPECT_EQ(kindAt(f.board, {5, 4}), 6);
}

TEST(Down, ADisabledTopCellNeverSpawnsAndTheColumnIsFedDiagonally) {
    StepFixture f(grid({{{4, 8}, "."}, {{4, 7}, "_"}, {{5, 8}, "6"}}), "5 1");
    EXPECT_TRUE(f.board.down());
    EXPECT_EQ(kindAt(f.board, {4, 7}), 6);
    EXPECT_EQ(kindAt(f.board, {5, 8}), 5);
    while (f.board.down()) {
    }
    EXPECT_EQ(f.board.at(4, 8).object, nullptr);
    EXPECT_FALSE(f.board.at(4, 8).enabled);
}

TEST(Down, WithoutSpawnWeightsARefillLeavesTheCellEmpty) {
    StepFixture f(grid({{{4, 8}, "_"}}));
    EXPECT_FALSE(f.board.down());
    EXPECT_EQ(f.board.at(4, 8).object, nullptr);
}

TEST(Down, PiecesUnderBlockersAndDisabledCellsStay) {
    StepFixture f(
        grid({{{4, 0}, "_"}, {{4, 1}, "21/6"}, {{6, 0}, "."}, {{7, 0}, "_"}, {{7, 1}, "22"}}));
    EXPECT_TRUE(f.board.down());
    EXPECT_EQ(kindAt(f.board, {4, 1}), 6);
    EXPECT_FALSE(f.board.at(6, 0).enabled);
    EXPECT_EQ(f.board.at(6, 0).object, nullptr);
}

TEST(Refill, NewPiecesFollowTheSpawnWeightsInColumnOrder) {
    // The whole top row is empty; weights {1: 1, 2: 1}: r mod 2 = 0 gives 1.
    std::vector<std::pair<Coords, std::string>> top;
    for (int x = 0; x < 9; ++x) top.push_back({{x, 8}, "_"});
    BoardFixture f(grid(top), "1 1 2 1", 12345);
    std::minstd_rand reference(12345);
    EXPECT_TRUE(f.board.down());
    // One number is drawn per new piece, from column 0 to column 8, so a reference generator with
    // the same seed stays in step with the board.
    for (int x = 0; x < 9; ++x) {
        int expected = reference() % 2 == 0 ? 1 : 2;
        EXPECT_EQ(kindAt(f.board, {x, 8}), expected) << x;
    }
}

TEST(Refill, WeightsWalkInAscendingKindOrder) {
    // Weights {3: 2, 5: 1}: r mod 3 in 0..1 gives 3, 2 gives 5.
    std::vector<std::pair<Coords, std::string>> top;
    for (int x = 0; x < 9; ++x) top.push_back({{x, 8}, "_"});
    // The list names 5 before 3, yet a remainder of 0 must give 3. Walking in list order would
    // give 5.
    BoardFixture f(grid(top), "5 1 3 2", 777);
    std::minstd_rand reference(777);
    f.board.down();
    for (int x = 0; x < 9; ++x) {
        int expected = reference() % 3 < 2 ? 3 : 5;
        EXPECT_EQ(kindAt(f.board, {x, 8}), expected) << x;
    }
}

TEST(Refill, RandomObjectWithoutWeightsIsNull) {
    BoardFixture f(grid({}));
    uint64_t state = f.board.getRandom();
    EXPECT_EQ(f.board.randomObject({0, 9}, PowerUp::None), nullptr);
    // getRandom reads the state without drawing, so the equality shows that randomObject took no
    // number from the generator.
    EXPECT_EQ(f.board.getRandom(), state);
}

TEST(Refill, ZeroWeightSumUsesTheDrawItself) {
    // Weights {1: 0, 2: 0}: w = r, never below 0 after subtracting zeros.
    BoardFixture f(grid({}), "1 0 2 0");
    EXPECT_EQ(f.board.randomObject({0, 9}, PowerUp::None), nullptr);
    // Negative weights: {1: -1} with sum -1: w = r mod -1 = 0, 0 - (-1) = 1, no kind.
    BoardFixture g(grid({}), "1 -1");
    EXPECT_EQ(g.board.randomObject({0, 9}, PowerUp::None), nullptr);
}

}  // namespace vantile
