// A level filled on the headless board and settled, then up to three moves, each settled: the
// board rules over whatever a level file can describe. The work is bounded here, far below the
// game's own settle limit (a level that spawns one kind cascades for ever): the chain of down,
// match, walk and grow stops after kMaxSteps successful steps.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/Board.h"
#include "board/GenBoard.h"
#include "board/Level.h"

namespace {

constexpr int kMaxSteps = 120;
constexpr int kMaxShuffles = 2;

// down, else match, else walk, else grow; each success starts again from down.
void settleChain(vantile::Board& board) {
    for (int step = 0; step < kMaxSteps; ++step) {
        if (!board.down() && !board.match() && !board.walk() && !board.grow()) return;
    }
}

// The candidates of a settled board, shuffling (and settling) while there are none.
void candidatesOf(vantile::Board& board, vantile::CandidateList& out) {
    for (int shuffle = 0; shuffle <= kMaxShuffles; ++shuffle) {
        out.clear();
        if (board.getCandidates(out) && !out.empty()) return;
        board.shuffle();
        settleChain(board);
    }
    out.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    vantile::Level level(text, "0123456789abcdef0123456789abcdef");
    vantile::GenBoard board(&level);
    board.fill(level);
    settleChain(board);
    vantile::CandidateList candidates;
    candidatesOf(board, candidates);
    // The moves come from the input too, so that the fuzzer can steer them.
    for (size_t move = 0; move < 3 && !candidates.empty(); ++move) {
        const size_t pick = size > move ? data[size - 1 - move] % candidates.size() : 0;
        const vantile::Candidate chosen = candidates[pick];
        board.swap(chosen.first, chosen.second);
        settleChain(board);
        candidatesOf(board, candidates);
    }
    return 0;
}
