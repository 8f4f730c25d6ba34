// The packaged levels played twice, on a board that falls one cell per step (as the game
// board does under its views) and on one that falls straight to rest (the headless board):
// after every move the two must have made the same view hooks with the same arguments and the
// same random draws, in the same order, and every board at rest must be the same. Only the
// per-step fall calls of the pieces (beginFall, continueFall, endFall) may differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "board/BoardTools.h"
#include "board/GenBoard.h"
#include "board/Level.h"
#include "board/testing/Fixture.h"
#include "tools/levelfiles/DirectoryLevelFiles.h"

namespace vantile {

namespace {

// What one board did, in order; the pieces get ids in the order the board makes them.
struct Log {
    std::vector<std::string> lines;
    // Pieces, blockers and tiles share this one counter. If the two boards create items in a
    // different order, the ids drift apart and later lines that name those items differ as well.
    int nextId = 0;

    void note(const std::string& s) { lines.push_back(s); }
};

std::string cellText(const Coords& c) {
    return std::to_string(c.x) + "," + std::to_string(c.y);
}

// Lines of the per-step fall calls start with this.
const std::string kFallCall = "fall ";

// A piece that writes a line for each hook. Hooks whose result or effect the board may need
// (collected, removed and the three fall calls) go on to GenObject; the others only log.
class LoggedObject : public GenObject {
public:
    // Points into the board that made the piece and is not owned, so the piece must be gone before
    // that board's log is.
    Log* log;
    int id;
    LoggedObject(int kind_, PowerUp p, int32_t* counter_, Log* log_)
        : GenObject(kind_, p, counter_), log(log_), id(++log_->nextId) {}
    [[nodiscard]] std::string name() const { return "piece " + std::to_string(id); }
    void collected() override {
        log->note(name() + " collected");
        GenObject::collected();
    }
    void removed() override {
        log->note(name() + " removed");
        GenObject::removed();
    }
    void swap(Object* other) override {
        // The cast relies on the board holding no other type of piece, which is true because
        // withObject() and makeObject() both create LoggedObject.
        log->note(name() + " swap " + static_cast<LoggedObject*>(other)->name());
    }
    void noSwap(Object* other) override {
        log->note(name() + " noSwap " + static_cast<LoggedObject*>(other)->name());
    }
    void down(const Coords& c) override { log->note(name() + " down " + cellText(c)); }
    void shuffle(const Coords& c) override { log->note(name() + " shuffle " + cellText(c)); }
    bool beginFall(const Coords& c) override {
        // The prefix comes before the name, so takeLog() can recognise the line by its start. The
        // other lines begin with a different word.
        log->note(kFallCall + name() + " begin " + cellText(c));
        return GenObject::beginFall(c);
    }
    bool continueFall(const Coords& c) override {
        log->note(kFallCall + name() + " continue " + cellText(c));
        return GenObject::continueFall(c);
    }
    bool endFall() override {
        log->note(kFallCall + name() + " end");
        return GenObject::endFall();
    }
    void matchToPowerUp(const Coords& from, const Coords& to) override {
        log->note(name() + " flies " + cellText(from) + " " + cellText(to));
    }
    // std::to_string prints six decimals, so a smaller difference between two shake times would
    // not be seen.
    void shake(float t) override { log->note(name() + " shake " + std::to_string(t)); }
};

class LoggedBlocker : public GenBlocker {
public:
    Log* log;
    int id;
    LoggedBlocker(const Board::BlockerDesc& d, int32_t* counter_, Log* log_)
        : GenBlocker(d.kind, d.layers, counter_, d.growable, d.destroysObjects, d.unbreakable),
          log(log_),
          id(++log_->nextId) {}
    [[nodiscard]] std::string name() const { return "blocker " + std::to_string(id); }
    // The line is written before the base call, so it comes ahead of anything that call logs. The
    // base result is returned unchanged, which keeps the logged blocker behaving like a plain
    // GenBlocker.
    bool crack() override {
        log->note(name() + " crack");
        return GenBlocker::crack();
    }
    void collected() override {
        log->note(name() + " collected");
        GenBlocker::collected();
    }
    void removed() override {
        log->note(name() + " removed");
        GenBlocker::removed();
    }
};

class LoggedBottom : public GenBottom {
public:
    Log* log;
    int id;
    LoggedBottom(int kind_, int layers_, int32_t* counter_, Log* log_)
        : GenBottom(kind_, layers_, counter_), log(log_), id(++log_->nextId) {}
    [[nodiscard]] std::string name() const { return "tile " + std::to_string(id); }
    bool crack() override {
        log->note(name() + " crack");
        return GenBottom::crack();
    }
    void collected() override {
        log->note(name() + " collected");
        GenBottom::collected();
    }
    void removed() override {
        log->note(name() + " removed");
        GenBottom::removed();
    }
};

// A headless board that logs its factories, effect hooks, draws and items, and its whole
// state every time it comes to rest (a down() that returns false).
class LoggedBoard : public GenBoard {
public:
    Log log;

