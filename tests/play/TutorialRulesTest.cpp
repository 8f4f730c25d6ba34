/*
 * Tests the rules that place and animate the tutorial and the hint on the board. From the
 * highlighted cells come the height of the text panel and, between two steps, the masks to darken
 * or open; from the candidates and the current step come the swap to hint at and the direction in
 * which its pieces move. The functions get all they need as arguments, including the random
 * number, so each result can be checked exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "play/TutorialRules.h"

namespace vantile {
namespace {

using CellSet = std::set<std::pair<int, int>>;

TEST(TutorialRulesTest, TheTextGoesBelowLowHighlightsOnlyWhenThereIsRoom) {
    struct Case {
        const char* what;
        CellSet cells;
        int rows;
        int y;
    };
    const int yOff = 385;
    const int s = 168;
    // With 385 and 168, rows 3 to 5 give 385 + 2 * 168 = 721, and rows 0 and 1 give 385 + 3 * 168
    // = 889, the top edge of row 2.
    const std::vector<Case> cases = {
        // Full height: rows 3 to 5 -> below (bottom 3 >= 2 and 3 > 1): the edge under row 3.
        {"rows 3 to 5 of a full board", {{4, 3}, {4, 4}, {4, 5}}, 9, yOff + s * 2},
        // Rows 0 to 1 -> above the highest: the top edge of the row above row 1.
        {"rows 0 and 1", {{4, 0}, {5, 1}}, 9, yOff + s * 2 + s},
        {"row 2 exactly", {{1, 2}}, 9, yOff + s * 1},
        // Seven rows used (rows 2..8): bottom must exceed 3.
        {"row 3 on a seven-row board", {{1, 3}, {2, 3}}, 7, yOff + s * 4 + s},
        {"row 4 on a seven-row board", {{1, 4}}, 7, yOff + s * 3},
        {"no highlighted cell", {}, 9, yOff + s},
    };
    for (const Case& c : cases) EXPECT_EQ(tutorialPanelY(c.cells, c.rows, yOff, s), c.y) << c.what;
}

TEST(TutorialRulesTest, OnlyTheCellsThatChangeHaveTheirMasksFaded) {
    const CellSet step0 = {{5, 3}, {4, 3}, {4, 4}, {4, 5}};
    const CellSet step1 = {{4, 4}, {4, 5}, {3, 5}};
    // Cells (4, 4) and (4, 5) are in both steps and so appear in neither list. The results are
    // ordered by column, then row, which the vector comparison relies on.
    MaskChange change = tutorialMaskChange(step0, step1);
    EXPECT_EQ(change.darken, (std::vector<Coords>{{4, 3}, {5, 3}}));
    EXPECT_EQ(change.open, (std::vector<Coords>{{3, 5}}));
    MaskChange same = tutorialMaskChange(step1, step1);
    EXPECT_TRUE(same.darken.empty());
    EXPECT_TRUE(same.open.empty());
}

TEST(TutorialRulesTest, TheHintShowsTheTutorialSwapWhileItRunsElseARandomCandidate) {
    const CandidateList candidates = {{{0, 0}, {1, 0}}, {{2, 2}, {2, 3}}, {{7, 1}, {8, 1}}};
    const std::vector<Level::TutorialMove> tutorial = {{5, 3, 4, 3}};
    EXPECT_EQ(hintSwap(candidates, 0, tutorial, 2), (Candidate{{5, 3}, {4, 3}}));
    EXPECT_EQ(hintSwap(candidates, 1, tutorial, 2), candidates[2]);
    // The random number is reduced by the number of candidates: 2147483647 % 3 = 1, and 4 % 3 = 1
    // below.
    EXPECT_EQ(hintSwap(candidates, 1, tutorial, 2147483647), candidates[2147483647 % 3]);
    EXPECT_EQ(hintSwap(candidates, 1, {}, 4), candidates[1]);
    // Without any valid swap the hint shows nothing, even during a tutorial.
    EXPECT_EQ(hintSwap({}, 0, tutorial, 0), std::nullopt);
}

TEST(TutorialRulesTest, TheHintedPiecesNudgeTowardsEachOther) {
    // The sign points from the first cell to the second: row 2 to row 3 gives 25, the reverse -25.
    EXPECT_EQ(hintNudge({2, 2}, {2, 3}).distance, 25);
    EXPECT_TRUE(hintNudge({2, 2}, {2, 3}).vertical);
    EXPECT_EQ(hintNudge({2, 3}, {2, 2}).distance, -25);
    EXPECT_EQ(hintNudge({7, 1}, {8, 1}).distance, 25);
    EXPECT_FALSE(hintNudge({7, 1}, {8, 1}).vertical);
    EXPECT_EQ(hintNudge({8, 1}, {7, 1}).distance, -25);
}

}  // namespace
}  // namespace vantile
