#include "play/MoveCycle.h"

namespace vantile {

bool playGoesOn(const SettleFacts& facts) {
    return !facts.celebrating && !facts.goalsDone && (facts.movesLeft != 0 || facts.boosterApplied);
}

SettleDecision decideSettle(const SettleFacts& facts) {
    SettleDecision d;
    d.shufflesAfter = facts.shuffles;
    if (facts.celebrating) {
        d.step = SettleStep::Celebrate;
        return d;
    }
    if (facts.goalsDone) {
        d.step = SettleStep::Win;
        return d;
    }
    if (!playGoesOn(facts)) {
        d.step = SettleStep::Lose;
        return d;
    }
    if (!facts.hasCandidates) {
        // The seventh reshuffle in a row shows the popup and still reshuffles; that one is
        // the first of a new run.
        d.step = SettleStep::Reshuffle;
        int run = facts.shuffles;
        if (run >= kShufflesBeforePopup) {
            d.tooManyShuffles = true;
            run = 0;
        }
        d.shufflesAfter = run + 1;
    } else {
        d.step = SettleStep::GoOn;
        d.shufflesAfter = 0;
        d.clearBoosterApplied = true;
    }
    // The pulse starts at the first settle with few moves, reshuffle or not.
    d.startMovesPulse = facts.movesLeft <= kFewMoves && !facts.movesWarned;
    return d;
}

double winWait(double celebrationElapsed) {
    if (celebrationElapsed < kCelebrationShow)
        return kCelebrationShow - celebrationElapsed + kCelebrationPause;
    return kCelebrationPause;
}

}  // namespace vantile
