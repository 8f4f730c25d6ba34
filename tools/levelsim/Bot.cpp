#include "tools/levelsim/Bot.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "board/BoardTools.h"
#include "play/PlayRules.h"

namespace vantile {

namespace {

// Shuffles in a row after which a play counts as stuck.
constexpr int kMaxShuffles = 7;
// Steps of one settle chain after which the chain is taken as runaway.
constexpr int kMaxChainSteps = 100000;
// Largest state of the board's engine.
constexpr uint64_t kEngineModulus = 2147483647ULL;

// The live board of a play: headless items that also report every collection
// and every crack to the play's rules, as the game's item views do.
class ScoredObject : public GenObject {
public:
    ScoredObject(int kind_, PowerUp p, int32_t* counter_, PlayRules* rules_)
        : GenObject(kind_, p, counter_), rules(rules_) {}
    void collected() override {
        (void)rules->collect(kind, true);
        GenObject::collected();
    }
    PlayRules* rules;
};

class ScoredBlocker : public GenBlocker {
public:
    ScoredBlocker(const Board::BlockerDesc& d, int32_t* counter_, PlayRules* rules_)
        : GenBlocker(d.kind, d.layers, counter_, d.growable, d.destroysObjects, d.unbreakable),
          rules(rules_) {}
    bool crack() override {
        const bool survives = GenBlocker::crack();
        if (survives) (void)rules->collect(kind, false);
        return survives;
    }
    void collected() override {
        (void)rules->collect(kind, true);
        GenBlocker::collected();
    }
    PlayRules* rules;
};

class ScoredBottom : public GenBottom {
public:
    ScoredBottom(int kind_, int layers_, int32_t* counter_, PlayRules* rules_)
        : GenBottom(kind_, layers_, counter_), rules(rules_) {}
    bool crack() override {
        const bool survives = GenBottom::crack();
        if (survives) (void)rules->collect(kind, false);
        return survives;
    }
    void collected() override {
        (void)rules->collect(kind, true);
        GenBottom::collected();
    }
    PlayRules* rules;
};

class ScoredHidden : public GenHidden {
public:
    ScoredHidden(int kind_, int32_t* counter_, int group_, PlayRules* rules_)
        : GenHidden(kind_, counter_, group_), rules(rules_) {}
    void collected() override {
        if (!gone) (void)rules->collect(kind, true);
        GenHidden::collected();
    }
    PlayRules* rules;
};

class ScoredBoard : public GenBoard {
public:
    ScoredBoard(const Level* level_, PlayRules* rules) : GenBoard(level_), rules_(rules) {}
    ScoredBoard(const ScoredBoard&) = delete;
    ScoredBoard& operator=(const ScoredBoard&) = delete;
    // The tiles still covering hidden items go while those items are alive.
    ~ScoredBoard() override { clearItems(); }

