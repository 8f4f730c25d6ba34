// Level::init and Board::fill on thousands of generated bad inputs: random
// bytes, truncations and token mutations of a valid level, huge and negative
// numbers. Nothing may crash or hang, and the boards keep their invariants.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BoardTestUtil.h"
#include "board/BoardTools.h"

namespace vantile {

using namespace boardtest;

namespace {

// The string is a function-local static, built on the first call, so the returned reference stays
// valid while a test loops over it. After the name line and two lists that open with a count (5
// followed by five pairs, 3 followed by three pairs) come nine rows of nine tokens, one per cell.
// Keep those proportions when editing, because the truncation and mutation tests derive their
// inputs from this text.
const std::string& validLevel() {
    static const std::string kText =
        "1005 12 alien ice\n"
        "5 1 1 2 1 3 1 4 1 5 1\n"
        "3 23 8 4 40 41 2\n"
        ". . 3 3 1 1 3 . .\n"
        ". 1 1 5 10 1 4 5 .\n"
        "2 4 4 23/5 2 23#2/2 2 3 5\n"
        "1 5 2 3 3 4 1 4 1\n"
        "4 23/2 3 1 1/x 2 3 26/1 13\n"
        "5 1 5 4 2/31/41a 2/31/41a 5 5 1\n"
        "5 5 23#3/2 5 3 3 23#3/3 2 5\n"
        "1 2/b 5 23/2 2 23/3 3 5/b 15\n"
        "1 4 5 4 4 2/34#2 51 3 ?\n"
        "2 3 4 4 4 5 3 5 4 6 4 5 3 5 4 1 0 0 0 1 0\n";
    return kText;
}

// The board keeps its shape: disabled cells hold nothing, counters stay sane.
void expectInvariants(const GenBoard& board, const Level& level) {
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const Board::Cell& c = board.at(x, y);
            // A failed ASSERT returns from this helper only, so exercise() carries on after it.
            // The loops in the tests call HasFatalFailure() for that reason.
            ASSERT_EQ(c.enabled, level.cells[x][y].enabled);
            if (!c.enabled) {
                ASSERT_EQ(c.object, nullptr);
                ASSERT_EQ(c.blocker, nullptr);
                ASSERT_EQ(c.bottom, nullptr);
            }
        }
    }
    for (int k : board.collected) ASSERT_GE(k, 0);
}

// Parses, fills, settles and plays a few moves and boosters.
void exercise(const std::string& text) {
    // The level is declared before the boards, which are given its address, so it is destroyed
    // after them.
    Level level(text, "garbage");
    ASSERT_EQ(level.tutorialCells.size(), level.tutorialMoves.size());
    (void)level.str(true);
    (void)level.enableSize();
    (void)level.toCollect();
    GenBoard board(&level);
    board.fill(level);
    expectInvariants(board, level);
    CandidateList list;
    // A single-kind spawn list cascades for ever; one endless run is enough.
    if (settle(board, true, list, 2).endless) list.clear();
    // At most three moves are played. An empty list, whether no move was found or an endless
    // cascade cleared it above, skips the loop and keeps list[0] valid.
    for (int m = 0; m < 3 && !list.empty(); ++m) {
        board.swap(list[0].first, list[0].second);
        if (settle(board, true, list, 2).endless) list.clear();
    }
    // The boosters hit fixed cells, the centre and two opposite corners, whatever the input made
    // of them, so a disabled or empty target is exercised too.
    board.booster({4, 4}, PowerUp::Bomb);
    board.boosters({{{0, 0}, PowerUp::Veritical}, {{8, 8}, PowerUp::Horizontal}});
    // Only falling is run here, without matching, so no new cascade starts. The loop ends when
    // down() reports that nothing moved; a board that kept reporting movement would show up as a
    // test that does not finish.
    while (board.down()) {
    }
    expectInvariants(board, level);
    GenBoard copy(&level);
    copyBoard(board, copy);
    // The copy starts as a fresh, unfilled board, so equal dumps mean that copyBoard carried over
    // everything the dump shows, even for a board built from garbage.
    ASSERT_EQ(dumpBoard(copy), dumpBoard(board));
}

// Splits on any whitespace, so line breaks are lost. The mutation test joins the tokens again with
// spaces alone.
std::vector<std::string> tokensOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

