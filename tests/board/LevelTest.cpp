// Level file parsing: header and lists, cell tokens, cut-offs, truncation,
// the dump and the loading loop.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "board/Level.h"

namespace vantile {

namespace {

// A complete file around a grid (81 tokens) with the given lists.
std::string fileWith(const std::string& grid, const std::string& colors = "2 1 5 2 5",
                     const std::string& goals = "1 1 10", const std::string& tutorial = "0") {
    // The order of the pieces is the order in which the parser consumes them: seed, moves, space
    // and background, then each list as a count followed by pairs, then the cells, then the
    // tutorial steps. The default colours "2 1 5 2 5" are therefore two pairs, kind 1 with weight
    // 5 and kind 2 with weight 5.
    return "17 25 astronaut mars\n" + colors + "\n" + goals + "\n" + grid + "\n" + tutorial + "\n";
}

// 81 tokens: every cell gets `token` except (x, y) which gets `special`.
std::string gridWith(const std::string& special, int x, int y, const std::string& token = "1") {
    // The rows are written from 8 down to 0 because the first grid row in a level file is y = 8.
    // With this order the special token ends up in cells[x][y] without any conversion in the
    // tests.
    std::string g;
    for (int row = 8; row >= 0; --row) {
        for (int col = 0; col < 9; ++col) {
            g += (col == x && row == y) ? special : token;
            g += col < 8 ? " " : "\n";
        }
    }
    return g;
}

// Puts the token in the middle of a grid of plain "1" cells and returns a copy of the parsed
// field, since the level itself ends with this function.
Level::Field parsed(const std::string& token) {
    Level level(fileWith(gridWith(token, 4, 4)), "h");
    return level.cells[4][4];
}

}  // namespace

// The two totals come from the lists: the weights 10 + 20 + 30 give 60, and the goal amounts 15 +
// 4 give 19.
TEST(LevelHeader, ReadsHeaderListsAndHash) {
    Level level(fileWith(gridWith("1", 0, 0), "3 1 10 2 20 3 30", "2 1 15 22 4"), "abc");
    EXPECT_EQ(level.seed, 17);
    EXPECT_EQ(level.moves, 25);
    EXPECT_EQ(level.space, "astronaut");
    EXPECT_EQ(level.background, "mars");
    EXPECT_EQ(level.hash, "abc");
    EXPECT_EQ(level.colors, (std::map<int, int>{{1, 10}, {2, 20}, {3, 30}}));
    EXPECT_EQ(level.colorsWeight, 60);
    EXPECT_EQ(level.goals, (std::map<int, int>{{1, 15}, {22, 4}}));
    EXPECT_EQ(level.toCollect(), 19);
}

// The sum is built while pairs are read, not from the finished map. Kind 1 appears with 5 and then
// 7, so the map holds 7 while the weight is 5 + 7 = 12.
TEST(LevelHeader, RepeatedKeysKeepTheLastValueButWeightsAllCount) {
    Level level(fileWith(gridWith("1", 0, 0), "2 1 5 1 7", "2 4 3 4 9"), "");
    EXPECT_EQ(level.colors, (std::map<int, int>{{1, 7}}));
    EXPECT_EQ(level.colorsWeight, 12);
    EXPECT_EQ(level.goals, (std::map<int, int>{{4, 9}}));
}

TEST(LevelHeader, ZeroOrNegativeCountsSkipTheirList) {
    // A count of -3 reads no pairs, so the goal count is the next token.
    Level level("1 2 a b -3 1 1 0 " + gridWith("1", 0, 0) + " 0", "");
    EXPECT_TRUE(level.colors.empty());
    EXPECT_EQ(level.colorsWeight, 0);
    // The goal count "1" then reads the pair (1, 0).
    EXPECT_EQ(level.goals, (std::map<int, int>{{1, 0}}));
}

// One token and the integer it must give. The cases cover signs, trailing letters, tokens without
// digits and both ends of the 32-bit range.
struct NumberCase {
    const char* token;
    int32_t value;
};

class LevelNumbers : public ::testing::TestWithParam<NumberCase> {};

// Reading stops at the first character that is not a digit, so "12abc" gives 12, and a token
// without leading digits gives 0. Values beyond the 32-bit range stay at the nearer limit instead
// of wrapping: 2147483648 becomes 2147483647.
TEST_P(LevelNumbers, ReadsTheLeadingInteger) {
    EXPECT_EQ(Level::readInt(GetParam().token), GetParam().value) << GetParam().token;
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, LevelNumbers,
    ::testing::Values(NumberCase{"42", 42}, NumberCase{"-7", -7}, NumberCase{"+8", 8},
                      NumberCase{"12abc", 12}, NumberCase{"abc", 0}, NumberCase{"-", 0},
                      NumberCase{"", 0}, NumberCase{"007", 7}, NumberCase{"2147483647", INT32_MAX},
                      NumberCase{"2147483648", INT32_MAX},
                      NumberCase{"99999999999999999999999", INT32_MAX},
                      NumberCase{"-2147483648", INT32_MIN}, NumberCase{"-2147483649", INT32_MIN},
                      NumberCase{"-99999999999999999999", INT32_MIN}));

// A malformed number still uses up its token. The colour count 1 is followed by the pair "x 5",
// which gives kind 0 with weight 5, and the next 0 is the goal count, so the lists after a bad
// token don't shift.
TEST(LevelHeader, OutOfRangeAndMalformedNumbersAreDeterministic) {
    Level level("99999999999 -99999999999 s b 1 x 5 0 " + gridWith("1", 0, 0) + " 0", "");
    EXPECT_EQ(level.seed, INT32_MAX);
    EXPECT_EQ(level.moves, INT32_MIN);
    EXPECT_EQ(level.colors, (std::map<int, int>{{0, 5}}));  // "x" reads as kind 0
    EXPECT_TRUE(level.cells[0][0].enabled);
}

// 2147483647 + 2 is 2147483649, which is 2^32 too large for a 32-bit result and wraps to
// -2147483647, that is INT32_MIN + 1. Single numbers clamp when they are read, but this sum wraps.
TEST(LevelHeader, WeightSumWrapsInsteadOfOverflowing) {
    Level level(fileWith(gridWith("1", 0, 0), "2 1 2147483647 2 2", "0"), "");
    EXPECT_EQ(level.colorsWeight, INT32_MIN + 1);
}

// What one cell token sets, compared field by field with a default field.
struct TokenCase {
    const char* token;
    Level::Field expected;
};

// Builds an expected field from the defaults plus the given edits. It starts as enabled because a
// parsed cell is enabled unless a "." part turns it off. The lambdas capture nothing, so they
// convert to plain function pointers.
Level::Field field(std::initializer_list<void (*)(Level::Field&)> edits) {
    Level::Field f;
    f.enabled = true;
    for (auto e : edits) e(f);
    return f;
}

class CellTokens : public ::testing::TestWithParam<TokenCase> {};

// A token is split at "/" and its parts act on the same field in turn. For "25#4/1" the first part
// sets blocker 25 with 5 layers and stage 4, and the second sets kind 1. A later part replaces
// only what it sets itself: "5/3" ends as kind 3, while "13/4" becomes kind 4 but keeps the
// walking and unbreakable settings of 13.
TEST_P(CellTokens, SetTheFieldsOfTheTable) {
    // The whole field is compared, so a token that sets one value too many fails as well as one
    // that sets too few. The token is added to the message to show which row of the table failed.
    EXPECT_EQ(parsed(GetParam().token), GetParam().expected) << GetParam().token;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Codes, CellTokens, ::testing::Values(
    TokenCase{"5", field({[](Level::Field& f) { f.kind = 5; }})},
    TokenCase{"5/b", field({[](Level::Field& f) { f.kind = 5; f.powerUp = 'b'; }})},
    TokenCase{"h/2", field({[](Level::Field& f) { f.kind = 2; f.powerUp = 'h'; }})},
    TokenCase{"3/v", field({[](Level::Field& f) { f.kind = 3; f.powerUp = 'v'; }})},
    TokenCase{"4/x", field({[](Level::Field& f) { f.kind = 4; f.powerUp = 'x'; }})},
    TokenCase{"5b", field({[](Level::Field& f) { f.kind = 5; }})},
    TokenCase{"?", field({[](Level::Field& f) { f.kind = 100; }})},
    TokenCase{"7", field({[](Level::Field& f) { f.kind = 7; f.shufflable = false; }})},
    TokenCase{"52", field({[](Level::Field& f) { f.kind = 52; f.shufflable = false; }})},
    TokenCase{"10", field({[](Level::Field& f) { f.kind = 10; f.powerUp = 't'; f.unbreakable = true; f.shufflable = false; }})},
    TokenCase{"13", field({[](Level::Field& f) { f.kind = 13; f.walkable = true; f.afterWalkCreate = 12; f.unbreakable = true; f.shufflable = false; }})},
    TokenCase{"14", field({[](Level::Field& f) { f.kind = 14; f.walkable = true; f.afterWalkCreate = 32; f.unbreakable = true; f.shufflable = false; }})},
    TokenCase{"15", field({[](Level::Field& f) { f.kind = 15; f.walkable = true; f.afterWalkCreate = 1; f.shufflable = false; }})},
    TokenCase{"16", field({[](Level::Field& f) { f.kind = 16; f.walkable = true; f.afterWalkCreate = 6; f.shufflable = false; }})},
    TokenCase{"17", field({[](Level::Field& f) { f.kind = 17; f.walkable = true; f.afterWalkCreate = 5; f.shufflable = false; }})},
    TokenCase{"18", field({[](Level::Field& f) { f.kind = 18; f.walkable = true; f.afterWalkCreate = 6; f.shufflable = false; }})},
    TokenCase{"19", field({[](Level::Field& f) { f.kind = 19; f.walkable = true; f.afterWalkCreate = 31; f.unbreakable = true; f.shufflable = false; }})},
    TokenCase{"51", field({[](Level::Field& f) { f.kind = 51; f.unbreakable = true; f.collectsBelowRow = 1; f.shufflable = false; }})},
    TokenCase{"21/3", field({[](Level::Field& f) { f.hasBlocker = true; f.blockerKind = 21; f.blockerLayers = 1; f.kind = 3; }})},
    TokenCase{"22#2", field({[](Level::Field& f) { f.hasBlocker = true; f.blockerKind = 22; f.blockerLayers = 3; f.blockerStage = 2; }})},
    TokenCase{"24", field({[](Level::Field& f) { f.hasBlocker = true; f.blockerKind = 24; f.blockerLayers = 3; }})},
    TokenCase{"25#4/1", field({[](Level::Field& f) { f.hasBlocker = true; f.blockerKind = 25; f.blockerLayers = 5; f.blockerStage = 4; f.kind = 1; }})},
    TokenCase{"55#3", field({[](Level::Field& f) { f.hasBlocker = true; f.blockerKind = 55; f.blockerLayers = 5; f.blockerStage = 3; }})},
    TokenCase{"26/2", field({[](Level::Field& f) { f.hasBlocker = true; f.blockerKind = 26; f.blockerLayers = 1; f.growable = true; f.destroysObjects = true; f.kind = 2; }})},
    TokenCase{"27", field({[](Level::Field& f) { f.hasBlocker = true; f.blockerKind = 27; f.blockerLayers = 1; f.growable = true; }})},
    TokenCase{"31#3", field({[](Level::Field& f) { f.hasBottom = true; f.bottomKind = 31; f.bottomLayers = 1; }})},
    TokenCase{"2/32", field({[](Level::Field& f) { f.hasBottom = true; f.bottomKind = 32; f.bottomLayers = 1; f.kind = 2; }})},
    TokenCase{"3/34#2", field({[](Level::Field& f) { f.hasBottom = true; f.bottomKind = 34; f.bottomLayers = 3; f.bottomStage = 2; f.kind = 3; }})},
    TokenCase{"35#3", field({[](Level::Field& f) { f.hasBottom = true; f.bottomKind = 35; f.bottomLayers = 4; f.bottomStage = 3; }})},
    TokenCase{"22#-4", field({[](Level::Field& f) { f.hasBlocker = true; f.blockerKind = 22; f.blockerLayers = 3; f.blockerStage = -4; }})},
    TokenCase{"21/_/5", field({[](Level::Field& f) { f.hasBlocker = true; f.blockerKind = 21; f.blockerLayers = 1; }})},
    TokenCase{"_/21", field({})},
    TokenCase{"5/.", field({[](Level::Field& f) { f.kind = 5; f.enabled = false; }})},
    TokenCase{".", field({[](Level::Field& f) { f.enabled = false; }})},
    TokenCase{"0", field({})},
    TokenCase{"9/20/28/33/42a/53/99", field({})},
    TokenCase{"5/3", field({[](Level::Field& f) { f.kind = 3; }})},
    TokenCase{"21/22", field({[](Level::Field& f) { f.hasBlocker = true; f.blockerKind = 22; f.blockerLayers = 3; }})},
    TokenCase{"13/4", field({[](Level::Field& f) { f.kind = 4; f.walkable = true; f.afterWalkCreate = 12; f.unbreakable = true; f.shufflable = false; }})},
    TokenCase{"//", field({})}));
// clang-format on

TEST(CellTokens, HiddenGroupsCollectTheirCellsInFileOrder) {
    // Row 8 first: (1, 8) and (3, 8) join group a, (2, 7) group b, (4, 6) the bare "41".
    std::string rows =
        "1 31/41a 1 31/41a 1 1 1 1 1\n"
        "1 1 31/41b 1 1 1 1 1 1\n"
        "1 1 1 1 41 1 1 1 1\n";
    // Six plain rows complete the nine, so the tutorial count "0" is read after the 81st cell and
    // not as a cell.
    for (int i = 0; i < 6; ++i) rows += "1 1 1 1 1 1 1 1 1\n";
    Level level("1 1 s b 0 0\n" + rows + "0", "");
    // Groups are held under the kind 41 first and the letter second. A token without a letter goes
    // to the key 0, which is the character with value zero and not the digit '0'.
    ASSERT_EQ(level.hidden.size(), 1u);
    const auto& groups = level.hidden.at(41);
    ASSERT_EQ(groups.size(), 3u);
    // Within a group the cells stay in reading order, left to right in a row and from the top row
    // down. Code that compares or walks these vectors depends on that order.
    EXPECT_EQ(groups.at('a'), (std::vector<Coords>{{1, 8}, {3, 8}}));
    EXPECT_EQ(groups.at('b'), (std::vector<Coords>{{2, 7}}));
    EXPECT_EQ(groups.at(0), (std::vector<Coords>{{4, 6}}));
    // The other part of "31/41a" still takes effect, so a cell can have a bottom tile and belong
    // to a hidden group at once.
    EXPECT_TRUE(level.cells[1][8].hasBottom);
    EXPECT_EQ(level.cells[4][6].kind, 0);  // "41" alone is not an object
}

// The field comparison alone would not notice a group stored under a wrong key, because groups
// live in the level and not in the cell. That is why the hidden map is checked too.
TEST(CellTokens, AThreeCharacterPartStartingWith4OtherThan41IsIgnored) {
    Level level(fileWith(gridWith("42a", 4, 4)), "");
    EXPECT_TRUE(level.hidden.empty());
    EXPECT_EQ(level.cells[4][4], field({}));
}

TEST(LevelGrid, TopRowComesFirst) {
    std::string g;
    for (int row = 8; row >= 0; --row) {
        // Kinds repeat after six so that each token is a plain coloured kind. Using row + 1 would
        // write 9 for row 8, a token the parser ignores. Here row 8 gets 1 + 8 % 6 = 3.
        for (int col = 0; col < 9; ++col) g += std::to_string(1 + (row % 6)) + " ";
        g += "\n";
    }
    Level level(fileWith(g), "");
    for (int y = 0; y < 9; ++y) EXPECT_EQ(level.cells[0][y].kind, 1 + (y % 6)) << y;
}

TEST(LevelGrid, TruncatedTextLeavesTheRestEnabledAndEmpty) {
    // Only the first row and two cells of the second are present.
    Level level("1 5 s b 1 1 1 0 2 2 2 2 2 2 2 2 2 3 3", "");
    // After the header, one colour pair and a goal count of 0, the nine 2s fill row 8 and the two
    // 3s fill (0, 7) and (1, 7). The first cell without a token is (2, 7).
    EXPECT_EQ(level.cells[8][8].kind, 2);
    EXPECT_EQ(level.cells[1][7].kind, 3);
    EXPECT_TRUE(level.cells[2][7].enabled);
    EXPECT_EQ(level.cells[2][7].kind, 0);
    EXPECT_TRUE(level.cells[8][0].enabled);
    EXPECT_TRUE(level.tutorialMoves.empty());
    // Cells without a token count as enabled, so a cut-off file still measures as a full 9 by 9
    // board.
    EXPECT_EQ(level.enableSize(), (std::pair<int, int>{9, 9}));
}

// Each missing token reads as 0 or as an empty string, so an empty text needs no special treatment
// by the caller and still yields a usable record.
TEST(LevelGrid, EmptyTextGivesDefaultsAndEnabledCells) {
    Level level("", "");
    EXPECT_EQ(level.seed, 0);
    EXPECT_EQ(level.moves, 0);
    EXPECT_TRUE(level.space.empty());
    EXPECT_TRUE(level.colors.empty());
    EXPECT_TRUE(level.cells[4][4].enabled);
}

// The width is the rightmost enabled column plus one and the height is 9 minus the lowest enabled
// row. Empty columns on the left and empty rows at the top are included, so the result is not the
// tight box around the enabled cells.
TEST(LevelSize, MeasuresFromTheTopLeft) {
    std::string none;
    for (int i = 0; i < 81; ++i) none += ". ";
    EXPECT_EQ(Level(fileWith(none), "").enableSize(), (std::pair<int, int>{0, 0}));

    // Enabled cells only in columns 2 to 5 and rows 0 to 6.
    std::string g;
    // The rightmost enabled column is 5 and the lowest enabled row is 0, which gives 5 + 1 = 6 and
    // 9 - 0 = 9. The tokens are separated by spaces only, since line breaks carry no meaning for
    // the parser.
    for (int row = 8; row >= 0; --row) {
        for (int col = 0; col < 9; ++col) g += (col >= 2 && col <= 5 && row <= 6) ? "1 " : ". ";
    }
    EXPECT_EQ(Level(fileWith(g), "").enableSize(), (std::pair<int, int>{6, 9}));

    // One cell at (0, 8): width 1, height 1.
    std::string corner = "1 " + std::string();
    // The loop starts at 1 because the enabled token for (0, 8) is already in the string.
    for (int i = 1; i < 81; ++i) corner += ". ";
    EXPECT_EQ(Level(fileWith(corner), "").enableSize(), (std::pair<int, int>{1, 1}));
}

// The text reads as 2 steps. The first has 3 cells, (4, 4), (4, 4) and (1, 2), and then the swap 4
// 4 5 4. The second has 1 cell, (0, 0), and the swap 3 3 3 4. The repeated cell counts towards the
// 3 but is stored once, and the last 3 belongs to no step.
TEST(LevelTutorial, StepsKeepFileOrderAndSetsCollapseDuplicates) {
    Level level(fileWith(gridWith("1", 0, 0), "0", "0", "2 3 4 4 4 4 1 2 4 4 5 4 1 0 0 3 3 3 4 3"),
                "");
    ASSERT_EQ(level.tutorialCells.size(), 2u);
    EXPECT_EQ(level.tutorialCells[0], (std::set<std::pair<int, int>>{{4, 4}, {1, 2}}));
    EXPECT_EQ(level.tutorialMoves[0], (Level::TutorialMove{4, 4, 5, 4}));
    EXPECT_EQ(level.tutorialCells[1], (std::set<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(level.tutorialMoves[1], (Level::TutorialMove{3, 3, 3, 4}));
}

// Nothing is clamped or dropped here, so code that uses these coordinates as indices into the
// cells gets no range guarantee from the parser.
TEST(LevelTutorial, OutOfRangeCoordinatesAreStoredAsTheyAre) {
    Level level(fileWith(gridWith("1", 0, 0), "0", "0", "1 1 -5 40 9 9 10 -1"), "");
    ASSERT_EQ(level.tutorialMoves.size(), 1u);
    EXPECT_EQ(level.tutorialCells[0], (std::set<std::pair<int, int>>{{-5, 40}}));
    EXPECT_EQ(level.tutorialMoves[0], (Level::TutorialMove{9, 9, 10, -1}));
}

TEST(LevelTutorial, HugeCountsOnAShortFileStopAtTheEnd) {
    // A huge step count and a huge cell count: the one started step keeps
    // its cell and reads its missing swap as zeros; no further step is made.
    Level level(fileWith(gridWith("1", 0, 0), "0", "0", "2147483647 2147483647 1 1"), "");
    // The loops have to stop at the end of the text as well as at the count, otherwise these two
    // counts would mean billions of rounds. The set shows that no (0, 0) cell is made up for
    // missing pairs.
    ASSERT_EQ(level.tutorialCells.size(), 1u);
    EXPECT_EQ(level.tutorialCells[0], (std::set<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(level.tutorialMoves[0], (Level::TutorialMove{0, 0, 0, 0}));
}

// The pairs are (1, 1), (2, 1), (22, 5) and a last 0 whose missing value reads as 0. They use up
// all the text, so the goals and the grid find nothing left.
TEST(LevelHeader, AHugeColourCountReadsTheRestOfTheFileAsPairs) {
    Level level("1 1 a b 2147483647 1 1 2 1 22 5 0", "");
    EXPECT_EQ(level.colors, (std::map<int, int>{{1, 1}, {2, 1}, {22, 5}, {0, 0}}));
    EXPECT_TRUE(level.goals.empty());
    EXPECT_TRUE(level.cells[0][8].enabled);  // the grid is missing: all enabled, empty
    EXPECT_EQ(level.cells[0][8].kind, 0);
}

TEST(LevelDump, PrintsTheRecordLineByLine) {
    std::string g = gridWith("1", 0, 0);
    // A grid row of one-character tokens takes 18 characters, nine tokens, eight spaces and a line
    // break, so substr(18) removes exactly the top row that the mixed row replaces.
    g = "21/3 5/b _ . 31/41a 34#2 10 2/32 ?\n" + g.substr(18);
    Level level(fileWith(g, "2 2 5 1 7", "1 22 4", "1 2 3 4 1 1 2 2 2 3"), "");
    std::string s = level.str(false);
    std::string expected = "17 25 astronaut mars\n2 1 7 2 5\n1 22 4\n";
    // The dump has its own notation and is not meant to be parsed again: "5/b" prints as "5b",
    // which the parser would read as a plain 5. A cell without an object prints "_" before its
    // tiles, the stage of "34#2" is left out, and "?" appears as its kind 100.
    expected += "21/3 5b _ . _/31/41a _/34 10t 2/32 100 \n";
    EXPECT_EQ(s.substr(0, expected.size()), expected);
    // The cells come out in set order, so (1, 1) precedes (3, 4) although the file lists them the
    // other way round. The colours above are sorted by kind for the same reason.
    EXPECT_NE(s.find("\n1\n2 1 1 3 4\n2 2 2 3\n"), std::string::npos) << s;
}

TEST(LevelValue, CopiesEveryField) {
    Level a(fileWith(gridWith("31/41a", 2, 2), "1 3 4", "1 3 9", "1 1 0 0 0 0 1 0"), "md5");
    Level b = a;
    EXPECT_EQ(a, b);
    // Changing one cell of the copy must leave the original alone. If the two shared their cells,
    // both would change and the next comparison would still find them equal.
    b.cells[2][2].kind = 6;
    EXPECT_NE(a, b);
    Level c;
    c = a;
    EXPECT_EQ(c.hidden, a.hidden);
    EXPECT_EQ(c.tutorialMoves, a.tutorialMoves);
}

TEST(LevelInit, KeepsOtherCellFieldsAndAddsToTheWeight) {
    // init is meant for a fresh record: a second init adds to the weight and
    // keeps cell fields that the new text does not set.
    Level level(fileWith(gridWith("22", 0, 0), "1 1 5"), "");
    level.init(fileWith(gridWith(".", 0, 0), "1 1 5"), "");
    // The colours add 5 in each call, which makes 10. The "." only clears the enabled flag, so the
    // blocker that "22" left in the cell is still there.
    EXPECT_EQ(level.colorsWeight, 10);
    EXPECT_FALSE(level.cells[0][0].enabled);
    EXPECT_TRUE(level.cells[0][0].hasBlocker);
}

// ---------------------------------------------------------------- loading

namespace {

// Keeps level files in a map, so the loading loop runs without a disk. The hash contains the path,
// which lets a test see which file was hashed, and a missing path gives an empty text.
class MemoryFiles : public LevelFiles {
public:
    std::map<std::string, std::string> files;
    // Counts calls of wholeText only; asking whether a file exists or for its hash does not change
    // it.
    int reads = 0;
    bool exists(const std::string& path) override { return files.count(path) > 0; }
    std::string wholeText(const std::string& path) override {
        ++reads;
        return files.count(path) ? files.at(path) : std::string();
    }
    std::string md5Hex(const std::string& path) override { return "md5:" + path; }
};

// The level list, the current index and the loaded flag are static, so they outlive a test. Both
// hooks reset them; without that, a load in one test would make loadAll return false in the next.
class LevelLoading : public ::testing::Test {
protected:
    void SetUp() override {
        Level::resetLoaded();
        Level::list.clear();
    }
    void TearDown() override {
        Level::resetLoaded();
        Level::list.clear();
        Level::current = 0;
    }
};

}  // namespace

// Number 3 is absent, so the search ends there and level_004 is never reached, although it exists.
TEST_F(LevelLoading, StopsAtTheFirstMissingNumberAndStoresHashes) {
    MemoryFiles files;
    files.files["levels/level_001.txt"] = "1 10 a b 0 0";
    files.files["levels/level_002.txt"] = "2 20 a b 0 0";
    files.files["levels/level_004.txt"] = "4 40 a b 0 0";
    EXPECT_TRUE(Level::loadAll(files, 1));
    ASSERT_EQ(Level::list.size(), 2u);
    EXPECT_EQ(Level::list[0].moves, 10);
    EXPECT_EQ(Level::list[1].seed, 2);
    EXPECT_EQ(Level::list[1].hash, "md5:levels/level_002.txt");
    EXPECT_EQ(Level::current, 1);
    EXPECT_TRUE(Level::loaded());
}

TEST_F(LevelLoading, RunsOncePerProcessUntilReset) {
    MemoryFiles files;
    files.files["levels/level_001.txt"] = "1 10 a b 0 0";
    EXPECT_TRUE(Level::loadAll(files, 0));
    files.files["levels/level_002.txt"] = "2 20 a b 0 0";
    // A refused call changes nothing: the new file is not picked up and current stays 0 instead of
    // becoming 5.
    EXPECT_FALSE(Level::loadAll(files, 5));
    EXPECT_EQ(Level::list.size(), 1u);
    EXPECT_EQ(Level::current, 0);
    Level::resetLoaded();
    EXPECT_TRUE(Level::loadAll(files, 5));
    // The second load gives 2 entries and not 1 + 2 = 3, so loadAll replaces the list rather than
    // adding to it.
    EXPECT_EQ(Level::list.size(), 2u);
}

// The result says that loading ran, not that it found levels. No read is counted because existence
// is tested before the text is fetched.
TEST_F(LevelLoading, NoFilesGivesAnEmptyList) {
    MemoryFiles files;
    EXPECT_TRUE(Level::loadAll(files, 3));
    EXPECT_TRUE(Level::list.empty());
    EXPECT_EQ(files.reads, 0);
}

// Three digits is a minimum width: shorter numbers get leading zeros, and 1000 is printed in full.
TEST(LevelPath, FormatsThreeDigits) {
    EXPECT_EQ(Level::pathOf(1), "levels/level_001.txt");
    EXPECT_EQ(Level::pathOf(42), "levels/level_042.txt");
    EXPECT_EQ(Level::pathOf(1000), "levels/level_1000.txt");
}

}  // namespace vantile
