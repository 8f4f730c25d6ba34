// An independent model of the board rules, written straight from the rules
// with its own data and no shortcuts (every supply worked out, every phase of
// the scan run, plain shape tests), played in lockstep with the real board on
// random levels: swaps, settling, candidates, shuffles and boosters. After
// every operation the two must agree on the result, every cell, the counters,
// the engine state, and the exact sequence of view hooks and random draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "BoardTestUtil.h"
#include "board/BoardTools.h"
#include "board/testing/Fixture.h"

namespace vantile {

namespace {

// ---------------------------------------------------------------- the board under test

std::vector<std::string>* gLog = nullptr;  // the event log of the board under test
// Runs on across games and is not reset; copyFrom hands its value to the model, so both sides give
// the next new piece the same id.
int gNextId = 0;                           // ids of the pieces the board makes

// Drops the text while gLog is null, which is how the test leaves a board's teardown out of the
// comparison.
void note(const std::string& s) {
    if (gLog != nullptr) gLog->push_back(s);
}
std::string cellText(const Coords& c) {
    return std::to_string(c.x) + "," + std::to_string(c.y);
}

// Each hook writes its line before handing over to GenObject, so the log shows the call even when
// the base class goes on to trigger further hooks. The ids come from creation order, so a piece
// made too early or too late shifts all later ids and shows up as a difference.
class LogObject : public GenObject {
public:
    int id;
    LogObject(int kind_, PowerUp p, int32_t* counter_)
        : GenObject(kind_, p, counter_), id(++gNextId) {}
    void collected() override {
        note("collected " + std::to_string(id));
        GenObject::collected();
    }
    void removed() override {
        note("removed " + std::to_string(id));
        GenObject::removed();
    }
    // The cast relies on the other piece being a LogObject as well, which holds because both
    // creating methods of LogBoard make nothing else. Like shuffle below, this hook only logs and
    // does not call the base class.
    void swap(Object* other) override {
        note("swap " + std::to_string(id) + " " +
             std::to_string(static_cast<LogObject*>(other)->id));
    }
    void shuffle(const Coords& c) override {
        note("shuffle " + std::to_string(id) + " " + cellText(c));
    }
    bool beginFall(const Coords& c) override {
        note("beginFall " + std::to_string(id) + " " + cellText(c));
        return GenObject::beginFall(c);
    }
    bool continueFall(const Coords& c) override {
        note("continueFall " + std::to_string(id) + " " + cellText(c));
        return GenObject::continueFall(c);
    }
    bool endFall() override {
        note("endFall " + std::to_string(id));
        return GenObject::endFall();
    }
    void matchToPowerUp(const Coords& from, const Coords& to) override {
        note("fly " + std::to_string(id) + " " + cellText(from) + " " + cellText(to));
    }
};

// Sends random draws, piece creation and power-up effects through one log in the order they
// happen. The model writes the same words into its own log, so comparing two string lists checks
// both content and sequence.
class LogBoard : public GenBoard {
public:
    // Falls one step per call, as the model does.
    explicit LogBoard(const Level* level) : GenBoard(level) { setFallsStraight(false); }
    uint32_t rand() override {
        note("draw");
        return GenBoard::rand();
    }
    Object* withObject(const Coords&, int kind, PowerUp p) override {
        return new LogObject(kind, p, counterOf(kind));
    }
    // Copies the properties of the level's description onto the piece, because copyFrom later
    // reads them back through the piece's accessors to build the model's twin.
    Object* makeObject(const Coords&, const ObjectDesc& desc) override {
        auto* o = new LogObject(desc.kind, desc.powerUp, counterOf(desc.kind));
        o->unbreakable = desc.unbreakable;
        o->walkable = desc.walkable;
        o->afterWalkCreateKind = desc.afterWalkCreate;
        o->collectsBelow = desc.collectsBelowRow;
        o->shufflable = desc.shufflable;
        return o;
    }
    void explodeLineVertical(const Coords& c) override { note("vertical " + cellText(c)); }
    void explodeLineHorizontal(const Coords& c) override { note("horizontal " + cellText(c)); }
    void explodeLineCross(const Coords& c) override { note("cross " + cellText(c)); }
    void explodeBomb(const Coords& c) override { note("bomb " + cellText(c)); }
    // Targets are logged in the order the board passes them. The model's sweep lists them by x,
    // then y, so a board that found the right cells in another order would fail.
    void explodeMagic(const Coords& c, const std::vector<Coords>& targets) override {
        std::string s = "magic " + cellText(c);
        for (const Coords& t : targets) {
            s += ' ';
            s += cellText(t);
        }
        note(s);
    }
};

// ---------------------------------------------------------------- the model

struct MObject {
    // Pieces are plain values here: moving one between cells copies it, and the id is what says
    // that it is still the same piece.
    int id = 0;
    int kind = 0;
    char powerUp = PowerUp::None;
    bool falling = false;
    bool unbreakable = false;
    bool walkable = false;
    // Kind that a walking piece leaves behind; walk acts on 1 to 19 and 31 to 39 and ignores other
    // values.
    int after = 0;
    // The piece is collected once its row is less than this: 2 collects in rows 0 and 1, and 0 can
    // match no row.
    int below = 0;
    bool shufflable = true;
};
struct MBlocker {
    int kind = 0;
    // Hits left before it goes; explode takes one per hit and removes the blocker when none
    // remain.
    int layers = 0;
    bool growable = false;
    bool destroys = false;
    bool unbreakable = false;
};
struct MBottom {
    int kind = 0;
    int layers = 0;
    int hidden = -1;  // index of the covered hidden item
};
struct MCell {
    bool enabled = false;
    std::optional<MObject> object;
    std::optional<MBlocker> blocker;
    std::optional<MBottom> bottom;
};

// Row 0 is the bottom and row 8 the top, where new pieces enter.
bool in(int x, int y) {
    return x >= 0 && x < 9 && y >= 0 && y < 9;
}

// Holds a complete second game: cells, random engine, counters, flags and log. The public
// operations mirror those of the board, and each must draw random numbers and log in the same
// order as its counterpart, or all later play drifts apart.
class Model {
public:
    MCell cells[9][9];
    uint64_t state = 1;
    // walk and grow each act once and then set their flag; a successful swap clears both. Boosters
    // and shuffles leave them alone, so nothing walks or grows after those.
    bool walked = false;
    bool grown = false;
    std::array<int32_t, kGenKinds> counters{};
    // Three parallel lists indexed by MBottom::hidden: how many bottoms still cover the item,
    // whether it was already counted, and its kind.
    std::vector<int> hiddenCount;
    std::vector<bool> hiddenGone;
    std::vector<int> hiddenKind;
    const Level* level = nullptr;
    std::vector<std::string> log;
    int nextId = 0;

    // The plan of one explosion. A mark of 0 means untouched, 1 means hit with a power-up that may
    // still fire, and 2 means hit with nothing more to fire. powerUps holds the power-up to be
    // born in a cell once its old piece is collected.
    struct Map {
        int marks[9][9] = {};
        char powerUps[9][9] = {};
    };

