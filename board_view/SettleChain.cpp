/*
 * Runs the board's settle steps in order until one starts an animation, the order is exhausted or
 * the step limit is reached.
 */
#include "board_view/SettleChain.h"

#include "board/BoardTools.h"
#include "engine/core/Log.h"

namespace vantile {

bool settleChain(Board& board, BoardScene::Settle from, const std::function<bool()>& busy) {
    if (from == BoardScene::Settle::None) return false;
    // Resuming from a match skips the fall step ahead of it; any other remaining value starts at
    // index 0.
    std::size_t at =
        from == BoardScene::Settle::FromMatch ? settleIndexOf(SettleOperation::Match) : 0;
    for (int taken = 0; taken < kSettleChainMaxSteps; ++taken) {
        const bool acted = runSettleOperation(board, kSettleOrder[at].step);
        if (busy()) return false;
        at = nextSettleIndex(at, acted);
        if (at == kSettleSteps) return true;
    }
    engine::log(engine::LogLevel::Warn,
                "BOARD_VIEW: the settle chain changed the board %d times without an animation; "
                "taken as settled",
                kSettleChainMaxSteps);
    return true;
}

}  // namespace vantile
