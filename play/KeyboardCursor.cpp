/*
 * Turns key presses and taps into actions on the board. The state is the cursor's cell and whether
 * its piece is held; press and tap both update it and return a KeyAction. Nothing is swapped here:
 * the caller gets the cells and has to act on them.
 */
#include "play/KeyboardCursor.h"

#include <cstdlib>
#include <utility>

namespace vantile {

// An empty enabled function means that no cell is ruled out. If the search finds nothing, the
// cursor stays on start.
KeyboardCursor::KeyboardCursor(std::function<bool(const Coords&)> enabled, Coords start)
    : enabled_(std::move(enabled)), cell_(start) {
    if (enabled_ && !enabled_(cell_)) {
        // Start on the enabled cell nearest the board's middle, scanning outwards.
        for (int r = 1; r < 9; ++r)
            for (int dx = -r; dx <= r; ++dx)
                for (int dy = -r; dy <= r; ++dy) {
                    Coords c{start.x + dx, start.y + dy};
                    // inside() is asked first, so the search never passes enabled_ a cell off the
                    // board.
                    if (c.inside() && enabled_(c)) {
                        cell_ = c;
                        return;
                    }
                }
    }
}

// A tap on no cell, off the board or on a disabled cell puts the piece down and leaves the cursor
// where it was.
KeyAction KeyboardCursor::tap(const std::optional<Coords>& cell) {
    KeyAction action;
    action.from = cell_;
    if (!cell || !cell->inside() || (enabled_ && !enabled_(*cell))) {
        holding_ = false;
        action.kind = KeyAction::Kind::Dropped;
        return action;
    }
    // Steps along the rows and columns, so 1 means a side neighbour. A diagonal tap from (3,4) to
    // (4,5) gives 2 and picks up the new cell instead of swapping.
    const int distance = std::abs(cell->x - cell_.x) + std::abs(cell->y - cell_.y);
    if (holding_ && distance == 0) {
        holding_ = false;
        action.kind = KeyAction::Kind::Dropped;
        return action;
    }
    if (holding_ && distance == 1) {
        // The cursor stays on the cell the swap started from; only the hold ends.
        holding_ = false;
        action.kind = KeyAction::Kind::Swap;
        action.to = *cell;
        return action;
    }
    cell_ = *cell;
    holding_ = true;
    action.kind = KeyAction::Kind::Picked;
    action.from = cell_;
    return action;
}

KeyAction KeyboardCursor::press(PlayKey key) {
    KeyAction action;
    int dx = 0;
    int dy = 0;
    switch (key) {
        case PlayKey::Left:
            dx = -1;
            break;
        case PlayKey::Right:
            dx = 1;
            break;
        case PlayKey::Up:
            // y grows upwards on the board.
            dy = 1;
            break;
        case PlayKey::Down:
            dy = -1;
            break;
        case PlayKey::Pick:
            holding_ = !holding_;
            action.kind = holding_ ? KeyAction::Kind::Picked : KeyAction::Kind::Dropped;
            action.from = cell_;
            return action;
        case PlayKey::Apply:
            holding_ = false;
            action.kind = KeyAction::Kind::Apply;
            action.from = cell_;
            return action;
        case PlayKey::Home:
            holding_ = false;
            action.kind = KeyAction::Kind::Home;
            return action;
        case PlayKey::Booster1:
        case PlayKey::Booster2:
        case PlayKey::Booster3:
        case PlayKey::Booster4:
            holding_ = false;
            action.kind = KeyAction::Kind::Booster;
            // Gives 0 for Booster1 and 2 for Booster3, which relies on the four keys having
            // consecutive values in PlayKey.
            action.booster = static_cast<int>(key) - static_cast<int>(PlayKey::Booster1);
            return action;
    }
    // Only the direction keys get this far; the other cases have returned.
    if (holding_) {
        // The held piece goes to the neighbour: a swap request, then it is put down.
        holding_ = false;
        Coords to{cell_.x + dx, cell_.y + dy};
        // A direction that leads off the board puts the piece down without a swap.
        if (!to.inside()) {
            action.kind = KeyAction::Kind::Dropped;
            action.from = cell_;
            return action;
        }
        action.kind = KeyAction::Kind::Swap;
        action.from = cell_;
        action.to = to;
        return action;
    }
    // Moves to the next enabled cell that way; stays at the edge.
    for (Coords c{cell_.x + dx, cell_.y + dy}; c.inside(); c = Coords{c.x + dx, c.y + dy}) {
        // Disabled cells are jumped over: from (2,5) with (3,5) disabled, Right lands on (4,5).
        if (!enabled_ || enabled_(c)) {
            cell_ = c;
            action.kind = KeyAction::Kind::Moved;
            action.from = cell_;
            return action;
        }
    }
    // No enabled cell lies that way: the cursor is unchanged and the action keeps its default
    // values.
    return action;
}

}  // namespace vantile
