// Board::fill from a level, the fixture dump, copying a live board into a
// fresh headless board, the look-ahead print and tear-down order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestUtil.h"
#include "board/BoardTools.h"

namespace vantile {

using namespace boardtest;

// A token and the layers expected after the fill; `blocker` tells whether they are read from the
// cell's blocker or from its bottom.
struct StageCase {
    const char* token;
    bool blocker;
    int layers;
};

class FillStages : public ::testing::TestWithParam<StageCase> {};

// A full 22 has 3 layers, so 22#2 starts with 3 - 2 + 1 = 2. The result has no lower bound: 22#9
// expects 3 - 9 + 1 = -5. A negative stage does not add layers, as 22#-2 still expects 3.
TEST_P(FillStages, StartCrackedWithLayersMinusStagePlusOne) {
    const StageCase& c = GetParam();
    BoardFixture f(grid({{{2, 3}, c.token}}));
    const Board::Cell& cell = f.board.at(2, 3);
    if (c.blocker) {
        // ASSERT leaves the test at once, so the next line does not follow a null pointer.
        ASSERT_NE(cell.blocker, nullptr);
        EXPECT_EQ(cell.blocker->layers, c.layers);
    } else {
        ASSERT_NE(cell.bottom, nullptr);
        EXPECT_EQ(cell.bottom->layers, c.layers);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tokens, FillStages, ::testing::Values(
    StageCase{"22", true, 3}, StageCase{"22#1", true, 3}, StageCase{"22#2", true, 2},
    StageCase{"23#3", true, 1}, StageCase{"24#4", true, 0}, StageCase{"22#9", true, -5},
    StageCase{"22#-2", true, 3}, StageCase{"25#2", true, 4}, StageCase{"55#5", true, 1},
    StageCase{"21", true, 1}, StageCase{"26", true, 1},
    StageCase{"34", false, 3}, StageCase{"34#2", false, 2}, StageCase{"35", false, 4},
    StageCase{"35#3", false, 2}, StageCase{"31#2", false, 1}, StageCase{"32", false, 1}));
// clang-format on

TEST(Fill, SeedsTheEngineAndEnablesOnlyEnabledCells) {
    BoardFixture f(grid({{{0, 0}, "."}, {{8, 8}, "5/."}, {{4, 4}, "_"}}), "", 4711);
    // Right after the fill the engine still reads back as the seed.
    EXPECT_EQ(f.board.getRandom(), 4711u);
    EXPECT_FALSE(f.board.at(0, 0).enabled);
    EXPECT_FALSE(f.board.at(8, 8).enabled);
    EXPECT_EQ(f.board.at(8, 8).object, nullptr);  // a disabled cell holds nothing
    EXPECT_TRUE(f.board.at(4, 4).enabled);
    EXPECT_EQ(f.board.at(4, 4).object, nullptr);
}

namespace {

// Records the cells for which fill calls enableCell, in order, and checks at each call that the
// level enables the cell while the board does not yet.
class CellHookBoard : public GenBoard {
public:
    using GenBoard::GenBoard;
    std::vector<Coords> seen;
    void enableCell(const Coords& c, const Level::Field& f) override {
        EXPECT_TRUE(f.enabled);
        EXPECT_FALSE(at(c).enabled) << "called before the cell is filled";
        seen.push_back(c);
    }
};

}  // namespace

TEST(Fill, CallsTheCellHookForEveryEnabledCellInFillOrder) {
    // The level is built directly because BoardFixture brings its own board, and this test needs
    // the recording one. The level is declared first, so it outlives the board that was given a
    // pointer to it.
    Level level(fixtureLevelText(grid({{{0, 0}, "."}, {{3, 5}, "."}}), "", 1), "");
    CellHookBoard board(&level);
    board.fill(level);
    // 81 cells less the two disabled ones. With {0, 0} skipped, the first calls are {0, 1} and {0,
    // 2}: y runs fastest, and x moves on after a full column.
    ASSERT_EQ(board.seen.size(), 79u);
    EXPECT_EQ(board.seen.front(), (Coords{0, 1}));
    EXPECT_EQ(board.seen[1], (Coords{0, 2}));
    EXPECT_EQ(board.seen.back(), (Coords{8, 8}));
}

TEST(Fill, ObjectsGetTheirCellFlags) {
    BoardFixture f(grid({{{0, 0}, "10"},
                         {{1, 0}, "13"},
                         {{2, 0}, "51"},
                         {{3, 0}, "15/b"},
                         {{4, 0}, "7"},
                         {{5, 0}, "3/x"}}));
    const Object* magic = f.board.at(0, 0).object;
    EXPECT_EQ(magic->powerUp, PowerUp::Type);
    EXPECT_TRUE(magic->isUnbreakable());
    EXPECT_FALSE(magic->isShufflable());
    const Object* walker = f.board.at(1, 0).object;
    EXPECT_TRUE(walker->isWalkable());
    EXPECT_EQ(walker->afterWalkCreate(), 12);
    EXPECT_TRUE(walker->isUnbreakable());
    // The value is a row limit that a piece's row must be below, so 1 means this piece is
    // collected in row 0 alone.
    EXPECT_EQ(f.board.at(2, 0).object->collectsBelowRow(), 1);
    // A walker never carries a power-up, even when the token gives one.
    EXPECT_EQ(f.board.at(3, 0).object->powerUp, PowerUp::None);
    EXPECT_FALSE(f.board.at(3, 0).object->isUnbreakable());
    EXPECT_FALSE(f.board.at(4, 0).object->isShufflable());
    EXPECT_TRUE(f.board.at(4, 0).object->isCrackable());
    EXPECT_EQ(f.board.at(5, 0).object->powerUp, PowerUp::Cross);
    EXPECT_TRUE(f.board.at(5, 0).object->isShufflable());
    EXPECT_EQ(f.board.at(5, 0).object->afterWalkCreate(), 0);
}

TEST(Fill, BlockersGetGrowthFlags) {
    BoardFixture f(grid({{{0, 0}, "26"}, {{1, 0}, "27/2"}, {{2, 0}, "22"}}));
    const Blocker* a = f.board.at(0, 0).blocker;
    // The three flags are independent: 26 has all of them, 27 grows and is unbreakable but spares
    // objects, and 22 has none.
    EXPECT_TRUE(a->isGrowable() && a->isUnbreakable() && a->destroysObjects());
    const Blocker* b = f.board.at(1, 0).blocker;
    EXPECT_TRUE(b->isGrowable() && b->isUnbreakable());
    EXPECT_FALSE(b->destroysObjects());
    const Blocker* c = f.board.at(2, 0).blocker;
    EXPECT_FALSE(c->isGrowable() || c->isUnbreakable() || c->destroysObjects());
}

TEST(Fill, HiddenGroupsAreSharedByTheirTiles) {
    BoardFixture f(grid({{{0, 0}, "31/41a"},
                         {{1, 0}, "34/41a"},
                         {{2, 0}, "41a"},
                         {{5, 5}, "31/41"},
                         {{6, 6}, "1/41z"}}));
    const auto& items = f.board.hiddenItems();
    // Five cells name only three groups. A token without a letter belongs to group 0, which sorts
    // before 'a' and 'z'. A group exists even if no tile lies over it, as for 'z' with a count of
    // 0.
    ASSERT_EQ(items.size(), 3u);  // groups 0, 'a' and 'z' in letter order
    EXPECT_EQ(items[0]->group, 0);
    EXPECT_EQ(items[0]->count, 1);
    EXPECT_EQ(items[1]->group, 'a');
    // The count is of tiles and not of layers: 34 has three layers but adds one.
    EXPECT_EQ(items[1]->count, 2);  // the cell without a tile does not hold it
    EXPECT_EQ(items[2]->count, 0);
    // The board's list holds the items, and the tiles only point into it, so sharing shows as
    // equal addresses.
    EXPECT_EQ(f.board.at(0, 0).bottom->hidden, items[1].get());
    EXPECT_EQ(f.board.at(1, 0).bottom->hidden, items[1].get());
}

TEST(Fixture, DumpWritesTheBoardBackInTokens) {
    // The text must come back character by character, so the tokens are in the exact form the dump
    // writes. A stage has to survive as well: 22#2 is filled with 2 layers and must not come back
    // as a plain 22.
    std::string g =
        ". 21/3 22#2 25#4/1 5/b 10 13 _ 3/34#2\n"
        "1 2 3 4 5 6 31/41a 31/41a 2/35#3\n";
    // Seven plain rows complete the nine; the two above hold the special tokens.
    for (int i = 0; i < 7; ++i) g += "1 2 3 4 5 6 1 2 3\n";
    BoardFixture f(g);
    EXPECT_EQ(f.dump(), g);
}

TEST(Fixture, TutorialAndSeedReachTheLevel) {
    BoardFixture f(grid({}), "1 2 3 4", 99, "1 1 4 4 4 4 5 4");
    EXPECT_EQ(f.level.seed, 99);
    // The spawn text is read in pairs, kind then weight, so four numbers give two entries.
    EXPECT_EQ(f.level.colors, (std::map<int, int>{{1, 2}, {3, 4}}));
    ASSERT_EQ(f.level.tutorialMoves.size(), 1u);
    // Eight numbers describe a single move, and its four coordinates are the last four of them.
    EXPECT_EQ(f.level.tutorialMoves[0], (Level::TutorialMove{4, 4, 5, 4}));
}

TEST(Copy, GivesTheSameBoardAndEngineState) {
    BoardFixture f(grid({{{0, 0}, "26/2"},
                         {{1, 1}, "22#2/7"},
                         {{2, 2}, "13"},
                         {{3, 3}, "51/34#2"},
                         {{4, 4}, "10"},
                         {{5, 5}, "3/b"},
                         {{6, 6}, "."},
                         {{7, 7}, "_"},
                         {{8, 8}, "7"}}),
                   "1 1 2 1", 555);
    // Moves the engine away from the level's seed. Without this draw, a copy that merely started
    // again from 555 would pass too.
    f.board.rand();
    // The copy is not filled from the level; its cells come from copyBoard alone.
    GenBoard copy(&f.level);
    copyBoard(f.board, copy);
    EXPECT_EQ(dumpBoard(copy), f.dump());
    EXPECT_EQ(copy.getRandom(), f.board.getRandom());
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const Board::Cell& a = f.board.at(x, y);
            const Board::Cell& b = copy.at(x, y);
            ASSERT_EQ(a.enabled, b.enabled);
            if (a.object) {
                // The flags are compared one by one, since equal dumps show equal tokens and not
                // how each piece behaves.
                EXPECT_EQ(a.object->isUnbreakable(), b.object->isUnbreakable());
                EXPECT_EQ(a.object->isWalkable(), b.object->isWalkable());
                EXPECT_EQ(a.object->afterWalkCreate(), b.object->afterWalkCreate());
                EXPECT_EQ(a.object->collectsBelowRow(), b.object->collectsBelowRow());
                EXPECT_EQ(a.object->isShufflable(), b.object->isShufflable());
                EXPECT_FALSE(b.object->falling);
            }
            if (a.blocker) {
                EXPECT_EQ(a.blocker->isGrowable(), b.blocker->isGrowable());
                EXPECT_EQ(a.blocker->isUnbreakable(), b.blocker->isUnbreakable());
                EXPECT_EQ(a.blocker->destroysObjects(), b.blocker->destroysObjects());
            }
        }
    }
    // The copy plays on independently: the same moves give the same boards.
    CandidateList la, lb;
    // Both boards are played on from here, so anything the copy had missed, the engine state
    // included, can surface as a different move list or final board.
    settle(f.board, la);
    settle(copy, lb);
    EXPECT_EQ(la, lb);
    EXPECT_EQ(dumpBoard(copy), f.dump());
}

