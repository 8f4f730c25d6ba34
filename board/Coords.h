#pragma once

#include <cstdint>

namespace vantile {

// One board cell: x is the column (0 = left), y the row (0 = bottom). The board
// is 9 by 9; values outside 0..8 appear in computations and are rejected by the
// range checks of the operations that take them.
struct Coords {
    int32_t x = 0;
    int32_t y = 0;

    // True when both values lie within 0..8.
    [[nodiscard]] constexpr bool inside() const { return x >= 0 && x < 9 && y >= 0 && y < 9; }
    constexpr bool operator==(const Coords&) const = default;
};

}  // namespace vantile
