#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace vantile {

class GameBoard;

// The check that the views agree with the rules, for a board at rest (the scene's count
// at zero). It derives every expected picture from the rules' own data (kinds, power-ups,
// layers, hidden covers) and the picture rules of the game, and compares with what
// `layer` (the board's node, holding nothing but the board) shows:
//   - every enabled cell has one base sprite at its centre, and kind 51 goals their
//     arrows under the enabled bottom-row cells;
//   - each cell's object, blocker and bottom tile views are in the layer at the cell
//     centre, at their depth, at rest (no running action, no turn, the base scale, full
//     opacity, not falling) and show the item the rules hold there: the piece's frame or
//     skeleton, its line mark, the blocker's or tile's crack stage, kind 55's stage
//     animation;
//   - every hidden item still covered shows at the middle of its group, its cover count
//     is the number of tiles over it, and a collected one is gone;
//   - nothing else is in the layer (no effect, flight or old picture left over).
// Returns one line per disagreement; empty when the views agree.
[[nodiscard]] std::vector<std::string> viewDisagreements(const GameBoard& board,
                                                         engine::Node* layer);

// Whether the layer still holds pictures that are not item views and are still running
// their animation: effects, flights and old stages that end by themselves. The scene's
// count does not wait for them, so a board can be at rest while they finish; check the
// views once they are done.
[[nodiscard]] bool effectsPlaying(const GameBoard& board, engine::Node* layer);

// The full layer count the level file gives a blocker or bottom tile kind (1 when the
// kind has one layer or is unknown).
[[nodiscard]] int levelLayers(int kind, bool bottom);

}  // namespace vantile
