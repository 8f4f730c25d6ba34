/*
 * Keeps the score and goal counts of one play and works out points, stars and celebration bombs
 * without drawing anything. On the main path, collect counts a removed item down, prices it and
 * passes the points to bumbScore, which finds the stars crossed by that step. left_ stays the sum
 * of the counts in goals_, so the end of the level is seen without walking the map.
 */
#include "play/PlayRules.h"

#include <vector>

namespace vantile {

int itemPoints(int kind, bool removed) {
    switch (kind) {
        case 7:
        case 8:
        case 11:
        case 12:
        case 52:
            return 5;
        case 10:
        case 41:
            return 50;
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 51:
            return 10;
        case 21:
        case 22:
        case 23:
        case 24:
        case 25:
        case 26:
        case 27:
        case 31:
        case 32:
        case 34:
        case 35:
            // These kinds pay less for a crack than for the removal; the groups above pay the same
            // for both.
            return removed ? 10 : 1;
        default:
            return 1;
    }
}

namespace {

// Bit i set when star i's threshold lies in (from, to].
int starsPassed(int reference, int from, int to) {
    int mask = 0;
    for (std::size_t i = 0; i < kStarShares.size(); ++i) {
        const double threshold = kStarShares[i] * reference;
        // With reference 1000, a step from 400 to 800 passes 500 and 750 and gives mask 3. A
        // threshold reached exactly counts in the step that reaches it and not in the next.
        if (from < threshold && threshold <= to) mask |= 1 << i;
    }
    return mask;
}

int bitCount(int mask) {
    int n = 0;
    // Each round clears the lowest set bit: 6 becomes 4, then 0, so n is 2.
    for (; mask != 0; mask &= mask - 1) ++n;
    return n;
}

}  // namespace

int starsShown(int reference, int score) {
    return bitCount(starsPassed(reference, 0, score));
}

BoosterList celebrationBombs(const Board& board, int movesLeft,
                             const std::function<uint32_t()>& draw) {
    BoosterList bombs;
    if (movesLeft <= 0) return bombs;
    std::vector<Coords> targets;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const Board::Cell& cell = board.at(x, y);
            if (cell.enabled && cell.object != nullptr) targets.push_back({x, y});
        }
    }
    const int n = movesLeft < kMaxCelebrationBombs ? movesLeft : kMaxCelebrationBombs;
    for (int i = 0; i < n && !targets.empty(); ++i) {
        const std::size_t at = draw() % targets.size();
        bombs.emplace_back(targets[at], PowerUp::Bomb);
        // Moving the last cell into the gap keeps the picks distinct without shifting the list.
        targets[at] = targets.back();
        targets.pop_back();
    }
    return bombs;
}

PlayRules::PlayRules(const std::map<int, int>& goals, int reference) : reference_(reference) {
    // A malformed file may give a count below 1; such a goal is already met.
    for (const auto& [kind, count] : goals) {
        const int c = count > 0 ? count : 0;
        goals_[kind] = c;
        left_ += c;
    }
    total_ = left_;
}

PlayRules::Collected PlayRules::collect(int kind, bool removed) {
    Collected out;
    const int before = left_;
    if (removed) {
        auto goal = goals_.find(kind);
        if (goal != goals_.end() && goal->second >= 1) {
            --goal->second;
            --left_;
            out.counted = true;
            out.goalDone = goal->second == 0;
        }
    }
    out.points = itemPoints(kind, removed);
    out.starsRevealed = bumbScore(out.points);
    // Needs a count left before the call, so a level without goals never reports it and later
    // items do not repeat it.
    out.allDone = before != 0 && left_ == 0;
    return out;
}

int PlayRules::bumbScore(int points) {
    const int old = score_;
    score_ += points;
    const int revealed = starsPassed(reference_, old, score_) & ~shown_;
    shown_ |= revealed;
    return revealed;
}

int PlayRules::goalLeft(int kind) const {
    auto goal = goals_.find(kind);
    return goal == goals_.end() ? 0 : goal->second;
}

int PlayRules::stars() const {
    return bitCount(shown_);
}

}  // namespace vantile