TEST(Copy, TilesOverOneHiddenItemShareOneCopyWithTheirCount) {
    BoardFixture f(grid({{{0, 0}, "31/41a"}, {{1, 0}, "34/41a"}, {{5, 5}, "31/41b"}}));
    f.board.at(0, 0).bottom->crack();  // no effect on sharing
    GenBoard copy(&f.level);
    copyBoard(f.board, copy);
    const Hidden* a = copy.at(0, 0).bottom->hidden;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, copy.at(1, 0).bottom->hidden);
    // The copied item must carry the count over as it stands: 2 for the pair and 1 for the single
    // tile.
    EXPECT_EQ(a->count, 2);
    EXPECT_EQ(copy.at(5, 5).bottom->hidden->count, 1);
    EXPECT_NE(copy.at(5, 5).bottom->hidden, a);
    EXPECT_EQ(copy.hiddenItems().size(), 2u);
}

TEST(Print, WritesColumnsBottomFirstWithMarkedCells) {
    BoardFixture f(grid({{{0, 0}, "21/3/34"}, {{0, 1}, "4/b"}, {{0, 2}, "."}, {{0, 3}, "_"}}));
    // The two coordinates are the cells to highlight; only {0, 1} falls into the column checked
    // below.
    std::string out = printBoard(f.board, {0, 1}, {5, 5});
    std::string column0 = out.substr(0, out.find('\n'));
    // A cell reads bottom, blocker, object, with -- for a missing part, so the token 21/3/34
    // prints as 34/21/03. The highlighted cell is wrapped in colour escapes, the disabled one is
    // left blank, and the empty one shows three dashes pairs. Only this beginning of the line is
    // compared, which leaves the remaining cells open.
    std::string expected = "-- 34/21/03  \33[32;1m --/--/04/b\33[0m            --/--/--  ";
    EXPECT_EQ(column0.substr(0, expected.size()), expected);
    // The closing line is 15 characters plus its newline.
    EXPECT_EQ(out.substr(out.size() - 16), "-- BOARD END --\n");
    int lines = 0;
    for (char c : out) lines += c == '\n';
    // One line for each of the nine columns and the closing one.
    EXPECT_EQ(lines, 10);
}