    MCell& cell(Coords c) { return cells[c.x][c.y]; }

    // The generator of std::minstd_rand: a state of 1 gives 48271 next. The state stays below 2^31
    // and the factor is below 2^16, so the 64-bit product cannot overflow, and the result also
    // fits a signed 32-bit number.
    uint32_t rand() {
        log.push_back("draw");
        state = state * 48271 % 2147483647;
        return static_cast<uint32_t>(state);
    }

    // Kinds outside the table are ignored rather than written past its end.
    void count(int kind) {
        if (kind >= 0 && kind < kGenKinds) ++counters[static_cast<size_t>(kind)];
    }

    // A new piece takes the next id, and a Type piece starts unbreakable. The other properties
    // keep their defaults: it is not falling, does not walk and may be shuffled.
    MObject make(int kind, char p) {
        MObject o;
        o.id = ++nextId;
        o.kind = kind;
        o.powerUp = p;
        o.unbreakable = p == PowerUp::Type;
        return o;
    }

    // Picks a kind by weight with a single draw: the weights are subtracted in turn until the
    // value goes negative. With weights 2 and 1 and a colorsWeight of 3, remainders 0 and 1 give
    // the first kind and 2 the second.
    std::optional<MObject> randomObject() {
        // A level without colours must return before the draw, or the engine state would move on
        // for a piece that is not made.
        if (level->colors.empty()) return std::nullopt;
        uint32_t r = rand();
        int64_t w = level->colorsWeight == 0
                        ? int64_t{r}
                        : int64_t{static_cast<int32_t>(r) % level->colorsWeight};
        for (const auto& [kind, weight] : level->colors) {
            w -= weight;
            if (w < 0) return make(kind, PowerUp::None);
        }
        // Reached when the value is at least the sum of the weights, which can happen when
        // colorsWeight is 0 and the raw draw is used. The cell then stays empty.
        return std::nullopt;
    }

    // Logs and counts before the reset, since both need the piece. The cell must hold one.
    void collectObject(MCell& c) {
        log.push_back("collected " + std::to_string(c.object->id));
        count(c.object->kind);
        c.object.reset();
    }
    // Unlike collectObject this adds nothing to the counters: the piece was displaced by a walker
    // or a growing blocker, not won by the player.
    void removeObject(MCell& c) {
        log.push_back("removed " + std::to_string(c.object->id));
        c.object.reset();
    }
    void collectBottom(MCell& c) {
        count(c.bottom->kind);
        // The index has to be read before the reset destroys the bottom that holds it.
        int h = c.bottom->hidden;
        c.bottom.reset();
        // The comparison sees the value before the decrement. An item under two bottoms gives 2
        // for the first, which is no match, and 1 for the second, which counts the item.
        // hiddenGone keeps it from being counted twice.
        if (h >= 0 && hiddenCount[h]-- == 1 && !hiddenGone[h]) {
            hiddenGone[h] = true;
            count(hiddenKind[h]);
        }
    }

    // Matchable and crackable exclude each other. Kinds up to 6 and kind 10 disappear by matching;
    // the others above 6 disappear when something next to them does, unless they are unbreakable.
    static bool matchable(const MObject& o) { return o.kind < 7 || o.kind == 10; }
    static bool crackable(const MObject& o) { return !o.unbreakable && o.kind > 6 && o.kind != 10; }

    // True when all the cells hold unblocked, matchable pieces of one kind. A cell off the board
    // gives false, so the candidate tests may pass coordinates beyond the edge without checking
    // them first.
    bool same(std::initializer_list<Coords> cs) {
        int kind = 0;
        bool first = true;
        for (Coords c : cs) {
            if (!c.inside()) return false;
            const MCell& m = cell(c);
            if (!m.object || m.blocker || !matchable(*m.object)) return false;
            if (first) kind = m.object->kind;
            first = false;
            if (m.object->kind != kind) return false;
        }
        return true;
    }

    // Marks a matched shape and plans its power-up at the target. Every call names a target that
    // is one of the shape's own cells, so its piece is known to exist once same has passed.
    void sameType(Map& map, char p, Coords target, std::initializer_list<Coords> cs) {
        if (!same(cs)) return;
        // The earlier marks are saved before the shape writes its own; otherwise every shape would
        // find itself already marked and bear nothing.
        std::vector<int> old;
        for (Coords c : cs) old.push_back(map.marks[c.x][c.y]);
        for (Coords c : cs) map.marks[c.x][c.y] = 1;
        if (p == PowerUp::None) return;
        // A cell already used by an earlier shape stops the birth, though the cells stay marked.
        // In a row of five, the five claims all its cells, so the two fours inside it are found
        // but give no second power-up.
        for (int m : old) {
            if (m != 0) return;
        }
        // Among matchable pieces this holds back kind 10, which can be matched away but yields no
        // power-up.
        if (cell(target).object->kind >= 7) return;
        map.marks[target.x][target.y] = 1;
        map.powerUps[target.x][target.y] = p;
        // One line per cell in the order of the shape's list, so the order of the coordinates in
        // match is itself part of what is compared.
        for (Coords c : cs) {
            log.push_back("fly " + std::to_string(cell(c).object->id) + " " + cellText(c) + " " +
                          cellText(target));
        }
    }

    // Tells whether a hit next door affects this cell. Cells off the board give false, so callers
    // can pass all four neighbours. Unbreakable blockers pass here and are skipped later in
    // explode.
    bool cracks(int x, int y) {
        if (!in(x, y)) return false;
        const MCell& m = cells[x][y];
        return m.enabled && (m.blocker || (m.object && crackable(*m.object)));
    }