    // The flag is the only thing that differs between the two boards under test.
    LoggedBoard(const Level* level_, bool straight) : GenBoard(level_) {
        setFallsStraight(straight);
    }
    // Items are cleared here, while the log still exists. Left to the base destructor they would
    // outlive it, as members of this class are destroyed first, and a removed() call would then
    // write through a dangling pointer.
    ~LoggedBoard() override { clearItems(); }
    // A copy would hold items that still point to the log of the first board.
    LoggedBoard(const LoggedBoard&) = delete;
    LoggedBoard& operator=(const LoggedBoard&) = delete;

    bool down() override {
        const bool moved = GenBoard::down();
        // Calls that moved something are not recorded, since the two ways of falling need a
        // different number of them. Only the resting state can be compared, and logging it at each
        // rest shows a difference at the cascade step where it arises.
        if (!moved)
            log.note("at rest, engine " + std::to_string(getRandom()) + "\n" + dumpBoard(*this));
        return moved;
    }
    // Logging the value and its place among the other lines catches a draw made in a different
    // order, even when the final boards happen to agree.
    uint32_t rand() override {
        const uint32_t r = GenBoard::rand();
        log.note("draw " + std::to_string(r));
        return r;
    }
    Object* withObject(const Coords& c, int kind, PowerUp p) override {
        log.note("withObject " + cellText(c) + " " + std::to_string(kind) + " " +
                 std::to_string(static_cast<int>(static_cast<char>(p))));
        return new LoggedObject(kind, p, counterOf(kind), &log);
    }
    Blocker* withBlocker(const Coords& c, int kind, int layers, bool growable,
                         bool destroys) override {
        log.note("withBlocker " + cellText(c) + " " + std::to_string(kind));
        // Fields that are not passed in, such as unbreakable, keep the defaults of BlockerDesc.
        BlockerDesc d;
        d.kind = kind;
        d.layers = layers;
        d.growable = growable;
        d.destroysObjects = destroys;
        return new LoggedBlocker(d, counterOf(kind), &log);
    }
    Bottom* withBottom(const Coords& c, int kind, int layers) override {
        log.note("withBottom " + cellText(c) + " " + std::to_string(kind));
        return new LoggedBottom(kind, layers, counterOf(kind), &log);
    }
    // The constructor takes only kind, power-up and counter, so the remaining fields are copied by
    // hand. A new field in ObjectDesc has to be added here too: both boards would lack it alike,
    // and the comparison could not notice.
    Object* makeObject(const Coords&, const ObjectDesc& desc) override {
        auto* o = new LoggedObject(desc.kind, desc.powerUp, counterOf(desc.kind), &log);
        o->unbreakable = desc.unbreakable;
        o->walkable = desc.walkable;
        o->afterWalkCreateKind = desc.afterWalkCreate;
        o->collectsBelow = desc.collectsBelowRow;
        o->shufflable = desc.shufflable;
        return o;
    }
    Blocker* makeBlocker(const Coords&, const BlockerDesc& desc) override {
        return new LoggedBlocker(desc, counterOf(desc.kind), &log);
    }
    Bottom* makeBottom(const Coords&, const BottomDesc& desc) override {
        return new LoggedBottom(desc.kind, desc.layers, counterOf(desc.kind), &log);
    }
    void explodeLineVertical(const Coords& c) override { log.note("vertical " + cellText(c)); }
    void explodeLineHorizontal(const Coords& c) override { log.note("horizontal " + cellText(c)); }
    void explodeLineCross(const Coords& c) override { log.note("cross " + cellText(c)); }
    void explodeBomb(const Coords& c) override { log.note("bomb " + cellText(c)); }
    // Targets are written in the order received, so the same cells in another order count as a
    // difference.
    void explodeMagic(const Coords& c, const std::vector<Coords>& targets) override {
        std::string s = "magic " + cellText(c);
        for (const Coords& t : targets) {
            s += ' ';
            s += cellText(t);
        }
        log.note(s);
    }

