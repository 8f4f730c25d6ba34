/*
 * Lists the cells that hold a piece and draws distinct bomb cells from them, so that the same
 * board and draws give the same bombs.
 */
#include "play/CelebrationRules.h"

#include <algorithm>

namespace vantile {

std::vector<Coords> celebrationTargets(const Board& board) {
    std::vector<Coords> cells;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const Board::Cell& cell = board.at(x, y);
            if (cell.enabled && cell.object != nullptr) cells.push_back(Coords{x, y});
        }
    return cells;
}

BoosterList pickCelebrationBombs(std::vector<Coords> targets, int movesLeft,
                                 const std::function<int32_t()>& draw) {
    BoosterList bombs;
    const int n = std::min(movesLeft, kMaxCelebrationBombs);
    for (int i = 0; i < n && !targets.empty(); ++i) {
        const auto r = static_cast<uint32_t>(draw());
        const std::size_t index = r % targets.size();
        bombs.emplace_back(targets[index], PowerUp::Bomb);
        // With cells A B C D a draw of 5 gives index 1: B is bombed, D takes its slot, and A D C
        // remain.
        targets[index] = targets.back();
        targets.pop_back();
    }
    return bombs;
}

}  // namespace vantile