    // Runs all shapes over the whole board, the ones with the strongest claim first, then cracks
    // neighbours, then collects pieces that got low enough. The order decides which power-up is
    // born where shapes overlap, because sameType refuses a birth on cells that are already
    // marked. Returns whether explode left a hole to fill.
    bool match() {
        Map map;
        using P = PowerUp;
        for (int x = 0; x < 9; ++x)
            for (int j = 0; j <= 4; ++j)
                sameType(map, P::Type, {x, j},
                         {{x, j + 4}, {x, j + 3}, {x, j + 2}, {x, j + 1}, {x, j}});
        for (int i = 0; i <= 4; ++i)
            for (int y = 0; y < 9; ++y)
                sameType(map, P::Type, {i + 2, y},
                         {{i, y}, {i + 1, y}, {i + 2, y}, {i + 3, y}, {i + 4, y}});
        // Corner shapes inside a 3 by 3 box: two arms of three cells that share a corner, which is
        // the target. The limit of 6 keeps the box on the board.
        for (int n = 0; n <= 6; ++n)
            for (int i = 0; i <= 6; ++i) {
                sameType(map, P::Cross, {n, i},
                         {{n, i + 2}, {n, i + 1}, {n, i}, {n + 1, i}, {n + 2, i}});
                sameType(map, P::Cross, {n + 2, i},
                         {{n + 2, i + 2}, {n + 2, i + 1}, {n, i}, {n + 1, i}, {n + 2, i}});
                sameType(map, P::Cross, {n, i + 2},
                         {{n, i + 2}, {n + 1, i + 2}, {n + 2, i + 2}, {n, i + 1}, {n, i}});
                sameType(map, P::Cross, {n + 2, i + 2},
                         {{n, i + 2}, {n + 1, i + 2}, {n + 2, i + 2}, {n + 2, i + 1}, {n + 2, i}});
            }
        // T shapes in the same box, with the target where the stem meets the bar. A plus of five
        // cells is neither a corner nor a T, so it is marked only by the runs of three and bears
        // nothing.
        for (int n = 0; n <= 6; ++n)
            for (int i = 0; i <= 6; ++i) {
                sameType(map, P::Cross, {n + 1, i},
                         {{n + 1, i + 2}, {n + 1, i + 1}, {n, i}, {n + 1, i}, {n + 2, i}});
                sameType(map, P::Cross, {n + 2, i + 1},
                         {{n + 2, i + 2}, {n, i + 1}, {n + 1, i + 1}, {n + 2, i + 1}, {n + 2, i}});
                sameType(map, P::Cross, {n, i + 1},
                         {{n, i + 2}, {n, i + 1}, {n + 1, i + 1}, {n + 2, i + 1}, {n, i}});
                sameType(map, P::Cross, {n + 1, i + 2},
                         {{n, i + 2}, {n + 1, i + 2}, {n + 2, i + 2}, {n + 1, i + 1}, {n + 1, i}});
            }
        // The power-up lies across the run that makes it: a vertical four gives a Horizontal one,
        // and the horizontal four below gives a Veritical one.
        for (int x = 0; x < 9; ++x)
            for (int j = 0; j <= 5; ++j)
                sameType(map, P::Horizontal, {x, j}, {{x, j + 3}, {x, j + 2}, {x, j + 1}, {x, j}});
        for (int i = 0; i <= 5; ++i)
            for (int y = 0; y < 9; ++y)
                sameType(map, P::Veritical, {i + 1, y},
                         {{i, y}, {i + 1, y}, {i + 2, y}, {i + 3, y}});
        // A 2 by 2 block matches even without a run of three; the bomb is born in its lower left
        // cell.
        for (int i = 0; i <= 7; ++i)
            for (int j = 0; j <= 7; ++j)
                sameType(map, P::Bomb, {i, j}, {{i, j + 1}, {i + 1, j + 1}, {i, j}, {i + 1, j}});
        // Runs of three bear nothing, so they call same directly. They must come after the shapes
        // above: marking them earlier would make every four that contains them look used and lose
        // its power-up.
        for (int x = 0; x < 9; ++x)
            for (int j = 0; j <= 6; ++j)
                if (same({{x, j + 2}, {x, j + 1}, {x, j}}))
                    map.marks[x][j + 2] = map.marks[x][j + 1] = map.marks[x][j] = 1;
        for (int i = 0; i <= 6; ++i)
            for (int y = 0; y < 9; ++y)
                if (same({{i, y}, {i + 1, y}, {i + 2, y}}))
                    map.marks[i][y] = map.marks[i + 1][y] = map.marks[i + 2][y] = 1;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                // Only matched cells crack their neighbours. A cell cracked here gets mark 2,
                // which this test skips, so cracking does not spread in a chain.
                if (map.marks[x][y] != 1) continue;
                for (Coords n :
                     {Coords{x - 1, y}, Coords{x + 1, y}, Coords{x, y - 1}, Coords{x, y + 1}})
                    if (cracks(n.x, n.y)) map.marks[n.x][n.y] = 2;
            }
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                const MCell& m = cells[x][y];
                // Mark 2 collects the piece without firing a power-up it may carry. The same row
                // test in explode lets even an unbreakable piece go.
                if (m.enabled && m.object && y < m.object->below) map.marks[x][y] = 2;
            }
        return explode(map);
    }

    // Fires the power-up of one cell if it is due and returns whether it did, which tells explode
    // to scan again.
    bool explodeAt(Map& map, Coords c) {
        int& m = map.marks[c.x][c.y];
        if (m != 1) return false;
        MCell& cl = cell(c);
        if (!cl.object) {
            m = 2;
            return false;
        }
        char p = cl.object->powerUp;
        // A plain piece keeps its mark 1; explode collects marks 1 and 2 alike.
        if (p == PowerUp::None) return false;
        // Set before the effect runs, so each power-up fires once even when two of them hit each
        // other.
        m = 2;
        // A blocker swallows the hit: the power-up beneath it does not fire, and explode only
        // takes a layer off.
        if (cl.blocker) return false;
        // Hits a cell only if it is unmarked and holds something. Cells with mark 2 stay as they
        // are, so a fired or cracked cell is not set off again, while a fresh mark 1 on a power-up
        // starts a chain.
        auto hit = [&](int x, int y) {
            if (!in(x, y) || (x == c.x && y == c.y)) return;
            if (map.marks[x][y] == 0 && (cells[x][y].object || cells[x][y].blocker))
                map.marks[x][y] = 1;
        };
        if (p == PowerUp::Veritical) {
            log.push_back("vertical " + cellText(c));
            for (int y = 0; y < 9; ++y) hit(c.x, y);
        } else if (p == PowerUp::Horizontal) {
            log.push_back("horizontal " + cellText(c));
            for (int x = 0; x < 9; ++x) hit(x, c.y);
        } else if (p == PowerUp::Cross) {
            log.push_back("cross " + cellText(c));
            // Both diagonals, one column at a time. From (2, 3), column 4 gives rows 2 + 3 - 4 = 1
            // and 3 - 2 + 4 = 5. Rows off the board are dropped by hit, and the centre column is
            // skipped because both formulas give the cell itself.
            for (int i = 0; i < 9; ++i) {
                if (i == c.x) continue;
                hit(i, c.x + c.y - i);
                hit(i, c.y - c.x + i);
            }
        } else if (p == PowerUp::Bomb) {
            log.push_back("bomb " + cellText(c));
            for (int x = c.x - 1; x <= c.x + 1; ++x)
                for (int y = c.y - 1; y <= c.y + 1; ++y) hit(x, y);
        }
        // A Type piece gets here without any effect or log line of its own; its effect comes from
        // smash.
        return true;
    }

