// Move candidates: every pattern of checkCandidateX and checkCandidateY, the
// smash pairs, the discovery order; and the shuffle.
#include <gtest/gtest.h>

#include <random>

#include "BoardTestUtil.h"

namespace vantile {

using namespace boardtest;

namespace {

// Kind 4 does not occur in the stripe background, which uses kinds 1 to 3, so only the listed
// cells can complete a match.
struct PatternCase {
    const char* name;
    bool vertical;              // checkCandidateY instead of checkCandidateX
    std::vector<Coords> cells;  // offsets from the first cell that get kind 4
};

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << c.name;
}

class CandidatePatterns : public ::testing::TestWithParam<PatternCase> {};

// The offsets used below run from -2 to 3 on both axes, so from (4, 4) each pattern stays within
// cells 2 to 7. A larger offset must still land on the 9 by 9 board, as grid() does not check its
// indices.
constexpr Coords kAt{4, 4};

// Turns offsets into board cells: X2RowLeft becomes (2, 4), (3, 4) and (5, 4), the row that is
// completed when the piece at (5, 4) moves to (4, 4).
std::vector<std::pair<Coords, std::string>> placed(const PatternCase& p, const std::string& token) {
    std::vector<std::pair<Coords, std::string>> out;
    for (Coords d : p.cells) out.push_back({{kAt.x + d.x, kAt.y + d.y}, token});
    return out;
}

// The X check concerns swapping (4, 4) with its neighbour at x + 1, the Y check with its neighbour
// at y + 1.
bool check(Board& board, bool vertical) {
    return vertical ? board.checkCandidateY(kAt.x, kAt.y) : board.checkCandidateX(kAt.x, kAt.y);
}

}  // namespace

// This is the control for the pattern tests: as the bare background gives false in both
// directions, a true result there comes from the added pieces.
TEST(CandidatePatterns, TheBackgroundAloneHasNoMoveAtTheTestedCell) {
    BoardFixture f(grid({}));
    EXPECT_FALSE(f.board.checkCandidateX(kAt.x, kAt.y));
    EXPECT_FALSE(f.board.checkCandidateY(kAt.x, kAt.y));
}

TEST_P(CandidatePatterns, FindTheMove) {
    BoardFixture f(grid(placed(GetParam(), "4")));
    EXPECT_TRUE(check(f.board, GetParam().vertical)) << f.dump();
}

