#include "tools/levelsim/Bot.h"

#include <cstdio>
#include <vector>

#include "board/BoardTools.h"

namespace vantile {

namespace {

// Shuffles in a row after which a play counts as stuck.
constexpr int kMaxShuffles = 7;
// Steps of one settle chain after which the chain is taken as runaway.
constexpr int kMaxChainSteps = 100000;
// Largest state of the board's engine.
constexpr uint64_t kEngineModulus = 2147483647ULL;

int sumOf(const std::map<int, int>& goals) {
    int sum = 0;
    for (const auto& [kind, count] : goals) sum += count;
    return sum;
}

}  // namespace

uint64_t Bot::next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int Bot::scoreMove(const Board& live, const Level& lookLevel, const std::map<int, int>& open,
                   const Candidate& move, uint64_t lookSeed) {
    GenBoard copy(&lookLevel);
    copyBoard(live, copy);
    copy.setRandom(lookSeed);
    copy.swap(move.first, move.second);
    CandidateList scratch;
    (void)settle(copy, scratch);
    int score = 0;
    for (const auto& [kind, count] : open) {
        if (kind < 0 || kind >= kGenKinds) continue;
        const int got = copy.collected[static_cast<std::size_t>(kind)];
        score += got < count ? got : count;
    }
    return score;
}

Candidate Bot::choose(const Board& live, const Level& lookLevel, const std::map<int, int>& open,
                      const CandidateList& candidates) {
    const uint64_t lookSeed = 1 + next() % (kEngineModulus - 1);
    int best = -1;
    std::vector<std::size_t> tied;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const int score = scoreMove(live, lookLevel, open, candidates[i], lookSeed);
        if (score > best) {
            best = score;
            tied.clear();
        }
        if (score == best) tied.push_back(i);
    }
    return candidates[tied[next() % tied.size()]];
}

std::map<int, int> openGoals(const Level& level, const GenBoard& board) {
    std::map<int, int> open;
    for (const auto& [kind, count] : level.goals) {
        int got = 0;
        if (kind >= 0 && kind < kGenKinds) got = board.collected[static_cast<std::size_t>(kind)];
        if (count - got > 0) open[kind] = count - got;
    }
    return open;
}

bool settleChain(Board& board, bool startAtMatch) {
    bool skipDown = startAtMatch;
    for (int step = 0; step < kMaxChainSteps; ++step) {
        if (!skipDown && board.down()) continue;
        skipDown = false;
        if (board.match()) continue;
        if (board.walk()) continue;
        (void)board.grow();
        return true;
    }
    return false;
}

RunResult playRun(const Level& level, uint64_t seed) {
    RunResult result;
    GenBoard live(&level);
    live.fill(level);
    Bot bot(seed);

    int movesLeft = level.moves < kMaxPlayMoves ? level.moves : kMaxPlayMoves;
    std::size_t tutorialStep = 0;
    int shuffles = 0;
    CandidateList candidates;
    for (;;) {
        const std::map<int, int> open = openGoals(level, live);
        result.goalsLeft = sumOf(open);
        if (open.empty()) {
            result.won = true;
            return result;
        }
        if (movesLeft <= 0) return result;

        Candidate move;
        if (tutorialStep < level.tutorialMoves.size()) {
            // While the tutorial runs only the shown swap is accepted.
            const Level::TutorialMove& t = level.tutorialMoves[tutorialStep++];
            move = {Coords{t.x1, t.y1}, Coords{t.x2, t.y2}};
        } else {
            live.getCandidates(candidates);
            if (candidates.empty()) {
                if (shuffles >= kMaxShuffles) {
                    result.stuck = true;
                    return result;
                }
                (void)live.shuffle();
                ++shuffles;
                if (!settleChain(live, false)) {
                    result.stuck = true;
                    return result;
                }
                continue;
            }
            shuffles = 0;
            move = bot.choose(live, level, open, candidates);
        }
        --movesLeft;
        ++result.movesUsed;
        (void)live.swap(move.first, move.second);
        if (!settleChain(live, true)) {
            std::fprintf(stderr, "levelsim: a board of seed %d did not come to rest\n",
                         static_cast<int>(level.seed));
            result.stuck = true;
            return result;
        }
    }
}

}  // namespace vantile