    // First fires power-ups until a full pass fires none, then applies the marks. The loop ends
    // because each firing turns a 1 into a 2 and hits only turn 0 into 1. Returns whether a
    // collected piece left its cell empty.
    bool explode(Map& map) {
        for (;;) {
            bool fired = false;
            for (int x = 0; x < 9; ++x)
                for (int y = 0; y < 9; ++y)
                    if (explodeAt(map, {x, y})) fired = true;
            if (!fired) break;
        }
        bool hole = false;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                if (map.marks[x][y] != 1 && map.marks[x][y] != 2) continue;
                MCell& c = cells[x][y];
                // A blocker takes the whole hit, so the piece and bottom under it are spared. With
                // two layers the count drops to 1 and it stays; with one it drops to 0 and the
                // blocker is counted and removed.
                if (c.blocker) {
                    if (c.blocker->unbreakable) continue;
                    if (--c.blocker->layers > 0) continue;
                    count(c.blocker->kind);
                    c.blocker.reset();
                    // A crackable piece goes together with the last layer of its blocker, while a
                    // matchable one stays and is free to move.
                    if (c.object && crackable(*c.object)) {
                        collectObject(c);
                        hole = true;
                    }
                    continue;
                }
                // An unbreakable piece also shields the bottom beneath it, unless it has sunk low
                // enough to be collected.
                if (c.object && c.object->unbreakable && !(y < c.object->below)) continue;
                if (c.bottom && !(--c.bottom->layers > 0)) collectBottom(c);
                if (c.object) {
                    // The kind is saved before the piece is destroyed, since a power-up born here
                    // keeps it. The new piece gets a new id and fills the cell, so it does not
                    // count as a hole.
                    int kind = c.object->kind;
                    collectObject(c);
                    char born = map.powerUps[x][y];
                    if (born == PowerUp::None)
                        hole = true;
                    else
                        c.object = make(kind, born);
                }
            }
        return hole;
    }

    // Marks every unblocked piece of the other piece's kind. If that piece carried a power-up, the
    // plain ones receive it too and all go off in explode: a Type piece swapped with a bomb of
    // kind 3 turns each plain 3 into a bomb. Pieces that already have a power-up keep their own.
    void sweep(Map& map, Coords magic, Coords other, char given) {
        int kind = cell(other).object->kind;
        std::string s = "magic " + cellText(magic);
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                MCell& c = cells[x][y];
                if (!c.object || c.blocker || c.object->kind != kind) continue;
                map.marks[x][y] = 1;
                s += ' ';
                s += cellText({x, y});
                if (c.object->powerUp == PowerUp::None && given != PowerUp::None)
                    c.object->powerUp = given;
            }
        log.push_back(s);
    }

    // Handles a swap of two special pieces in place. It returns false with nothing changed when
    // the swap is an ordinary one: it needs a power-up on both sides or a Type piece on one. Both
    // cells must hold pieces, which swap checks first.
    bool smash(Coords a, Coords b) {
        MObject& oa = *cell(a).object;
        MObject& ob = *cell(b).object;
        char pa = oa.powerUp;
        char pb = ob.powerUp;
        if ((pa == PowerUp::None && pb != PowerUp::Type) ||
            (pb == PowerUp::None && pa != PowerUp::Type))
            return false;
        if (!matchable(oa) || !matchable(ob)) return false;
        Map map;
        map.marks[a.x][a.y] = 1;
        map.marks[b.x][b.y] = 1;
        if (pa == PowerUp::Type) {
            // Without this, explode would skip the piece as unbreakable and leave it on the board.
            oa.unbreakable = false;
            if (pb == PowerUp::Type) {
                ob.unbreakable = false;
                // Two Type pieces clear every unblocked piece. Mark 2 makes the power-ups among
                // them vanish without firing.
                for (int x = 0; x < 9; ++x)
                    for (int y = 0; y < 9; ++y)
                        if (cells[x][y].object && !cells[x][y].blocker) map.marks[x][y] = 2;
            } else {
                sweep(map, a, b, pb);
            }
        } else if (pb == PowerUp::Type) {
            ob.unbreakable = false;
            sweep(map, b, a, pa);
        } else if ((pa == PowerUp::Veritical && pb == PowerUp::Veritical) ||
                   (pa == PowerUp::Horizontal && pb == PowerUp::Horizontal)) {
            // Two parallel lines are turned to cross each other. Veritical pieces at (4, 4) and
            // (4, 5) would both clear column 4; now the first clears column 4 and the second row
            // 5.
            if (a.x == b.x) {
                oa.powerUp = PowerUp::Veritical;
                ob.powerUp = PowerUp::Horizontal;
            } else {
                oa.powerUp = PowerUp::Horizontal;
                ob.powerUp = PowerUp::Veritical;
            }
        }
        // The swapped cells keep a pending mark 1 (their power-ups still fire).
        auto swapped = [&](Coords n) { return n == a || n == b; };
        for (Coords c : {a, b}) {
            for (Coords n : {c, Coords{c.x - 1, c.y}, Coords{c.x + 1, c.y}, Coords{c.x, c.y - 1},
                             Coords{c.x, c.y + 1}}) {
                // Neighbours of the two cells are cracked as beside a match; the two cells
                // themselves need no such test.
                if (!(n == c) && !cracks(n.x, n.y)) continue;
                if (swapped(n) && map.marks[n.x][n.y] == 1) continue;
                map.marks[n.x][n.y] = 2;
            }
        }
        // The result is dropped: the smash took place whether or not it left a hole.
        explode(map);
        return true;
    }

    // Refuses only when a cell is off the board or has no piece, and then changes nothing. Neither
    // blockers nor a missing match prevents a swap here; choosing sensible pairs is left to the
    // caller.
    bool swap(Coords a, Coords b) {
        if (!a.inside() || !b.inside() || !cell(a).object || !cell(b).object) return false;
        // After a smash the pieces are not exchanged, because explode has already worked on them
        // where they stood.
        if (!smash(a, b)) {
            log.push_back("swap " + std::to_string(cell(a).object->id) + " " +
                          std::to_string(cell(b).object->id));
            std::swap(cell(a).object, cell(b).object);
        }
        walked = false;
        grown = false;
        return true;
    }

    // A piece that can fall: present and not held by a blocker.
    bool free(int x, int y) { return cells[x][y].object && !cells[x][y].blocker; }

    // Moves everything that can fall by one row and returns whether anything moved or landed. It
    // plans all the moves on movable and supply first, and only then touches the cells.
    bool down() {
        // 1 is a piece ready to move, 0 is no such piece, and 2 is a cell filled during this step.
        // The extra row 9 stands for the supply of new pieces above the board.
        int movable[9][10];
        int supply[9][9];
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) movable[x][y] = free(x, y) ? 1 : 0;
            movable[x][9] = 1;
        }
        // Works out where pieces can come from: 2 is straight from above, 1 is only from a
        // diagonal, 0 is nowhere. Each cell depends on the row above it, so the scan must run from
        // the top down.
        for (int y = 8; y >= 0; --y)
            for (int x = 0; x < 9; ++x) {
                const MCell& c = cells[x][y];
                int s = 0;
                if (!c.enabled || c.blocker)
                    s = 0;
                else if (y == 8)
                    s = 2;
                else if (free(x, y + 1) && !c.object)
                    s = 2;
                else if (supply[x][y + 1] > 0)
                    s = 2;
                else if (x < 8 && (supply[x + 1][y + 1] > 0 || free(x + 1, y + 1)))
                    s = 1;
                else if (x > 0 && (supply[x - 1][y + 1] > 0 || free(x - 1, y + 1)))
                    s = 1;
                supply[x][y] = s;
            }
        // A cell next door that needs nothing from above: filled, blocked or disabled. A piece may
        // slip sideways only past such a cell; otherwise it would be taken from the column it
        // should fall down.
        auto cannotFall = [&](int x, int y) {
            return movable[x][y] > 0 || cells[x][y].blocker || !cells[x][y].enabled;
        };
        std::vector<std::pair<Coords, Coords>> moves;
        // Going from the bottom up lets a whole column drop together. With (0, 0) empty and pieces
        // at (0, 1) and (0, 2), the first move frees (0, 1), which then takes the piece from (0,
        // 2).
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const MCell& c = cells[x][y];
                if (!c.enabled || c.blocker || movable[x][y] != 0) continue;
                Coords src{-1, -1};
                if (movable[x][y + 1] == 1) {
                    src = {x, y + 1};
                } else if (supply[x][y] == 1) {
                    if (x < 8 && movable[x + 1][y + 1] == 1 && cannotFall(x + 1, y))
                        src = {x + 1, y + 1};
                    else if (x > 0 && movable[x - 1][y + 1] == 1 && cannotFall(x - 1, y))
                        src = {x - 1, y + 1};
                }
                if (src.x < 0) continue;
                movable[x][y] = 2;
                movable[src.x][src.y] = 0;
                moves.push_back({src, {x, y}});
            }
        // All pieces are picked up before any cell changes, since a cell can be the target of one
        // move and the source of another. New pieces are drawn here in the order of the moves,
        // which fixes the sequence of draws.
        std::vector<std::optional<MObject>> pieces;
        for (auto& [from, to] : moves)
            pieces.push_back(from.y == 9 ? randomObject() : cell(from).object);
        // Sources are emptied before targets are filled; the other way round would wipe out a
        // piece that had just arrived.
        for (auto& [from, to] : moves)
            if (from.y < 9) cell(from).object.reset();
        for (size_t i = 0; i < moves.size(); ++i) cell(moves[i].second).object = pieces[i];
        bool any = false;
        std::vector<int> moved;
        for (size_t i = 0; i < moves.size(); ++i) {
            // A refill that made nothing does not count as movement. Otherwise a level that spawns
            // no pieces would report falling for ever and never settle.
            if (!pieces[i]) continue;
            any = true;
            MObject& o = *cell(moves[i].second).object;
            moved.push_back(o.id);
            if (!o.falling) {
                log.push_back("beginFall " + std::to_string(o.id) + " " +
                              cellText(moves[i].second));
                o.falling = true;
            } else {
                log.push_back("continueFall " + std::to_string(o.id) + " " +
                              cellText(moves[i].second));
            }
        }
        // Pieces that were falling and did not move this time have landed. That still counts as
        // activity: with nothing else moving, a drop of two rows gives true for beginFall,
        // continueFall and endFall, and only the fourth call gives false.
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                auto& o = cells[x][y].object;
                if (o && o->falling &&
                    std::find(moved.begin(), moved.end(), o->id) == moved.end()) {
                    log.push_back("endFall " + std::to_string(o->id));
                    o->falling = false;
                    any = true;
                }
            }
        return any;
    }

    // Each walkable piece changes places with a random neighbour that cannot walk, once per player
    // swap.
    bool walk() {
        if (walked) return false;
        // Both cells of an exchange are marked, so a walker carried to a later cell of the scan
        // does not walk again.
        bool visited[9][9] = {};
        bool any = false;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                MCell& c = cells[x][y];
                if (visited[x][y] || c.blocker || !c.object || !c.object->walkable) continue;
                std::vector<Coords> targets;
                // The draw is an index into this list, so the order left, right, below, above has
                // to match the board's.
                for (Coords n :
                     {Coords{x - 1, y}, Coords{x + 1, y}, Coords{x, y - 1}, Coords{x, y + 1}}) {
                    if (!n.inside() || visited[n.x][n.y]) continue;
                    const MCell& t = cell(n);
                    if (!t.blocker && t.object && !t.object->walkable) targets.push_back(n);
                }
                // A walker that is shut in must not draw, or the random sequence would shift.
                if (targets.empty()) continue;
                Coords t = targets[rand() % static_cast<uint32_t>(targets.size())];
                int leaves = c.object->after;
                // The walker can leave a bottom of one layer where it stood, if there is none yet,
                // or a new piece. The new piece first replaces the neighbour, so the exchange
                // below puts it into the cell the walker leaves, and the swap line carries its id.
                if (leaves >= 31 && leaves <= 39 && !c.bottom) {
                    c.bottom = MBottom{leaves, 1, -1};
                } else if (leaves >= 1 && leaves <= 19) {
                    cell(t).object->kind = 100;
                    removeObject(cell(t));
                    cell(t).object = make(leaves, PowerUp::None);
                }
                log.push_back("swap " + std::to_string(c.object->id) + " " +
                              std::to_string(cell(t).object->id));
                std::swap(c.object, cell(t).object);
                visited[x][y] = true;
                visited[t.x][t.y] = true;
                any = true;
            }
        // Set even when nobody could move, so the walkers get one chance per swap.
        walked = true;
        return any;
    }

    // Spreads one blocker onto one random neighbouring piece. It returns false even when it grew,
    // so the settling loop ends after it.
    bool grow() {
        if (grown) return false;
        std::vector<Coords> set;  // kept ordered by x, then y
        int kind = 0;
        bool destroys = false;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                const MCell& c = cells[x][y];
                if (!c.blocker || !c.blocker->growable) continue;
                // The values of the last growable blocker in scan order win and are used for the
                // new one, whichever blocker the chosen cell touches.
                kind = c.blocker->kind;
                destroys = c.blocker->destroys;
                for (Coords n :
                     {Coords{x - 1, y}, Coords{x + 1, y}, Coords{x, y - 1}, Coords{x, y + 1}}) {
                    if (!n.inside()) continue;
                    const MCell& t = cell(n);
                    // Each cell is listed once, so touching two growing blockers does not make it
                    // more likely to be drawn.
                    if (!t.blocker && t.object && !t.object->walkable &&
                        std::find(set.begin(), set.end(), n) == set.end())
                        set.push_back(n);
                }
            }
        // Cells were found in the order of their blockers. Sorting gives the draw a fixed meaning:
        // the same number must pick the same cell on both sides.
        std::sort(set.begin(), set.end(), boardtest::CoordsLess{});
        if (!set.empty()) {
            Coords t = set[rand() % static_cast<uint32_t>(set.size())];
            cell(t).blocker = MBlocker{kind, 1, true, destroys, false};
            // Some blockers destroy the piece they cover. It is removed without being counted.
            if (destroys && cell(t).object) {
                cell(t).object->kind = 100;
                cell(t).object->powerUp = PowerUp::None;
                removeObject(cell(t));
            }
        }
        grown = true;
        return false;
    }

    // The test for offering a smash as a move. It is stricter than smash itself, which does not
    // look at blockers.
    bool smashable(Coords a, Coords b) {
        if (!a.inside() || !b.inside()) return false;
        const MCell& ca = cell(a);
        const MCell& cb = cell(b);
        if (!ca.object || !cb.object || ca.blocker || cb.blocker) return false;
        if (!matchable(*ca.object) || !matchable(*cb.object)) return false;
        char pa = ca.object->powerUp;
        char pb = cb.object->powerUp;
        return (pa != PowerUp::None && pb != PowerUp::None) || pa == PowerUp::Type ||
               pb == PowerUp::Type;
    }

    // Tells whether swapping (x, y) with the cell to its right would do something. Each list names
    // cells as they stand before the swap: for (3, 4) and (4, 4), equal pieces at (1, 4), (2, 4)
    // and (4, 4) become a run once the last moves left. The final four lists form 2 by 2 blocks;
    // longer shapes all contain a run of three.
    bool candX(int x, int y) {
        return smashable({x, y}, {x + 1, y}) || same({{x - 2, y}, {x - 1, y}, {x + 1, y}}) ||
               same({{x, y}, {x + 2, y}, {x + 3, y}}) ||
               same({{x, y - 2}, {x, y - 1}, {x + 1, y}}) ||
               same({{x, y - 1}, {x + 1, y}, {x, y + 1}}) ||
               same({{x + 1, y}, {x, y + 1}, {x, y + 2}}) ||
               same({{x + 1, y - 2}, {x + 1, y - 1}, {x, y}}) ||
               same({{x + 1, y - 1}, {x, y}, {x + 1, y + 1}}) ||
               same({{x, y}, {x + 1, y + 1}, {x + 1, y + 2}}) ||
               same({{x - 1, y}, {x + 1, y}, {x - 1, y - 1}, {x, y - 1}}) ||
               same({{x - 1, y + 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}}) ||
               same({{x, y}, {x + 2, y}, {x + 1, y - 1}, {x + 2, y - 1}}) ||
               same({{x + 1, y + 1}, {x + 2, y + 1}, {x, y}, {x + 2, y}});
    }
    // The same tests turned for a swap with the cell above.
    bool candY(int x, int y) {
        return smashable({x, y}, {x, y + 1}) || same({{x, y - 2}, {x, y - 1}, {x, y + 1}}) ||
               same({{x, y}, {x, y + 2}, {x, y + 3}}) ||
               same({{x - 2, y}, {x - 1, y}, {x, y + 1}}) ||
               same({{x - 1, y}, {x, y + 1}, {x + 1, y}}) ||
               same({{x, y + 1}, {x + 1, y}, {x + 2, y}}) ||
               same({{x - 2, y + 1}, {x - 1, y + 1}, {x, y}}) ||
               same({{x - 1, y + 1}, {x, y}, {x + 1, y + 1}}) ||
               same({{x, y}, {x + 1, y + 1}, {x + 2, y + 1}}) ||
               same({{x - 1, y}, {x, y + 1}, {x - 1, y - 1}, {x, y - 1}}) ||
               same({{x, y + 1}, {x + 1, y}, {x, y - 1}, {x + 1, y - 1}}) ||
               same({{x - 1, y + 2}, {x, y + 2}, {x - 1, y + 1}, {x, y}}) ||
               same({{x, y + 2}, {x + 1, y + 2}, {x, y}, {x + 1, y + 1}});
    }

    // Lists pairs by x, then y, the one to the right before the one above. The test compares the
    // lists in order and picks moves from them by index.
    CandidateList candidates() {
        CandidateList out;
        auto open = [&](int x, int y) {
            return cells[x][y].enabled && !cells[x][y].blocker && cells[x][y].object;
        };
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                if (!open(x, y)) continue;
                if (x < 8 && open(x + 1, y) && candX(x, y)) out.push_back({{x, y}, {x + 1, y}});
                if (y < 8 && open(x, y + 1) && candY(x, y)) out.push_back({{x, y}, {x, y + 1}});
            }
        return out;
    }

    // Exchanges the pieces that may be shuffled among their own cells; blocked and fixed ones
    // stay. The piece at s[l] goes to t[l]. Every slot draws from the full range n, giving exactly
    // n draws, and none when there is nothing to shuffle.
    bool shuffle() {
        std::vector<Coords> s;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (cells[x][y].object && !cells[x][y].blocker && cells[x][y].object->shufflable)
                    s.push_back({x, y});
        std::vector<Coords> t = s;
        size_t n = s.size();
        for (size_t l = 0; l < n; ++l) std::swap(t[l], t[rand() % static_cast<uint32_t>(n)]);
        // Copies are taken first because the target cells are also the source cells.
        std::vector<MObject> moving;
        for (size_t l = 0; l < n; ++l) {
            log.push_back("shuffle " + std::to_string(cell(s[l]).object->id) + " " +
                          cellText(t[l]));
            moving.push_back(*cell(s[l]).object);
        }
        for (size_t l = 0; l < n; ++l) cell(t[l]).object = moving[l];
        return true;
    }

    // Acts like a power-up fired at a cell, whatever the cell holds. The centre gets mark 1 if
    // there is anything in it, so a power-up lying there goes off too. Kinds without a branch
    // below hit just this one cell.
    void markBooster(Map& map, Coords c, char p) {
        auto hit = [&](int x, int y) {
            if (!in(x, y) || (x == c.x && y == c.y)) return;
            if (map.marks[x][y] == 0 && (cells[x][y].object || cells[x][y].blocker))
                map.marks[x][y] = 1;
        };
        if (cell(c).object || cell(c).blocker) map.marks[c.x][c.y] = 1;
        if (p == PowerUp::Veritical) {
            log.push_back("vertical " + cellText(c));
            for (int y = 0; y < 9; ++y) hit(c.x, y);
        } else if (p == PowerUp::Horizontal) {
            log.push_back("horizontal " + cellText(c));
            for (int x = 0; x < 9; ++x) hit(x, c.y);
        } else if (p == PowerUp::Bomb) {
            log.push_back("bomb " + cellText(c));
            for (int x = c.x - 1; x <= c.x + 1; ++x)
                for (int y = c.y - 1; y <= c.y + 1; ++y) hit(x, y);
        }
    }

    bool booster(Coords c, char p) {
        Map map;
        // As a single booster, Cross means shuffling the board instead of hitting it.
        if (p == PowerUp::Cross) {
            if (cell(c).object || cell(c).blocker) map.marks[c.x][c.y] = 1;
            shuffle();
            return true;
        }
        markBooster(map, c, p);
        explode(map);
        return true;
    }

    // Puts all hits on one map and explodes once, so a cell reached by two boosters loses one
    // layer, not two. A Cross in the list does not shuffle here; it only hits its own cell.
    bool boosters(const BoosterList& list) {
        Map map;
        for (const auto& [c, p] : list) markBooster(map, c, p);
        explode(map);
        return true;
    }

    // Takes over the board's filled state (the level cells as fill built them).
    void copyFrom(const GenBoard& b) {
        // Must be called on a fresh model, since the hidden lists are appended to, and after the
        // board is filled, so that the engine state and the flags match.
        state = b.getRandom();
        walked = b.walked;
        grown = b.grown;
        counters = b.collected;
        level = b.level;
        for (const auto& h : b.hiddenItems()) {
            hiddenCount.push_back(h->count);
            hiddenGone.push_back(h->gone);
            hiddenKind.push_back(h->kind);
        }
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                const Board::Cell& s = b.at(x, y);
                MCell& d = cells[x][y];
                d.enabled = s.enabled;
                // Safe to cast because every piece of a LogBoard is a LogObject.
                if (const auto* o = static_cast<const LogObject*>(s.object)) {
                    d.object = MObject{o->id,
                                       o->kind,
                                       o->powerUp,
                                       o->falling,
                                       o->isUnbreakable(),
                                       o->isWalkable(),
                                       o->afterWalkCreate(),
                                       o->collectsBelowRow(),
                                       o->isShufflable()};
                }
                if (s.blocker)
                    d.blocker =
                        MBlocker{s.blocker->kind, s.blocker->layers, s.blocker->isGrowable(),
                                 s.blocker->destroysObjects(), s.blocker->isUnbreakable()};
                if (s.bottom) {
                    int h = -1;
                    // The board points to its hidden item, so the pointer is turned into an index
                    // in the same list order used above; -1 means the bottom covers none.
                    for (size_t i = 0; i < b.hiddenItems().size(); ++i)
                        if (b.hiddenItems()[i].get() == s.bottom->hidden) h = static_cast<int>(i);
                    d.bottom = MBottom{s.bottom->kind, s.bottom->layers, h};
                }
            }
        // From here on both sides count ids separately but in step.
        nextId = gNextId;
    }
};

