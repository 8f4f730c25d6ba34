/*
 * Runs the board rules in the order down, match, walk, grow until an animation starts or nothing
 * is left to do. It returns true when the board counts as settled, and false when busy() reports
 * an animation or there was nothing to resume.
 */
#include "board_view/SettleChain.h"

#include "engine/core/Log.h"

namespace vantile {

bool settleChain(Board& board, BoardScene::Settle from, const std::function<bool()>& busy) {
    enum Step { Down, Match, Walk, Grow, Done };
    if (from == BoardScene::Settle::None) return false;
    int step = from == BoardScene::Settle::FromMatch ? Match : Down;
    for (int taken = 0; taken < kSettleChainMaxSteps; ++taken) {
        bool acted = false;
        switch (step) {
            case Down:
                acted = board.down();
                break;
            case Match:
                acted = board.match();
                break;
            case Walk:
                acted = board.walk();
                break;
            default:
                acted = board.grow();
                break;
        }
        if (busy()) return false;
        // Relies on the order of Step. A change sends the chain back to Down, but Grow leads to
        // Done even when it acted.
        step = acted && step != Grow ? Down : step + 1;
        if (step == Done) return true;
    }
    engine::log(engine::LogLevel::Warn,
                "BOARD_VIEW: the settle chain changed the board %d times without an animation; "
                "taken as settled",
                kSettleChainMaxSteps);
    return true;
}

}  // namespace vantile
