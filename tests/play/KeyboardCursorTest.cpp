/*
 * Drives a keyboard cursor over a 9x9-style grid with key presses and checks both the returned
 * action and the cursor's own cell. A predicate tells the cursor which cells exist. Most tests
 * share one cursor across their steps, so each expectation rests on the presses before it: a piece
 * picked by one key changes what the next arrow does.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "play/KeyboardCursor.h"

namespace vantile {
namespace {

using Kind = KeyAction::Kind;

// A level whose columns 0 and 8 and row 8 are missing, with a hole at (4, 3).
bool shaped(const Coords& c) {
    return c.x >= 1 && c.x <= 7 && c.y <= 7 && !(c.x == 4 && c.y == 3);
}

TEST(KeyboardCursorTest, ArrowsMoveOverEnabledCellsAndStopAtTheEdge) {
    KeyboardCursor cursor(shaped, {4, 4});
    // Down from (4, 4) would land on (4, 3), the hole, so the cursor goes on to (4, 2).
    EXPECT_EQ(cursor.press(PlayKey::Down).from, (Coords{4, 2})) << "skips the hole";
    for (int i = 0; i < 3; ++i) cursor.press(PlayKey::Left);
    EXPECT_EQ(cursor.cell(), (Coords{1, 2}));
    EXPECT_EQ(cursor.press(PlayKey::Left).kind, Kind::None) << "column 0 is not on this level";
    EXPECT_EQ(cursor.cell(), (Coords{1, 2}));
    // Row 7 is five steps up from row 2; the other five presses must leave the cursor where it is.
    for (int i = 0; i < 10; ++i) cursor.press(PlayKey::Up);
    EXPECT_EQ(cursor.cell(), (Coords{1, 7}));
}

TEST(KeyboardCursorTest, APickedPieceSwapsWithTheNeighbourTheArrowPointsAt) {
    KeyboardCursor cursor(shaped, {3, 5});
    EXPECT_EQ(cursor.press(PlayKey::Pick).kind, Kind::Picked);
    EXPECT_TRUE(cursor.holding());
    KeyAction swap = cursor.press(PlayKey::Right);
    EXPECT_EQ(swap.kind, Kind::Swap);
    EXPECT_EQ(swap.from, (Coords{3, 5}));
    EXPECT_EQ(swap.to, (Coords{4, 5}));
    EXPECT_FALSE(cursor.holding());
    EXPECT_EQ(cursor.cell(), (Coords{3, 5})) << "the cursor stays on the cell it swapped from";

    // Picking again puts it down; an arrow then only moves.
    cursor.press(PlayKey::Pick);
    EXPECT_EQ(cursor.press(PlayKey::Pick).kind, Kind::Dropped);
    // (3, 6) is enabled, so a piece still held would have given a swap here.
    EXPECT_EQ(cursor.press(PlayKey::Up).kind, Kind::Moved);

    // Held at the top row, an arrow off the board puts the piece down.
    KeyboardCursor top(nullptr, {2, 8});
    // With no predicate row 8 is usable, so the cursor can start there; shaped() would reject that
    // cell.
    top.press(PlayKey::Pick);
    EXPECT_EQ(top.press(PlayKey::Up).kind, Kind::Dropped);
    EXPECT_FALSE(top.holding());
}

TEST(KeyboardCursorTest, OtherKeysPutThePieceDownAndSayWhatToTap) {
    KeyboardCursor cursor(shaped, {2, 2});
    cursor.press(PlayKey::Pick);
    KeyAction apply = cursor.press(PlayKey::Apply);
    EXPECT_EQ(apply.kind, Kind::Apply);
    EXPECT_EQ(apply.from, (Coords{2, 2}));
    EXPECT_FALSE(cursor.holding());
    // Booster keys count from one, the reported index from zero.
    EXPECT_EQ(cursor.press(PlayKey::Booster3).booster, 2);
    EXPECT_EQ(cursor.press(PlayKey::Booster1).kind, Kind::Booster);
    EXPECT_EQ(cursor.press(PlayKey::Home).kind, Kind::Home);
}

TEST(KeyboardCursorTest, ACursorStartingOnAMissingCellMovesToTheNearestOne) {
    KeyboardCursor cursor(shaped, {4, 3});
    EXPECT_TRUE(shaped(cursor.cell()));
    // The four direct neighbours of the hole are all enabled at distance 1; the test leaves open
    // which one is chosen.
    EXPECT_LE(std::abs(cursor.cell().x - 4) + std::abs(cursor.cell().y - 3), 2);
}

}  // namespace
}  // namespace vantile