    // The log so far without the per-step fall calls; clears it.
    std::vector<std::string> takeLog(int& fallCalls) {
        std::vector<std::string> out;
        for (std::string& line : log.lines) {
            // fallCalls is added to and not reset, so the caller's total runs over all levels.
            if (line.compare(0, kFallCall.size(), kFallCall) == 0) {
                ++fallCalls;
            } else {
                out.push_back(std::move(line));
            }
        }
        log.lines.clear();
        return out;
    }
};

std::vector<Level> packagedLevels() {
    std::vector<Level> out;
    DirectoryLevelFiles files(VANTILE_ASSETS_DIR);
    // Numbering starts at 1 and stops at the first missing file, so a gap would hide the levels
    // after it.
    for (int n = 1; files.exists(Level::pathOf(n)); ++n)
        out.emplace_back(files.wholeText(Level::pathOf(n)), files.md5Hex(Level::pathOf(n)));
    return out;
}

}  // namespace

TEST(StraightFall, PlaysEveryPackagedLevelAsTheStepByStepFall) {
    const std::vector<Level> levels = packagedLevels();
    // Without this check an empty or wrong directory would leave nothing to play in the loop
    // below.
    ASSERT_GE(levels.size(), 200u) << "no packaged levels in " << VANTILE_ASSETS_DIR;
    constexpr int kMovesPerLevel = 25;
    int stepCalls = 0;
    int straightCalls = 0;
    int moves = 0;
    for (std::size_t n = 0; n < levels.size(); ++n) {
        const Level& level = levels[n];
        LoggedBoard steps(&level, false);
        LoggedBoard straight(&level, true);
        steps.fill(level);
        straight.fill(level);
        // Moves are picked with a generator of their own, so picking takes no draws from the
        // boards. Seeding by level number makes the moves of a level repeatable.
        std::mt19937 pick(static_cast<uint32_t>(n + 1));
        CandidateList stepList;
        CandidateList straightList;
        // Round 0 makes no move: it settles and compares the boards as filled. Up to 25 moves
        // follow.
        for (int m = 0; m <= kMovesPerLevel; ++m) {
            if (m > 0) {
                if (stepList.empty()) break;
                // Picking from stepList alone is enough, because the previous round asserted that
                // both lists are equal.
                const Candidate c = stepList[pick() % stepList.size()];
                steps.swap(c.first, c.second);
                straight.swap(c.first, c.second);
                ++moves;
            }
            const SettleReport a = settle(steps, true, stepList);
            const SettleReport b = settle(straight, true, straightList);
            const std::string where =
                "level " + std::to_string(n + 1) + " move " + std::to_string(m);
            // takeLog() also empties both logs, so each round compares only its own lines; the
            // first one includes the lines from fill(). The log is checked before the totals
            // because it shows where the boards parted.
            ASSERT_EQ(steps.takeLog(stepCalls), straight.takeLog(straightCalls)) << where;
            ASSERT_EQ(stepList, straightList) << where;
            ASSERT_EQ(a.matches, b.matches) << where;
            ASSERT_EQ(a.shuffles, b.shuffles) << where;
            ASSERT_EQ(steps.collected, straight.collected) << where;
        }
    }
    // Levels may stop early when no move is left. This lower bound, an average of 15 moves over
    // 200 levels, keeps the test from passing with hardly anything played.
    EXPECT_GT(moves, 3000);
    // The step-by-step boards made many fall calls; the straight ones none (nothing falls
    // when a level starts or after a move).
    EXPECT_GT(stepCalls, 10000);
    // Together with the check above, this proves that the boards really fell in different ways. If
    // the flag had no effect, the comparisons would pass without testing anything.
    EXPECT_EQ(straightCalls, 0);
}

}  // namespace vantile
