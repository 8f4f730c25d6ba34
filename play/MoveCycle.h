#pragma once
// The decisions of the move cycle, apart from the pictures: what the game scene does each
// time the board has settled (GameScene::done), and how long a won play waits before its
// remaining moves are cashed in. The scene gathers the facts, asks here, and carries the
// answer out; the tests ask here directly.

namespace vantile {

// What the scene knows when the settle chain has found nothing more to do.
struct SettleFacts {
    bool celebrating = false;     // the win celebration is running
    bool goalsDone = false;       // every goal count is below 1 (or the level has none)
    int movesLeft = 0;            // the level's move limit as it stands
    bool boosterApplied = false;  // a booster was used since the board last settled
    bool hasCandidates = false;   // the board (just recomputed) has a valid swap
    int shuffles = 0;             // reshuffles in a row so far
    bool movesWarned = false;     // the few-moves pulse runs already
};

enum class SettleStep {
    Celebrate,  // the celebration goes on (GameScene::partyEnd)
    GoOn,       // input opens again
    Reshuffle,  // the board has no valid swap: shuffle it, which settles again
    Lose,       // no move left and goals remain
    Win,        // every goal is met
};

struct SettleDecision {
    SettleStep step = SettleStep::GoOn;
    bool tooManyShuffles = false;      // show the too-many-shuffles popup before the shuffle
    int shufflesAfter = 0;             // the new count of reshuffles in a row
    bool clearBoosterApplied = false;  // the board settled with a valid swap after a booster
    bool startMovesPulse = false;      // start the few-moves pulse now
};

// Shuffles in a row after which the too-many-shuffles popup appears (with the next one).
inline constexpr int kShufflesBeforePopup = 6;
// The moves left at which the moves counter starts to pulse.
inline constexpr int kFewMoves = 3;
// The least time the celebration shows before the moves are cashed in, and the pause added.
inline constexpr double kCelebrationShow = 3.0;
inline constexpr double kCelebrationPause = 0.1;

// The decision of GameScene::done. `hasCandidates` is only read when the play goes on.
[[nodiscard]] SettleDecision decideSettle(const SettleFacts& facts);

// Whether the play goes on from these facts (goals remain and a move or a booster's settle
// is left): then the scene recomputes the candidates before asking decideSettle.
[[nodiscard]] bool playGoesOn(const SettleFacts& facts);

// Seconds a won play waits before the celebration cashes in the moves, given how long the
// celebration has run: until 3.1 s after its start, and at least 0.1 s.
[[nodiscard]] double winWait(double celebrationElapsed);

}  // namespace vantile
