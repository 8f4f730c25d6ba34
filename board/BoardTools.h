#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/GenBoard.h"

namespace vantile {

// Helpers around a headless board: copying a live board, printing it, and the
// settle loop of the move look-ahead.

// Copies every enabled cell of `from` into the empty board `to`: bottom tiles
// (kind, layers; tiles covering one live hidden item share one GenHidden whose
// count is the number of such tiles), blockers (kind, layers, growable,
// destroysObjects, unbreakable) and objects (kind, power-up, unbreakable,
// walkable, afterWalkCreate, collectsBelowRow, shufflable; not falling). The
// engine state is copied too; the walked/grown flags are not.
void copyBoard(const Board& from, GenBoard& to);

// The look-ahead print of a board: per column x, "--" then the nine cells
// bottom first (" %02d/" bottom or " --/", "%02d/" blocker or "--/", then
// "%02d  ", "%02d/%c" or "--  " for the object; eleven spaces for a disabled
// cell; cells a and b wrapped in bright green), a line break, and at the end
// "-- BOARD END --\n".
std::string printBoard(const Board& board, const Coords& a, const Coords& b);

// Whether the board has a move candidate: the answer of getCandidates without
// building the list.
bool hasCandidate(Board& board);

// The order in which a board settles after a move, read by both settle loops:
// the headless one (settle below) and the animated one of the game board
// (settleChain in board_view). The steps run in table order; a step that
// changed the board is followed by what its `then` says, one that did not by
// the next step. After the last step the board has settled.
enum class SettleOperation { Down, Match, Walk, Grow };
struct SettleRule {
    enum class Then {
        Restart,   // back to the first step (falls until still; a cascade)
        NewRound,  // back to the first step in a new round of the loop
        GoOn,      // on to the next step all the same
    };
    SettleOperation step;
    Then then;
};
inline constexpr SettleRule kSettleOrder[] = {
    {SettleOperation::Down, SettleRule::Then::Restart},
    {SettleOperation::Match, SettleRule::Then::Restart},
    {SettleOperation::Walk, SettleRule::Then::NewRound},
    {SettleOperation::Grow, SettleRule::Then::GoOn},
};
inline constexpr std::size_t kSettleSteps = std::size(kSettleOrder);

// The index of a step in kSettleOrder.
constexpr std::size_t settleIndexOf(SettleOperation step) {
    for (std::size_t i = 0; i < kSettleSteps; ++i) {
        if (kSettleOrder[i].step == step) return i;
    }
    return kSettleSteps;
}
static_assert(settleIndexOf(SettleOperation::Down) == 0 &&
                  settleIndexOf(SettleOperation::Match) == 1 &&
                  settleIndexOf(SettleOperation::Walk) < kSettleSteps &&
                  settleIndexOf(SettleOperation::Grow) < kSettleSteps,
              "kSettleOrder starts with the falls, then the matches, and holds every step");

// The step after step `index` of kSettleOrder (kSettleSteps when settled).
constexpr std::size_t nextSettleIndex(std::size_t index, bool acted) {
    return acted && kSettleOrder[index].then != SettleRule::Then::GoOn ? 0 : index + 1;
}

// Runs one step on the board; its result.
bool runSettleOperation(Board& board, SettleOperation step);

// What one settle run did.
struct SettleReport {
    int rounds = 0;         // passes of the loop: the first, after a walk, after a shuffle
    int falls = 0;          // down() calls that returned true
    int matches = 0;        // match() calls that returned true (cascades)
    int walks = 0;          // walk() calls that returned true
    int shuffles = 0;       // shuffles made because no candidate was left
    bool stuck = false;     // gave up after the last allowed shuffle
    bool searched = false;  // candidates were searched (and are in the list)
    bool endless =
        false;  // stopped at the cascade limit (a board that refills into matches for ever)
};

// Most cascades one settle run follows before it gives up as endless. A level
// that spawns a single kind refills straight into new matches for ever; real
// boards stay far below this.
inline constexpr int kSettleMaxMatches = 1000;

// Settles a board the way the move look-ahead does, by kSettleOrder: down
// until still, match (with downs) until still, a walk starts another round,
// growth never does; then, unless
// searchCandidates is false, the candidate list is computed into `candidates`
// and an empty list shuffles the board, at most maxShuffles times (the last
// shuffle ends the run as stuck, leaving the list empty; at least one shuffle
// is made). More than kSettleMaxMatches cascades end the run as endless.
SettleReport settle(Board& board, bool searchCandidates, CandidateList& candidates,
                    int maxShuffles = 7);
// The same, searching candidates unless the board's level has tutorial moves.
SettleReport settle(GenBoard& board, CandidateList& candidates, int maxShuffles = 7);

}  // namespace vantile