// Every difference between the board and the model, as text (empty when equal).
std::string differences(const GenBoard& b, const Model& m) {
    std::string out;
    auto differ = [&](const std::string& what) { out += what + "\n"; };
    if (b.getRandom() != m.state) differ("engine state");
    if (b.walked != m.walked || b.grown != m.grown) differ("flags");
    if (b.collected != m.counters) differ("counters");
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const Board::Cell& s = b.at(x, y);
            const MCell& d = m.cells[x][y];
            std::string c = " at " + cellText({x, y});
            if (s.enabled != d.enabled) differ("enabled" + c);
            if ((s.object != nullptr) != d.object.has_value()) {
                differ("object presence" + c);
            } else if (s.object) {
                // Ids are compared as well as properties, so two equal pieces that changed places
                // are still found.
                const auto* o = static_cast<const LogObject*>(s.object);
                const MObject& e = *d.object;
                if (o->id != e.id || o->kind != e.kind || o->powerUp != e.powerUp ||
                    o->falling != e.falling || o->isUnbreakable() != e.unbreakable ||
                    o->isWalkable() != e.walkable || o->afterWalkCreate() != e.after ||
                    o->collectsBelowRow() != e.below || o->isShufflable() != e.shufflable)
                    differ("object" + c + " id " + std::to_string(o->id) + "/" +
                           std::to_string(e.id) + " kind " + std::to_string(o->kind) + "/" +
                           std::to_string(e.kind));
            }
            if ((s.blocker != nullptr) != d.blocker.has_value()) {
                differ("blocker presence" + c);
            } else if (s.blocker) {
                const MBlocker& e = *d.blocker;
                if (s.blocker->kind != e.kind || s.blocker->layers != e.layers ||
                    s.blocker->isGrowable() != e.growable ||
                    s.blocker->destroysObjects() != e.destroys ||
                    s.blocker->isUnbreakable() != e.unbreakable)
                    differ("blocker" + c);
            }
            if ((s.bottom != nullptr) != d.bottom.has_value()) {
                differ("bottom presence" + c);
            } else if (s.bottom) {
                // Only the presence of a hidden item is compared. A wrong count behind it shows up
                // in the counters when its last bottom goes.
                if (s.bottom->kind != d.bottom->kind || s.bottom->layers != d.bottom->layers ||
                    (s.bottom->hidden != nullptr) != (d.bottom->hidden >= 0))
                    differ("bottom" + c);
            }
        }
    return out;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v) s += e + "\n";
    return s;
}

