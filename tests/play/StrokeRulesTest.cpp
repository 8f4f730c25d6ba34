/*
 * Tests the rules that turn a stroke into a swap of two neighbouring cells and decide whether that
 * swap may be played. strokeToCells finds the start cell through a BoardGeometry and picks the
 * neighbour along the axis with the larger distance, with an empty optional for a stroke to
 * ignore. isSwapAllowed then holds a pair of cells against a SwapGate: a running booster tutorial
 * refuses it, a tutorial step admits its own pair, and otherwise the pair must be among the
 * candidates. The gate keeps pointers to lists owned by the test, so the lists must outlive it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "play/StrokeRules.h"

namespace vantile {
namespace {

// Nine columns and rows of 168 pixels, so the board spans x from 40 to 1552 and y from 385 to
// 1897. The centre of cell (3, 4) is 40 + 3 * 168 + 84 = 628 by 385 + 4 * 168 + 84 = 1141.
const BoardGeometry kFull{40, 385, 168, 168};

// A point inside a cell, offset from its centre.
float cx(int x, float dx = 0) {
    return kFull.centreX(x) + dx;
}
float cy(int y, float dy = 0) {
    return kFull.centreY(y) + dy;
}

TEST(StrokeRulesTest, StrokesBecomeTheStartCellAndItsNeighbourInTheDominantDirection) {
    struct Case {
        const char* what;
        float sx, sy, ex, ey;
        std::optional<StrokeCells> cells;
    };
    // Comparisons with NaN are false and converting it to an integer is undefined, so the point
    // has to be rejected before a cell index is computed.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The near edges belong to the board and the far ones do not: 385 is in row 0, while 385 + 9 *
    // 168 = 1897 is outside. At 39.5 the column works out as -0.5 / 168, which plain truncation
    // would turn into column 0.
    const std::vector<Case> cases = {
        {"a tap is no stroke", cx(3), cy(4), cx(3), cy(4), std::nullopt},
        {"a tiny stroke up asks for the cell above", cx(3), cy(4), cx(3), cy(4, 0.5f),
         StrokeCells{{3, 4}, {3, 5}}},
        {"up from the top row is ignored", cx(3), cy(8), cx(3), cy(8, 30), std::nullopt},
        {"right", cx(3), cy(4), cx(3, 30), cy(4, 10), StrokeCells{{3, 4}, {4, 4}}},
        {"left", cx(3), cy(4), cx(3, -30), cy(4, 10), StrokeCells{{3, 4}, {2, 4}}},
        {"down", cx(3), cy(4), cx(3, 10), cy(4, -30), StrokeCells{{3, 4}, {3, 3}}},
        {"a diagonal with equal distances is vertical", cx(3), cy(4), cx(3, -40), cy(4, 40),
         StrokeCells{{3, 4}, {3, 5}}},
        {"ending far away swaps with the neighbour only", cx(1), cy(1), 1500, cy(1, 3),
         StrokeCells{{1, 1}, {2, 1}}},
        {"left off the board at column 0", cx(0), cy(4), cx(0, -50), cy(4), std::nullopt},
        {"down off the board at row 0", cx(5), cy(0), cx(5), cy(0, -50), std::nullopt},
        {"starting left of the board, ending on it", 39.5f, cy(4), cx(2), cy(4), std::nullopt},
        {"starting below the board, ending on it", cx(2), 384.9f, cx(2), cy(3), std::nullopt},
        {"starting right of the board", 40 + 9 * 168 + 1, cy(4), cx(8), cy(4), std::nullopt},
        {"starting above the board", cx(4), 385 + 9 * 168, cx(4), cy(8), std::nullopt},
        {"the board's very corner is cell (0, 0)", 40, 385, 41, 400, StrokeCells{{0, 0}, {0, 1}}},
        {"a point that is not a number", nan, cy(4), cx(4), cy(4), std::nullopt},
        {"far away and huge", 3.0e38f, 3.0e38f, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strokeToCells(c.sx, c.sy, c.ex, c.ey, kFull), c.cells) << c.what;
    }
}

TEST(StrokeRulesTest, ANarrowBoardIsCentredAndMappedFromItsOwnCorner) {
    // Seven used columns: X_OFF = (9 - 7) * 168 / 2 + 40 = 208.
    const BoardGeometry narrow{208, 385, 168, 168};
    EXPECT_EQ(cellAtPoint(207.0f, 400, narrow), std::nullopt);
    // The left edge counts as part of column 0, and y = 400 is 15 pixels into row 0.
    EXPECT_EQ(cellAtPoint(208.0f, 400, narrow), (Coords{0, 0}));
    EXPECT_EQ(cellAtPoint(narrow.centreX(6), narrow.centreY(2), narrow), (Coords{6, 2}));
    EXPECT_FLOAT_EQ(narrow.centreX(0), 292.0f);
}

TEST(StrokeRulesTest, TheTutorialSwapIsTheOnlyOneAcceptedInEitherDirection) {
    const std::vector<Level::TutorialMove> tutorial = {{5, 3, 4, 4 - 1}, {2, 2, 2, 3}};
    const CandidateList candidates = {{{0, 0}, {1, 0}}, {{5, 3}, {4, 3}}, {{2, 2}, {2, 3}}};
    SwapGate gate;
    gate.tutorialMoves = &tutorial;
    gate.candidates = &candidates;

    gate.tutorialStep = 0;
    EXPECT_TRUE(isSwapAllowed({5, 3}, {4, 3}, gate));
    EXPECT_TRUE(isSwapAllowed({4, 3}, {5, 3}, gate));
    EXPECT_FALSE(isSwapAllowed({0, 0}, {1, 0}, gate)) << "a valid match elsewhere";
    // This pair is also a candidate, which shows that the candidates do not count while a step is
    // open.
    EXPECT_FALSE(isSwapAllowed({2, 2}, {2, 3}, gate)) << "the next step's swap";

    gate.tutorialStep = 1;
    EXPECT_TRUE(isSwapAllowed({2, 3}, {2, 2}, gate));
    EXPECT_FALSE(isSwapAllowed({5, 3}, {4, 3}, gate));

    // Past the last step (or skipped): every valid swap, in either order, and nothing else.
    gate.tutorialStep = 2;
    EXPECT_TRUE(isSwapAllowed({1, 0}, {0, 0}, gate));
    EXPECT_TRUE(isSwapAllowed({5, 3}, {4, 3}, gate));
    EXPECT_FALSE(isSwapAllowed({6, 6}, {6, 7}, gate));
}

TEST(StrokeRulesTest, NoSwapIsAcceptedWhileTheBoosterTutorialRuns) {
    const CandidateList candidates = {{{0, 0}, {1, 0}}};
    SwapGate gate;
    gate.candidates = &candidates;
    // The booster tutorial runs while its step is below the number of steps: 0 < 1 blocks the
    // swap, 1000000 does not. No tutorial moves are set here, so the candidates decide next.
    gate.boosterTutorialSteps = 1;
    gate.boosterTutorialStep = 0;
    EXPECT_FALSE(isSwapAllowed({0, 0}, {1, 0}, gate));
    gate.boosterTutorialStep = 1000000;  // ended
    EXPECT_TRUE(isSwapAllowed({0, 0}, {1, 0}, gate));
    // Without a candidate list the gate refuses the swap instead of letting everything through.
    gate.candidates = nullptr;
    EXPECT_FALSE(isSwapAllowed({0, 0}, {1, 0}, gate));
}

}  // namespace
}  // namespace vantile
