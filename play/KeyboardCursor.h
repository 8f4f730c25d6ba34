#pragma once
// Keyboard play, apart from the pictures: a cursor over the board that the arrow keys move,
// a key that picks up the piece under it (an arrow then asks to swap it with that
// neighbour), a key that applies the armed booster at the cursor, keys that tap the four
// booster buttons, and Escape for the home button. The scene turns the actions into the same
// calls a finger makes, so every rule of touch play holds.
//
// The same cursor takes tap-then-tap play: a tap on a piece selects it (the cursor moves
// there and holds it), a tap on a neighbour of the held piece asks to swap the two, a tap on
// the held piece puts it down, and a tap anywhere else selects anew.

#include <functional>
#include <optional>

#include "board/Coords.h"

namespace vantile {

enum class PlayKey {
    Left,
    Right,
    Up,
    Down,
    Pick,      // pick up the piece under the cursor, or put it down again
    Apply,     // apply the armed booster at the cursor
    Home,      // Escape: the home button
    Booster1,  // the booster buttons, in the bar's order (rocket, gun, bomb, dynamite)
    Booster2,
    Booster3,
    Booster4,
};

struct KeyAction {
    enum class Kind {
        None,     // nothing to do (a move against the edge)
        Moved,    // the cursor moved to `from`
        Picked,   // the piece at `from` is held
        Dropped,  // the held piece was put down
        Swap,     // ask to swap `from` and `to` (the piece is put down whatever the answer)
        Apply,    // apply the armed booster at `from`
        Home,
        Booster,  // tap booster button `booster` (0..3)
    };
    Kind kind = Kind::None;
    Coords from;
    Coords to;
    int booster = -1;
};

class KeyboardCursor {
public:
    // `enabled` tells which cells exist; the cursor only stops on those.
    explicit KeyboardCursor(std::function<bool(const Coords&)> enabled, Coords start = {4, 4});

    // One key press.
    KeyAction press(PlayKey key);
    // One tap on a cell of the board (nothing: beside the board, or a cell that does not
    // exist): Picked, Swap (with the held piece's neighbour), or Dropped.
    KeyAction tap(const std::optional<Coords>& cell);

    [[nodiscard]] const Coords& cell() const { return cell_; }
    [[nodiscard]] bool holding() const { return holding_; }
    // Puts a held piece down (the board started moving, a popup opened).
    void drop() { holding_ = false; }

private:
    std::function<bool(const Coords&)> enabled_;
    Coords cell_;
    bool holding_ = false;
};

}  // namespace vantile