TEST_P(CandidatePatterns, ABlockerOnAnyCellOfThePatternBreaksIt) {
    const PatternCase& p = GetParam();
    // One cell is blocked at a time on a newly built board. The token keeps kind 4 under the
    // blocker, so the blocker alone makes the difference, and the index in the message tells which
    // cell failed.
    for (size_t i = 0; i < p.cells.size(); ++i) {
        auto cells = placed(p, "4");
        cells[i].second = "21/4";
        BoardFixture f(grid(cells));
        EXPECT_FALSE(check(f.board, p.vertical)) << "blocked cell " << i;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tests, CandidatePatterns, ::testing::Values(
    PatternCase{"X2RowLeft", false, {{-2, 0}, {-1, 0}, {1, 0}}},
    PatternCase{"X3RowRight", false, {{0, 0}, {2, 0}, {3, 0}}},
    PatternCase{"X4BBelow", false, {{0, -2}, {0, -1}, {1, 0}}},
    PatternCase{"X5BBetween", false, {{0, -1}, {1, 0}, {0, 1}}},
    PatternCase{"X6BAbove", false, {{1, 0}, {0, 1}, {0, 2}}},
    PatternCase{"X7ABelow", false, {{1, -2}, {1, -1}, {0, 0}}},
    PatternCase{"X8ABetween", false, {{1, -1}, {0, 0}, {1, 1}}},
    PatternCase{"X9AAbove", false, {{0, 0}, {1, 1}, {1, 2}}},
    PatternCase{"X10BlockLowerLeft", false, {{-1, 0}, {1, 0}, {-1, -1}, {0, -1}}},
    PatternCase{"X11BlockUpperLeft", false, {{-1, 1}, {0, 1}, {-1, 0}, {1, 0}}},
    PatternCase{"X12BlockLowerRight", false, {{0, 0}, {2, 0}, {1, -1}, {2, -1}}},
    PatternCase{"X13BlockUpperRight", false, {{1, 1}, {2, 1}, {0, 0}, {2, 0}}},
    PatternCase{"Y1ColumnBelow", true, {{0, -2}, {0, -1}, {0, 1}}},
    PatternCase{"Y2ColumnAbove", true, {{0, 0}, {0, 2}, {0, 3}}},
    PatternCase{"Y3BLeft", true, {{-2, 0}, {-1, 0}, {0, 1}}},
    PatternCase{"Y4BBetween", true, {{-1, 0}, {0, 1}, {1, 0}}},
    PatternCase{"Y5BRight", true, {{0, 1}, {1, 0}, {2, 0}}},
    PatternCase{"Y6ALeft", true, {{-2, 1}, {-1, 1}, {0, 0}}},
    PatternCase{"Y7ABetween", true, {{-1, 1}, {0, 0}, {1, 1}}},
    PatternCase{"Y8ARight", true, {{0, 0}, {1, 1}, {2, 1}}},
    PatternCase{"Y9BlockLowerLeft", true, {{-1, 0}, {0, 1}, {-1, -1}, {0, -1}}},
    PatternCase{"Y10BlockLowerRight", true, {{0, 1}, {1, 0}, {0, -1}, {1, -1}}},
    PatternCase{"Y11BlockUpperLeft", true, {{-1, 2}, {0, 2}, {-1, 1}, {0, 0}}},
    PatternCase{"Y12BlockUpperRight", true, {{0, 2}, {1, 2}, {0, 0}, {1, 1}}}));
// clang-format on

TEST(Candidates, TheRowGapCaseIsFoundByTheSecondTest) {
    // Row 6 starts 4 4 5 4. Swapping (2, 6) with (3, 6) gives 4 4 4 5, a run of three, and this
    // must be the only move on the whole board.
    BoardFixture f(grid({{{0, 6}, "4"}, {{1, 6}, "4"}, {{2, 6}, "5"}, {{3, 6}, "4"}}));
    EXPECT_TRUE(f.board.checkCandidateX(2, 6));
    CandidateList list;
    EXPECT_TRUE(f.board.getCandidates(list));
    EXPECT_EQ(list, (CandidateList{{{2, 6}, {3, 6}}}));
}

TEST(Candidates, TheStripeBackgroundHasNone) {
    BoardFixture f(grid({}));
    CandidateList list{{{1, 1}, {1, 2}}};
    EXPECT_FALSE(f.board.getCandidates(list));
    EXPECT_TRUE(list.empty());  // cleared first
}

// The pairs are placed from the highest coordinates down but expected from the lowest up, so the
// order comes from the scan and not from the setup. Each pair consists of two power-ups of
// different kinds, and its cell with the lower coordinate is named first.
TEST(Candidates, ListIsInDiscoveryOrder) {
    BoardFixture f(grid({{{7, 8}, "4/b"},
                         {{8, 8}, "5/v"},
                         {{3, 3}, "6/x"},
                         {{4, 3}, "4/x"},
                         {{0, 0}, "6/b"},
                         {{0, 1}, "5/h"}}));
    CandidateList list;
    ASSERT_TRUE(f.board.getCandidates(list));
    CandidateList expected = {{{0, 0}, {0, 1}}, {{3, 3}, {4, 3}}, {{7, 8}, {8, 8}}};
    EXPECT_EQ(list, expected);
}

// The kinds are 1 and 6, so no colour match is involved; the two power-ups alone make the move
// valid.
TEST(Candidates, TwoAdjacentPowerUpsAlwaysFormAPair) {
    BoardFixture f(grid({{{4, 4}, "1/b"}, {{5, 4}, "6/x"}}));
    EXPECT_TRUE(f.board.isSmashable({4, 4}, {5, 4}));
    EXPECT_TRUE(f.board.checkCandidateX(4, 4));
}

// The magic piece at (4, 4) is tried as the first cell of a pair and then as the second, from the
// left and from below. Its upper neighbour is the exception.
TEST(Candidates, AMagicPieceNextToAnyMatchablePieceIsAPair) {
    BoardFixture f(grid({{{4, 4}, "10"}, {{4, 5}, "7"}}));
    EXPECT_TRUE(f.board.checkCandidateX(4, 4));
    EXPECT_TRUE(f.board.checkCandidateX(3, 4));
    EXPECT_TRUE(f.board.checkCandidateY(4, 3));
    EXPECT_FALSE(f.board.isSmashable({4, 4}, {4, 5}));  // kind 7 is not matchable
}

// Power-ups sit on the last column and the last row, so the neighbour asked about would be at
// index 9, outside the cells. The checks must answer false without reading it.
TEST(Candidates, SmashRangeChecksRejectTheEdge) {
    BoardFixture f(grid({{{8, 4}, "1/b"}, {{4, 8}, "2/b"}}));
    EXPECT_FALSE(f.board.isSmashable({8, 4}, {9, 4}));
    EXPECT_FALSE(f.board.checkCandidateX(8, 4));
    EXPECT_FALSE(f.board.checkCandidateY(4, 8));
}

TEST(Candidates, PiecesUnderBlockersAreNeverOffered) {
    std::string all;
    for (int y = 8; y >= 0; --y) {
        // Each column holds a single kind under its blockers, 1 in even columns and 2 in odd ones.
        // Without the blockers the board would be full of matches, so an empty result depends on
        // them alone.
        for (int x = 0; x < 9; ++x) all += "21/" + std::to_string(1 + (x % 2)) + " ";
    }
    BoardFixture f(all, "1 1");
    CandidateList list;
    EXPECT_FALSE(f.board.getCandidates(list));
    std::string before = f.dump();
    uint64_t state = f.board.getRandom();
    EXPECT_TRUE(f.board.shuffle());
    EXPECT_EQ(f.dump(), before);
    // With nothing to move, shuffle() still returns true but must not draw a number: an unchanged
    // random state keeps later draws the same.
    EXPECT_EQ(f.board.getRandom(), state);
}

// Repeats the shuffle outside the board with the same generator and seed, then compares where each
// piece lands. The diagonal holds the cells that must stay out of it: special kinds, a blocked
// piece and an empty cell.
TEST(Shuffle, MovesOnlyShufflablePiecesByTheEnginesDraws) {
    BoardFixture f(grid({{{0, 0}, "7"},
                         {{1, 1}, "10"},
                         {{2, 2}, "13"},
                         {{3, 3}, "51"},
                         {{4, 4}, "52"},
                         {{5, 5}, "21/3"},
                         {{6, 6}, "8"},
                         {{7, 7}, "12"},
                         {{8, 8}, "_"}}),
                   "", 4242);
    // Expected permutation from the reference engine.
    std::vector<Coords> from;
    // Cells are gathered column by column, with y as the inner loop. This order has to match the
    // one the board uses, because the draws refer to positions in the list.
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const Board::Cell& c = f.board.at(x, y);
            if (c.object && !c.blocker && c.object->isShufflable()) from.push_back({x, y});
        }
    }
    // The nine diagonal cells drop out, which leaves 72.
    ASSERT_EQ(from.size(), 81u - 9u);
    std::vector<Coords> to = from;
    std::minstd_rand reference(4242);
    // Each position takes one draw and swaps with any index from 0 to 71, not just with those
    // still ahead. Changing the range or the number of draws would give another permutation and
    // break the comparison.
    for (size_t l = 0; l < to.size(); ++l) std::swap(to[l], to[reference() % to.size()]);
    // The pointers are taken before the shuffle, so the test checks that the same objects move and
    // are not replaced by new ones of equal kind.
    std::vector<const Object*> pieces;
    for (Coords c : from) pieces.push_back(f.board.at(c).object);
    EXPECT_TRUE(f.board.shuffle());
    // The piece that stood at from[l] must now stand at to[l].
    for (size_t l = 0; l < from.size(); ++l) EXPECT_EQ(f.board.at(to[l]).object, pieces[l]) << l;
    // Unshufflable ones stay.
    EXPECT_EQ(kindAt(f.board, {0, 0}), 7);
    EXPECT_EQ(kindAt(f.board, {1, 1}), 10);
    EXPECT_EQ(kindAt(f.board, {2, 2}), 13);
    EXPECT_EQ(kindAt(f.board, {3, 3}), 51);
    EXPECT_EQ(kindAt(f.board, {4, 4}), 52);
    // The piece under the blocker keeps its kind and its cell.
    EXPECT_EQ(kindAt(f.board, {5, 5}), 3);
    EXPECT_EQ(kindAt(f.board, {7, 7}), 12);
    EXPECT_EQ(f.board.at(8, 8).object, nullptr);
}

// A kind 7 piece read from the grid stays put in the test above, yet one created through
// withObject can be shuffled. The kind alone therefore does not decide it, and code must ask
// isShufflable().
TEST(Shuffle, SpawnedPiecesOfSpecialKindsDoShuffle) {
    BoardFixture f(grid({}));
    Object* spawned = f.board.withObject({0, 0}, 7, PowerUp::None);
    EXPECT_TRUE(spawned->isShufflable());
    spawned->removed();
}

}  // namespace vantile
