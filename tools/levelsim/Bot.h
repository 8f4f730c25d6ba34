#pragma once

#include <cstdint>
#include <map>

#include "board/Board.h"
#include "board/GenBoard.h"
#include "board/Level.h"
#include "tools/levelsim/SimStats.h"

namespace vantile {

// How the simulator's player picks its moves.
enum class BotStyle {
    // Plays every candidate ahead through the whole settle (falls, cascades,
    // walks, growth) and takes the one that collects most towards the goals.
    Greedy,
    // A weaker player: judges a candidate only by what its own match collects
    // towards the goals (no falls, no cascades) and takes one of its three
    // best at random.
    Weak,
};

// The simulator's player. At each move it plays every candidate ahead on a
// headless copy of the live board whose random engine is reseeded from the
// bot's own generator, so it cannot see which pieces will fall in, and picks
// the move whose settled copy collects most towards the goals still open.
// Ties are broken with the same generator; the live board's engine, which
// decides what falls in, is never drawn from by the bot.
class Bot {
public:
    explicit Bot(uint64_t seed) : state_(seed) {}

    // Next value of the bot's own generator (splitmix64).
    uint64_t next();

    // Score of one candidate: the sum over the open goals of the smaller of
    // what the settled copy collected of that kind and the count still open.
    // `lookLevel` supplies the copy's spawn weights; lookSeed (1..2^31-2)
    // becomes the copy's engine state.
    [[nodiscard]] static int scoreMove(const Board& live, const Level& lookLevel,
                                       const std::map<int, int>& open, const Candidate& move,
                                       uint64_t lookSeed);

    // Picks the best of the candidates (not empty) as described above. One
    // look-ahead seed is drawn per call and shared by every candidate, so the
    // moves are compared on the same future.
    [[nodiscard]] Candidate choose(const Board& live, const Level& lookLevel,
                                   const std::map<int, int>& open, const CandidateList& candidates);

    // The weaker player's pick among the candidates (not empty): each is
    // scored by what the swap's own match collects towards the open goals
    // (capped as above), the candidates are ranked by that score (ties in an
    // order drawn from the bot's generator) and one of the first three is
    // taken at random.
    [[nodiscard]] Candidate chooseWeak(const Board& live, const Level& lookLevel,
                                       const std::map<int, int>& open,
                                       const CandidateList& candidates);

    // How many of the best-ranked candidates the weaker player picks among.
    static constexpr std::size_t kWeakChoices = 3;

private:
    uint64_t state_;
};

// The goal counts still open on a headless board: each goal minus what the
// board collected of its kind, never below 0; goals already met are dropped.
[[nodiscard]] std::map<int, int> openGoals(const Level& level, const GenBoard& board);

// Runs the game's settle chain on a board until it rests: down, else match,
// else walk, else grow, each success starting the chain again from down.
// Starting at match is what the game does right after a swap. Returns false
// when the chain did not come to rest within a generous bound (a rule fault).
bool settleChain(Board& board, bool startAtMatch);

class PlayRules;

// The end-of-level celebration on a won board: 10 points per move left, then
// up to five bombs on distinct pieces picked with the bot's generator; the
// board settles and what the bombs collect scores through the board's items.
void celebrate(Board& board, PlayRules& rules, int movesLeft, Bot& bot);

// Most moves one play makes, whatever the level file asks for, so that a
// broken file with a huge move limit cannot keep the tool busy for hours.
inline constexpr int kMaxPlayMoves = 1000;

// Plays one level once, seeded with the given bot seed: tutorial swaps first,
// then the bot's choices; a board without moves is reshuffled and the seventh
// shuffle in a row without a move ends the play as stuck. A play stops after
// kMaxPlayMoves moves. Every item the live board collects or cracks scores by
// the play rules against `reference` (the level's reference score); a won
// play ends with the celebration: 10 points per move left and up to five
// bombs on cells picked with the bot's generator, whose harvest scores too.
// `style` picks the player (the look-ahead bot unless told otherwise).
[[nodiscard]] RunResult playRun(const Level& level, uint64_t seed, int reference = 0,
                                BotStyle style = BotStyle::Greedy);

}  // namespace vantile
