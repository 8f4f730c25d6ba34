#pragma once

#include <cstdint>

namespace vantile {

// Columns and rows of the board.
inline constexpr int kBoardSide = 9;
// Cells of the board.
inline constexpr int kBoardCells = kBoardSide * kBoardSide;

// One board cell: x is the column (0 = left), y the row (0 = bottom). The board
// is 9 by 9; values outside 0..8 appear in computations and are rejected by the
// range checks of the operations that take them.
struct Coords {
    int32_t x = 0;
    int32_t y = 0;

    // True when both values lie within 0..kBoardSide - 1.
    [[nodiscard]] constexpr bool inside() const {
        return x >= 0 && x < kBoardSide && y >= 0 && y < kBoardSide;
    }
    constexpr bool operator==(const Coords&) const = default;
};

}  // namespace vantile
