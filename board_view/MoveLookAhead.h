#pragma once

#include <ostream>
#include <vector>

#include "board/Board.h"
#include "board/GenBoard.h"
#include "board/Level.h"

namespace engine {
class Node;
}

namespace vantile {

// Settles a headless board after a look-ahead swap and prints each step to `out`:
// "repeat" per round, "down1" per fall, "match" per cascade with "down2" per fall after
// it; walking or growth start another round; then, unless the board's level has tutorial
// moves, the candidates are searched and a board without any is shuffled ("shuffle") and
// settled again, at most seven shuffles (the seventh ends the run without "candidates");
// "candidates" closes a run that found moves or skipped the search.
void lookAheadSettle(GenBoard& board, std::ostream& out);

// The move look-ahead, a developer's view of the move candidates. Each candidate (a, b),
// in list order, is played on a headless copy of `board` (same random state, a fresh copy
// of `level`, whose goals are the counts still remaining): the copied board is printed
// with a and b in green, swapped, settled (lookAheadSettle), and scored by what it
// collected toward the remaining goals, each goal counting at most its remaining count.
// When `layer` is given, each move is marked on it for five seconds with a grey bar
// between the two cells, a grey dot and the score (z 100, 101, 102). Returns the scores in
// candidate order; does nothing for an empty list.
std::vector<int> showCandidates(const Board& board, const Level& level,
                                const CandidateList& candidates, engine::Node* layer,
                                std::ostream& out);

}  // namespace vantile
