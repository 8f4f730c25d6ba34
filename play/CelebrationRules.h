#pragma once
// The celebration's choices that do not depend on pictures: which cells the bombs fall on.
// (The points for the moves left come from play_rules.)

#include <cstdint>
#include <functional>
#include <vector>

#include "board/Board.h"
#include "board/Coords.h"

namespace vantile {

// The most bombs one celebration drops.
inline constexpr int kMaxCelebrationBombs = 5;

// The cells the celebration may bomb: every enabled cell holding a piece, x outer, y inner.
[[nodiscard]] std::vector<Coords> celebrationTargets(const Board& board);

// Picks min(movesLeft, 5) distinct cells from `targets` (consumed): each draw r from `draw`
// (uniform 0..2147483647) takes the cell at r mod (cells left), which is replaced by the last
// cell. Stops early when the list runs empty. Every pick is a bomb.
[[nodiscard]] BoosterList pickCelebrationBombs(std::vector<Coords> targets, int movesLeft,
                                               const std::function<int32_t()>& draw);

}  // namespace vantile