// A random level: a few coloured kinds to spawn and a grid with every kind of
// cell the level files know.
std::string randomLevel(std::mt19937& gen, int seed) {
    // Tokens of the level format, from plain pieces to combined cells, mixed so that unusual
    // neighbours meet often.
    static const char* extras[] = {
        "1/b",      "2/h",      "3/v",      "4/x",   "5/b",    "10",     "7",        "8",
        "11",       "12",       "52",       "13",    "14",     "15",     "16",       "17",
        "18",       "19",       "51",       "?",     "21/2",   "22/3",   "23#2",     "24/1",
        "25#3/4",   "55/2",     "26/1",     "27/3",  "26",     "31",     "2/31",     "3/32",
        "4/34",     "1/34#2",   "5/35",     "35#3",  "_",      ".",      "2/31/41a", "3/31/41a",
        "1/34/41b", "4/32/41b", "22#3/2/b", "21/10", "21/4/h", "13/34",  "15/31",    "7/b",
        "?/v",      "51/x",     "8/h",      "10/5",  "11/x",   "22/7/b", "24#3",     "35#5",
        "22#9/3"};
    // Between 3 and 5 kinds. Plain remainders of the engine are used throughout, because the
    // standard fixes the numbers of mt19937, so each game is the same on every platform.
    int kinds = 3 + static_cast<int>(gen() % 3);
    // Some levels spawn nothing: refills then leave their cells empty.
    bool spawns = gen() % 8 != 0;
    std::string text = std::to_string(seed) + " 30 s b\n" + std::to_string(spawns ? kinds : 0);
    for (int k = 1; spawns && k <= kinds; ++k) {
        text += ' ';
        text += std::to_string(k) + " " + std::to_string(1 + gen() % 3);
    }
    text += "\n0\n";
    // Between 3 and 7 cells in ten, on average, take a special token; the others get a plain kind.
    int density = 3 + static_cast<int>(gen() % 5);
    for (int i = 0; i < 81; ++i) {
        if (static_cast<int>(gen() % 10) < density) {
            text += extras[gen() % (sizeof extras / sizeof *extras)];
        } else {
            text += std::to_string(1 + gen() % static_cast<unsigned>(kinds));
        }
        text += i % 9 == 8 ? "\n" : " ";
    }
    text += "0\n";
    return text;
}

}  // namespace