    Object* withObject(const Coords&, int kind, PowerUp p) override {
        return new ScoredObject(kind, p, counterOf(kind), rules_);
    }
    Blocker* withBlocker(const Coords&, int kind, int layers, bool growable,
                         bool destroysObjects) override {
        BlockerDesc d;
        d.kind = kind;
        d.layers = layers;
        d.growable = growable;
        d.destroysObjects = destroysObjects;
        return new ScoredBlocker(d, counterOf(kind), rules_);
    }
    Bottom* withBottom(const Coords&, int kind, int layers) override {
        return new ScoredBottom(kind, layers, counterOf(kind), rules_);
    }
    Object* makeObject(const Coords&, const ObjectDesc& desc) override {
        auto* o = new ScoredObject(desc.kind, desc.powerUp, counterOf(desc.kind), rules_);
        o->unbreakable = desc.unbreakable;
        o->walkable = desc.walkable;
        o->afterWalkCreateKind = desc.afterWalkCreate;
        o->collectsBelow = desc.collectsBelowRow;
        o->shufflable = desc.shufflable;
        return o;
    }
    Blocker* makeBlocker(const Coords&, const BlockerDesc& desc) override {
        return new ScoredBlocker(desc, counterOf(desc.kind), rules_);
    }
    Bottom* makeBottom(const Coords&, const BottomDesc& desc) override {
        return new ScoredBottom(desc.kind, desc.layers, counterOf(desc.kind), rules_);
    }
    Hidden* makeHidden(int kind, int group, const std::vector<Coords>&) override {
        hidden_.push_back(std::make_unique<ScoredHidden>(kind, counterOf(kind), group, rules_));
        return hidden_.back().get();
    }

private:
    PlayRules* rules_;
    std::vector<std::unique_ptr<ScoredHidden>> hidden_;
};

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

namespace {

// The look-ahead score of a board: what it collected towards each open goal,
// capped at the count still open.
int harvest(const GenBoard& board, const std::map<int, int>& open) {
    int score = 0;
    for (const auto& [kind, count] : open) {
        if (kind < 0 || kind >= kGenKinds) continue;
        const int got = board.collected[static_cast<std::size_t>(kind)];
        score += got < count ? got : count;
    }
    return score;
}

// The look-ahead settle: the loop of settle() in BoardTools (falls, cascades,
// walking, growth, then a shuffle while no candidate exists, at most seven),
// with two shortcuts that leave the score as it is: a candidate is only
// looked for, not listed, and the loop stops once every open goal is met,
// since nothing can raise the capped score further.
void settleAhead(GenBoard& board, bool searchCandidates, const std::map<int, int>& open, int best) {
    int left = kMaxShuffles;
    int matches = 0;
    for (;;) {
        while (board.down()) {
        }
        while (board.match()) {
            if (++matches > kSettleMaxMatches || harvest(board, open) >= best) return;
            while (board.down()) {
            }
        }
        if (board.walk()) continue;
        if (board.grow()) continue;
        if (!searchCandidates || hasCandidate(board)) return;
        board.shuffle();
        if (left < 2) return;
        --left;
    }
}

}  // namespace

namespace {

// The most a look-ahead can score: every open goal met.
int capOf(const std::map<int, int>& open) {
    int best = 0;
    for (const auto& [kind, count] : open) {
        if (kind >= 0 && kind < kGenKinds) best += count;
    }
    return best;
}

// The look-ahead of one move: a headless copy of the live board (made once
// per move) and a work board that every candidate starts from. Laying the
// copy onto the work board reuses the pieces already there instead of
// destroying and making 81 new ones, and leaves the work board exactly as a
// fresh copyBoard would: the same items with the same values, nothing
// falling, the walked and grown flags clear, every counter at 0 and hidden
// items shared by the tiles that cover them.
class LookAhead {
public:
    LookAhead(const Board& live, const Level& lookLevel) : base_(&lookLevel), work_(&lookLevel) {
        copyBoard(live, base_);
        // Walking pieces and growing blockers only come from the level file:
        // pieces and blockers born in play never walk or grow. Without any,
        // walk() and grow() find nothing and draw nothing, so the work board
        // can start with both done.
        for (const auto& column : base_.cells()) {
            for (const Board::Cell& cell : column) {
                if (cell.object != nullptr &&
                    static_cast<const GenObject*>(cell.object)->walkable) {
                    walkers_ = true;
                }
                if (cell.blocker != nullptr &&
                    static_cast<const GenBlocker*>(cell.blocker)->growable) {
                    growers_ = true;
                }
            }
        }
    }

    int score(const std::map<int, int>& open, const Candidate& move, uint64_t lookSeed) {
        reset();
        work_.setRandom(lookSeed);
        work_.swap(move.first, move.second);
        settleAhead(work_, work_.level->tutorialMoves.empty(), open, capOf(open));
        return harvest(work_, open);
    }

    // What the swap's own match collects towards the open goals: the first
    // match only, before anything falls.
    int firstMatch(const std::map<int, int>& open, const Candidate& move, uint64_t lookSeed) {
        reset();
        work_.setRandom(lookSeed);
        work_.swap(move.first, move.second);
        (void)work_.match();
        return harvest(work_, open);
    }

private:
    void reset() {
        work_.collected.fill(0);
        work_.walked = !walkers_;
        work_.grown = !growers_;
        shared_.clear();
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                const Board::Cell& src = base_.at(x, y);
                const Board::Cell& dst = work_.at(x, y);
                const Coords c{x, y};
                if (src.enabled && !dst.enabled) work_.enable(c);
                layBottom(static_cast<const GenBottom*>(src.bottom), dst, c);
                layBlocker(static_cast<const GenBlocker*>(src.blocker), dst, c);
                layObject(static_cast<const GenObject*>(src.object), dst, c);
            }
        }
        // The items kept were rewritten in place, to what the base holds.
        work_.refreshAs(base_);
    }