namespace {

// Global because the entries are written while the board is being destroyed and are read after it
// is gone. A test has to clear it before use.
std::vector<std::string> gTeardown;

// Logs its kind and then passes the call on, so the normal removal still takes place. The blocker
// and bottom versions work the same way.
class LoggedObject : public GenObject {
public:
    using GenObject::GenObject;
    void removed() override {
        gTeardown.push_back("object " + std::to_string(kind));
        GenObject::removed();
    }
};
class LoggedBlocker : public GenBlocker {
public:
    using GenBlocker::GenBlocker;
    void removed() override {
        gTeardown.push_back("blocker " + std::to_string(kind));
        GenBlocker::removed();
    }
};
class LoggedBottom : public GenBottom {
public:
    using GenBottom::GenBottom;
    void removed() override {
        gTeardown.push_back("bottom " + std::to_string(kind));
        GenBottom::removed();
    }
};

// Makes fill create the logging items: the make functions are virtual, so the board gets these in
// place of its usual ones.
class LoggedBoard : public GenBoard {
public:
    using GenBoard::GenBoard;
    Object* makeObject(const Coords&, const ObjectDesc& s) override {
        return new LoggedObject(s.kind, s.powerUp, nullptr);
    }
    Blocker* makeBlocker(const Coords&, const BlockerDesc& s) override {
        return new LoggedBlocker(s.kind, s.layers, nullptr, s.growable, s.destroysObjects,
                                 s.unbreakable);
    }
    Bottom* makeBottom(const Coords&, const BottomDesc& s) override {
        return new LoggedBottom(s.kind, s.layers, nullptr);
    }
};

}  // namespace