// Plays 300 seeded games of up to 30 moves each and stops at the first difference, since
// everything after it would differ as well.
TEST(Conformance, TheBoardPlaysLikeThePlainRules) {
    std::vector<std::string> boardLog;
    gLog = &boardLog;
    int operations = 0;
    int smashes = 0;
    for (int game = 0; game < 300; ++game) {
        gLog = &boardLog;
        std::mt19937 gen(static_cast<unsigned>(1000 + game));
        // The level's own seed changes with each game, so the games differ in their draws as well
        // as in their cells.
        Level level(randomLevel(gen, 1 + game * 7919), "model");
        LogBoard board(&level);
        board.fill(level);
        Model model;
        model.copyFrom(board);
        // The model took over the filled board without replaying the fill, so the lines logged
        // during it have no counterpart and must go.
        boardLog.clear();
        ASSERT_EQ(differences(board, model), "");

        std::string last = "fill";
        // Compares the result, the full state and both logs after one operation, then clears the
        // logs so that the next comparison covers only its own lines. The message names the
        // previous operation too, as it may have set up the difference.
        auto check = [&](bool got, bool expected, const std::string& what) {
            ++operations;
            std::string d = differences(board, model);
            bool same = got == expected && d.empty() && boardLog == model.log;
            EXPECT_TRUE(same) << "game " << game << ", " << what << " (after " << last
                              << "): result " << got << "/" << expected << "\n"
                              << d << "board log:\n"
                              << joined(boardLog) << "model log:\n"
                              << joined(model.log) << dumpBoard(board);
            last = what;
            boardLog.clear();
            model.log.clear();
            return same;
        };

        for (int move = 0; move < 30; ++move) {
            // Settle: down, then match, then walk, then grow.
            for (int step = 0; step < 300; ++step) {
                bool d = board.down();
                if (!check(d, model.down(), "down")) return;
                // Any change leads back to down, so match sees only a board at rest, and walk and
                // grow run only when nothing matches any more.
                if (d) continue;
                bool m = board.match();
                if (!check(m, model.match(), "match")) return;
                if (m) continue;
                bool w = board.walk();
                if (!check(w, model.walk(), "walk")) return;
                if (w) continue;
                bool g = board.grow();
                if (!check(g, model.grow(), "grow")) return;
                break;
            }
            CandidateList found;
            board.getCandidates(found);
            CandidateList expected = model.candidates();
            ASSERT_EQ(found, expected) << "game " << game << "\n" << dumpBoard(board);
            if (found.empty()) {
                // With no move left, the shuffle takes up this turn, and the next one settles its
                // result before looking for candidates again.
                if (!check(board.shuffle(), model.shuffle(), "shuffle")) return;
                continue;
            }
            unsigned pick = gen() % 100;
            // Out of 100 turns, about 80 swap a candidate, 6 swap any neighbours, 9 use one
            // booster and 5 use a list of them.
            if (pick < 80) {
                auto [a, b] = found[gen() % found.size()];
                // Half of the pairs are reversed, because smash treats its first and second cell
                // differently.
                if (gen() % 2 == 0) std::swap(a, b);
                // Asked before the swap, which changes the pieces it looks at.
                bool smashing = board.isSmashable(a, b);
                smashes += smashing;
                // The two calls may run in either order: each side has its own engine, log and id
                // counter.
                if (!check(board.swap(a, b), model.swap(a, b),
                           "swap " + cellText(a) + " " + cellText(b)))
                    return;
            } else if (pick < 86) {
                // Any two neighbours holding pieces, blockers or not.
                bool across = gen() % 2 == 0;
                // The first cell stops at 7 along the direction of the swap, so its partner at
                // most reaches 8 and stays on the board. If either cell has no piece, both sides
                // must refuse.
                Coords a{static_cast<int>(gen() % (across ? 8 : 9)),
                         static_cast<int>(gen() % (across ? 9 : 8))};
                Coords b = across ? Coords{a.x + 1, a.y} : Coords{a.x, a.y + 1};
                if (!check(board.swap(a, b), model.swap(a, b),
                           "any swap " + cellText(a) + " " + cellText(b)))
                    return;
            } else if (pick < 95) {
                static const char kPowers[] = {PowerUp::Veritical, PowerUp::Horizontal,
                                               PowerUp::Bomb, PowerUp::Cross, PowerUp::None};
                Coords c{static_cast<int>(gen() % 9), static_cast<int>(gen() % 9)};
                char p = kPowers[gen() % 5];
                // A power-up of value zero is printed as 0, so that no null character ends up in
                // the message.
                if (!check(board.booster(c, p), model.booster(c, p),
                           std::string("booster ") + (p ? p : '0') + " " + cellText(c)))
                    return;
            } else {
                static const char kPowers[] = {PowerUp::Veritical, PowerUp::Horizontal,
                                               PowerUp::Bomb, PowerUp::Cross, PowerUp::Type};
                BoosterList list;
                for (unsigned n = 1 + gen() % 4; n > 0; --n)
                    list.push_back({{static_cast<int>(gen() % 9), static_cast<int>(gen() % 9)},
                                    kPowers[gen() % 5]});
                if (!check(board.boosters(list), model.boosters(list), "boosters")) return;
            }
        }
        gLog = nullptr;  // the teardown is not compared
    }
    gLog = nullptr;
    // These minimums keep the test from passing without having played much, for instance if the
    // levels stopped producing moves or smashes.
    EXPECT_GT(operations, 20000);
    EXPECT_GT(smashes, 100);
}