// The numbers sit on both sides of the 32-bit int limits or are too long even for 64 bits. The
// others are bare or doubled separators, layer suffixes with extreme values, unusual combinations
// of kinds in one cell, and control or non-ASCII bytes.
const std::vector<std::string> kNasty = {"2147483647",
                                         "2147483648",
                                         "-2147483648",
                                         "-2147483649",
                                         "99999999999999999999999",
                                         "-99999999999999999999",
                                         "-1",
                                         "0",
                                         "",
                                         "/",
                                         "//",
                                         "#",
                                         "22#",
                                         "22#2147483647",
                                         "22#-2147483648",
                                         "34#99999999999",
                                         "41",
                                         "4",
                                         "41\xff",
                                         "41\x01",
                                         "4\x80x",
                                         "_",
                                         ".",
                                         "?",
                                         "b/h/v/x",
                                         "10/10",
                                         "13/14/15",
                                         "26/27",
                                         "31/32/34/35",
                                         "55#0",
                                         "xyz",
                                         "+5",
                                         "-5",
                                         "21/_/5",
                                         "5/.",
                                         "999/41a/41b",
                                         "\x01\x02",
                                         "7/b"};

}  // namespace

TEST(Garbage, TheValidLevelItselfPlays) {
    exercise(validLevel());
}

TEST(Garbage, RandomBytes) {
    // The seed is fixed, so a failing input comes back on the next run.
    std::mt19937 gen(1);
    for (int i = 0; i < 1500; ++i) {
        // Lengths run from 0 to 699. The string carries its own length, so zero bytes inside it do
        // not cut it short.
        std::string text(gen() % 700, '\0');
        for (char& c : text) c = static_cast<char>(gen() & 0xff);
        exercise(text);
        if (HasFatalFailure()) return;
    }
}

TEST(Garbage, RandomDigitsAndSeparators) {
    // Mostly numbers, so the counts and grids are reached with odd values.
    std::mt19937 gen(2);
    // Eleven of the 24 characters are digits. '#' and '4' are listed twice and so come up about
    // twice as often as the others.
    const std::string alphabet = "0123456789-/# \n#_.?bhvx4";
    for (int i = 0; i < 1000; ++i) {
        std::string text(gen() % 900, ' ');
        for (char& c : text) c = alphabet[gen() % alphabet.size()];
        exercise(text);
        if (HasFatalFailure()) return;
    }
}

TEST(Garbage, EveryTruncationOfAValidLevel) {
    const std::string& text = validLevel();
    // The bound is inclusive: the loop starts with an empty text and ends with the whole level.
    for (size_t n = 0; n <= text.size(); ++n) {
        exercise(text.substr(0, n));
        if (HasFatalFailure()) return;
    }
}

TEST(Garbage, TokenMutationsOfAValidLevel) {
    std::mt19937 gen(3);
    std::vector<std::string> tokens = tokensOf(validLevel());
    for (int i = 0; i < 2000; ++i) {
        // Each round edits a fresh copy, so an input is at most six edits away from the valid
        // level.
        std::vector<std::string> t = tokens;
        int edits = 1 + static_cast<int>(gen() % 6);
        for (int e = 0; e < edits; ++e) {
            // The position is drawn again for each edit because erasing and inserting change the
            // size.
            size_t at = gen() % t.size();
            switch (gen() % 4) {
                case 0:
                    t[at] = kNasty[gen() % kNasty.size()];
                    break;
                case 1:
                    t.erase(t.begin() + static_cast<long>(at));
                    break;
                case 2:
                    t.insert(t.begin() + static_cast<long>(at), kNasty[gen() % kNasty.size()]);
                    break;
                default:
                    // Adds one more slash part to a cell: "23/2" with "10/10" becomes
                    // "23/2/10/10".
                    t[at] += "/" + kNasty[gen() % kNasty.size()];
                    break;
            }
            // Keeps the size above zero, since the next edit takes a remainder by it.
            if (t.empty()) t.push_back("0");
        }
        std::string text;
        for (const std::string& s : t) text += s + " ";
        exercise(text);
        if (HasFatalFailure()) return;
    }
}

TEST(Garbage, HugeCountsAreBoundedByTheText) {
    // The first list claims 2147483647 entries while two tokens follow. A parser that looped or
    // reserved memory by the count alone would stall or run out of memory. The next call does the
    // same to the second list, after an empty first one.
    exercise("1 1 a b 2147483647 1 1");
    exercise("1 1 a b 0 2147483647 1 1");
    exercise("1 1 a b 0 0 " + std::string(81 * 2, ' ') + "2147483647 2147483647");
    exercise("-2147483648 -2147483648 a b -2147483648 -2147483648");
}

}  // namespace vantile