    void layBottom(const GenBottom* from, const Board::Cell& dst, const Coords& c) {
        if (dst.bottom != nullptr) {
            // Uncovering here must not count: the old hidden item is dropped.
            dst.bottom->hidden = nullptr;
            if (from == nullptr) {
                work_.takeBottom(c)->removed();
                return;
            }
            auto* to = static_cast<GenBottom*>(dst.bottom);
            to->kind = from->kind;
            to->layers = from->layers;
            to->counter = work_.counterOf(from->kind);
        } else if (from != nullptr) {
            Board::BottomDesc desc;
            desc.kind = from->kind;
            desc.layers = from->layers;
            work_.putBottom(c, work_.makeBottom(c, desc));
        } else {
            return;
        }
        if (const Hidden* live = from->hidden) {
            Hidden* copy = nullptr;
            for (const auto& [l, h] : shared_) {
                if (l == live) copy = h;
            }
            if (copy == nullptr) {
                copy = work_.makeHidden(live->kind, static_cast<const GenHidden*>(live)->group, {});
                shared_.emplace_back(live, copy);
            }
            dst.bottom->hide(copy);
        }
    }

    void layBlocker(const GenBlocker* from, const Board::Cell& dst, const Coords& c) {
        if (from == nullptr) {
            if (dst.blocker != nullptr) work_.takeBlocker(c)->removed();
            return;
        }
        if (dst.blocker == nullptr) {
            Board::BlockerDesc desc;
            desc.kind = from->kind;
            desc.layers = from->layers;
            desc.growable = from->growable;
            desc.destroysObjects = from->destroys;
            desc.unbreakable = from->unbreakable;
            work_.putBlocker(c, work_.makeBlocker(c, desc));
            return;
        }
        auto* to = static_cast<GenBlocker*>(dst.blocker);
        to->kind = from->kind;
        to->layers = from->layers;
        to->counter = work_.counterOf(from->kind);
        to->growable = from->growable;
        to->destroys = from->destroys;
        to->unbreakable = from->unbreakable;
    }

    void layObject(const GenObject* from, const Board::Cell& dst, const Coords& c) {
        if (from == nullptr) {
            if (dst.object != nullptr) work_.takeObject(c)->removed();
            return;
        }
        if (dst.object == nullptr) {
            Board::ObjectDesc desc;
            desc.kind = from->kind;
            desc.powerUp = from->powerUp;
            desc.unbreakable = from->unbreakable;
            desc.walkable = from->walkable;
            desc.afterWalkCreate = from->afterWalkCreateKind;
            desc.collectsBelowRow = from->collectsBelow;
            desc.shufflable = from->shufflable;
            work_.putObject(c, work_.makeObject(c, desc));
            return;
        }
        auto* to = static_cast<GenObject*>(dst.object);
        to->kind = from->kind;
        to->powerUp = from->powerUp;
        to->falling = false;
        to->counter = work_.counterOf(from->kind);
        to->unbreakable = from->unbreakable;
        to->walkable = from->walkable;
        to->afterWalkCreateKind = from->afterWalkCreateKind;
        to->collectsBelow = from->collectsBelow;
        to->shufflable = from->shufflable;
    }

    GenBoard base_;
    GenBoard work_;
    bool walkers_ = false;                                   // base_ holds a walking piece
    bool growers_ = false;                                   // base_ holds a growing blocker
    std::vector<std::pair<const Hidden*, Hidden*>> shared_;  // base's hidden items, work's copies
};

}  // namespace

int Bot::scoreMove(const Board& live, const Level& lookLevel, const std::map<int, int>& open,
                   const Candidate& move, uint64_t lookSeed) {
    GenBoard copy(&lookLevel);
    copyBoard(live, copy);
    copy.setRandom(lookSeed);
    copy.swap(move.first, move.second);
    settleAhead(copy, lookLevel.tutorialMoves.empty(), open, capOf(open));
    return harvest(copy, open);
}