// Cracking a neighbour means "hit, nothing more to fire": a crackable power-up
// piece next to the cracked cell gets mark 2 even when it was waiting to fire,
// so it is only collected. The cracked cell itself keeps a pending mark 1.
TEST(Conformance, CrackAdjacentGivesQualifyingNeighboursMarkTwo) {
    using boardtest::grid;
    BoardFixture f(grid({{{4, 4}, "4/h"}, {{4, 5}, "7/b"}, {{4, 3}, "22/2/v"}, {{5, 4}, "3/b"}}));
    Board::Map map;
    // The marks are set by hand, so crackAdjacent is tested on cells that are all still waiting to
    // fire.
    map.mark({4, 4}) = 1;
    map.mark({4, 5}) = 1;
    map.mark({4, 3}) = 1;
    map.mark({5, 4}) = 1;
    f.board.crackAdjacent(map, {4, 4});
    EXPECT_EQ(map.mark({4, 4}), 1);  // the cell's own power-up still fires
    EXPECT_EQ(map.mark({4, 5}), 2);  // crackable special piece
    EXPECT_EQ(map.mark({4, 3}), 2);  // blocker
    EXPECT_EQ(map.mark({5, 4}), 1);  // a plain piece is not cracked
    f.board.explode(map);
    // The line at (4, 4) and the bomb at (5, 4) fire; the cracked bomb at
    // (4, 5) does not, so (3, 6), (4, 6) and (5, 6) keep their pieces.
    for (Coords c : {Coords{3, 6}, Coords{4, 6}, Coords{5, 6}})
        EXPECT_NE(f.board.at(c).object, nullptr) << cellText(c);
    // Mark 2 still collects the piece: one of kind 7 is counted, and the cell stays empty because
    // the test does not let anything fall.
    EXPECT_EQ(f.board.at(4, 5).object, nullptr);
    EXPECT_EQ(f.board.collected[7], 1);
}

}  // namespace vantile