TEST(Teardown, RemovesItemsCellByCellObjectBlockerBottom) {
    std::string g;
    // Every cell starts disabled, so the log holds nothing but the three cells set up by hand.
    for (int i = 0; i < 81; ++i) g += ". ";
    Level level(fixtureLevelText(g, "", 1), "");
    level.cells[0][1] = {};
    // {0, 1} is set up before {0, 0} here, yet the log must begin with {0, 0}: the position
    // decides, not the order of these statements.
    Level::Field& a = level.cells[0][1];
    a.enabled = true;
    a.kind = 2;
    a.hasBlocker = true;
    a.blockerKind = 22;
    a.blockerLayers = 3;
    a.hasBottom = true;
    a.bottomKind = 34;
    a.bottomLayers = 3;
    Level::Field& b = level.cells[0][0];
    b.enabled = true;
    b.kind = 5;
    Level::Field& c = level.cells[1][0];
    c.enabled = true;
    c.hasBottom = true;
    c.bottomKind = 31;
    c.bottomLayers = 1;
    gTeardown.clear();
    {
        // The inner scope ends the board's life before the log is compared.
        LoggedBoard board(&level);
        board.fill(level);
    }
    // Columns first, then rows: {0, 0} gives object 5, {0, 1} gives its object, blocker and bottom
    // in that order, and {1, 0} gives bottom 31.
    std::vector<std::string> expected = {"object 5", "object 2", "blocker 22", "bottom 34",
                                         "bottom 31"};
    EXPECT_EQ(gTeardown, expected);
}

}  // namespace vantile
