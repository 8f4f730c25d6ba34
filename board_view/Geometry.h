#pragma once

#include "board/Coords.h"
#include "engine/core/Math.h"

namespace vantile {

// Board geometry shared by the game board and every piece view, in design points.
// X_SIZE and Y_SIZE are the cell size; X_OFF and Y_OFF the left edge of column 0 and
// the bottom edge of row 0. The game scene sets X_OFF and Y_OFF before it builds a
// board (the board is centred by its used width and lifted by the configured offset);
// until then they keep their first values 40 and 385.
inline constexpr int X_SIZE = 168;
inline constexpr int Y_SIZE = 168;
inline int X_OFF = 40;
inline int Y_OFF = 385;

// The centre of a cell: each half computed in integers (truncating), the sum as float.
// Row 9 (the spawn row above the board) follows the same rule.
[[nodiscard]] inline engine::Vec2 cellCentre(const Coords& c) {
    return {static_cast<float>(X_OFF + c.x * X_SIZE + X_SIZE / 2),
            static_cast<float>(Y_OFF + c.y * Y_SIZE + Y_SIZE / 2)};
}

// X_OFF for a level whose used area is `width` columns wide: the board centred on the
// nine-column field (a full board starts at 40).
[[nodiscard]] inline int boardOffsetX(int width) {
    return 40 + ((9 - width) * X_SIZE) / 2;
}

// The engine's content scale factor: every board sprite is scaled by it.
[[nodiscard]] float contentScale();

}  // namespace vantile