Candidate Bot::choose(const Board& live, const Level& lookLevel, const std::map<int, int>& open,
                      const CandidateList& candidates) {
    const uint64_t lookSeed = 1 + next() % (kEngineModulus - 1);
    int best = -1;
    std::vector<std::size_t> tied;
    // One candidate needs no look-ahead; the generator is drawn from as for many.
    if (candidates.size() > 1) {
        LookAhead ahead(live, lookLevel);
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const int score = ahead.score(open, candidates[i], lookSeed);
            if (score > best) {
                best = score;
                tied.clear();
            }
            if (score == best) tied.push_back(i);
        }
    } else {
        tied.push_back(0);
    }
    return candidates[tied[next() % tied.size()]];
}

Candidate Bot::chooseWeak(const Board& live, const Level& lookLevel, const std::map<int, int>& open,
                          const CandidateList& candidates) {
    const uint64_t lookSeed = 1 + next() % (kEngineModulus - 1);
    // Each candidate gets a score and a random tie-break, then the first
    // kWeakChoices of the ranking are the ones the player considers.
    std::vector<std::pair<int, uint64_t>> ranked(candidates.size());
    std::vector<std::size_t> order(candidates.size());
    if (candidates.size() > 1) {
        LookAhead ahead(live, lookLevel);
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            ranked[i] = {ahead.firstMatch(open, candidates[i], lookSeed), next()};
            order[i] = i;
        }
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (ranked[a].first != ranked[b].first) return ranked[a].first > ranked[b].first;
            return ranked[a].second < ranked[b].second;
        });
    } else {
        order[0] = 0;
    }
    const std::size_t choices = std::min(order.size(), kWeakChoices);
    return candidates[order[next() % choices]];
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

void celebrate(Board& board, PlayRules& rules, int movesLeft, Bot& bot) {
    // Every move left is cashed in one by one, as the scene counts them down.
    for (int m = 0; m < movesLeft; ++m) (void)rules.bumbScore(kPointsPerMoveLeft);
    const BoosterList bombs = celebrationBombs(
        board, movesLeft, [&bot] { return static_cast<uint32_t>(bot.next() & 0x7fffffffU); });
    if (bombs.empty()) return;
    (void)board.boosters(bombs);
    (void)settleChain(board, false);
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

RunResult playRun(const Level& level, uint64_t seed, int reference, BotStyle style) {
    RunResult result;
    PlayRules rules(level.goals, reference);
    ScoredBoard live(&level, &rules);
    live.fill(level);
    Bot bot(seed);
    // Ends a play: the score and stars as they stand.
    auto finish = [&]() -> RunResult {
        result.score = rules.score();
        result.stars = rules.stars();
        return result;
    };

    int movesLeft = level.moves < kMaxPlayMoves ? level.moves : kMaxPlayMoves;
    std::size_t tutorialStep = 0;
    int shuffles = 0;
    CandidateList candidates;
    for (;;) {
        const std::map<int, int> open = openGoals(level, live);
        result.goalsLeft = sumOf(open);
        if (open.empty()) {
            result.won = true;
            result.movesLeft = movesLeft > 0 ? movesLeft : 0;
            celebrate(live, rules, result.movesLeft, bot);
            return finish();
        }
        if (movesLeft <= 0) return finish();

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
                    return finish();
                }
                (void)live.shuffle();
                ++shuffles;
                if (!settleChain(live, false)) {
                    result.stuck = true;
                    return finish();
                }
                continue;
            }
            shuffles = 0;
            move = style == BotStyle::Weak ? bot.chooseWeak(live, level, open, candidates)
                                           : bot.choose(live, level, open, candidates);
        }
        --movesLeft;
        ++result.movesUsed;
        (void)live.swap(move.first, move.second);
        if (!settleChain(live, true)) {
            std::fprintf(stderr, "levelsim: a board of seed %d did not come to rest\n",
                         static_cast<int>(level.seed));
            result.stuck = true;
            return finish();
        }
    }
}

}  // namespace vantile
