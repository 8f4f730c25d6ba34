#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

#include "board/Coords.h"
#include "board/Items.h"
#include "board/Level.h"
#include "board/PowerUp.h"

namespace vantile {

// A move candidate: the first cell and its right or upper neighbour.
using Candidate = std::pair<Coords, Coords>;
using CandidateList = std::vector<Candidate>;
// One booster application: the chosen cell and the power-up it applies.
using BoosterList = std::vector<std::pair<Coords, PowerUp>>;

// The headless state of one 9 by 9 playing field and every rule that changes
// it: matching and power-up creation, explosions, falling and refill, walking,
// growth, move candidates, shuffle and boosters. It knows no pictures: pieces
// are reached through the item interfaces and made only through the factory
// operations a subclass supplies (GenBoard headless, the game board animated).
// The board owns the items in its cells and removes them when destroyed.
// Operations that change the board return whether something happened; the
// settle loop is driven by these results.
class Board {
public:
    // One cell of the board. A disabled cell never holds anything.
    struct Cell {
        bool enabled = false;
        Blocker* blocker = nullptr;  // owned, may be null
        Bottom* bottom = nullptr;    // owned, may be null
        Object* object = nullptr;    // owned, may be null (sits under a blocker if both)
    };

    // The per-move work sheet: a mark per cell (0 untouched, 1 hit and not yet
    // fired, 2 hit and done) and the power-up to be born in each cell, both
    // indexed x * kBoardSide + y.
    struct Map {
        std::array<int32_t, kBoardCells> marks{};
        std::array<PowerUp, kBoardCells> powerUps{};

        int32_t& mark(const Coords& c) { return marks[c.x * kBoardSide + c.y]; }
        [[nodiscard]] int32_t mark(const Coords& c) const { return marks[c.x * kBoardSide + c.y]; }
        PowerUp& powerUp(const Coords& c) { return powerUps[c.x * kBoardSide + c.y]; }
    };

    // What a level cell asks the concrete board to build. The values are the
    // final ones (a multi-layer item that starts cracked already has fewer
    // layers); `stage` is only for pictures.
    struct ObjectDesc {
        int kind = 0;
        PowerUp powerUp = PowerUp::None;
        bool alien = false;
        bool walkable = false;
        int afterWalkCreate = 0;
        bool unbreakable = false;
        int collectsBelowRow = 0;
        bool shufflable = true;
    };
    struct BlockerDesc {
        int kind = 0;
        int layers = 0;
        int stage = 0;
        bool growable = false;
        bool destroysObjects = false;
        bool unbreakable = false;
    };
    struct BottomDesc {
        int kind = 0;
        int layers = 0;
        int stage = 0;
    };

    using Cells = std::array<std::array<Cell, kBoardSide>, kBoardSide>;  // indexed [x][y]

    uint64_t state = 1;   // random engine state
    bool walked = false;  // walk() acted since the last swap
    bool grown = false;   // grow() acted since the last swap

    Board() = default;
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;
    // Removes every item still held, x outer, y inner: object, blocker, bottom.
    virtual ~Board();

    // Carries out a player's swap of two cells holding objects (smashing two
    // power-ups or a magic piece); false when a cell is outside or empty.
    virtual bool swap(const Coords& a, const Coords& b);
    // Finds every run and shape, births power-ups and explodes; true when an
    // object left the board.
    virtual bool match();
    // One falling step of the whole board, refilling from the virtual row
    // kBoardSide; true while anything moves or lands. A board that falls
    // straight (fallsStraight()) runs all the steps in one call: the same
    // moves, factory calls and draws in the same order and the same board at
    // rest, but the moving pieces get no beginFall, continueFall or endFall
    // (only a piece already falling when the call starts gets its endFall
    // when it lands); the call returns true when anything moved or landed,
    // and the next call, if nothing changed in between, returns false at once
    // (that step was taken already), so `while (down())` ends as with steps.
    virtual bool down();
    // Applies one booster at c; returns true.
    virtual bool booster(const Coords& c, PowerUp p);
    // Applies every booster into one map and explodes once; returns true.
    virtual bool boosters(const BoosterList& list);
    // Rearranges the shufflable pieces at random; returns true.
    virtual bool shuffle();
    // Walking pieces step once per move; true when one walked.
    virtual bool walk();
    // Growing blockers spread once per move; always returns false.
    virtual bool grow();
    // The random engine state.
    [[nodiscard]] virtual uint64_t getRandom() const;
    // Replaces the random engine state.
    virtual void setRandom(uint64_t value);
    // Next value of the minimal-standard engine (1..2147483646).
    virtual uint32_t rand();
    // Seeds the engine: s as unsigned 64-bit modulo 2147483647, 0 becomes 1.
    virtual void seed(int s);

    // Factory: a piece of a kind picked by the level's spawn weights, or null.
    virtual Object* randomObject(const Coords& c, PowerUp p) = 0;
    // Factory: a piece of that kind and power-up.
    virtual Object* withObject(const Coords& c, int kind, PowerUp p) = 0;
    // Whether randomObject never returns null (a straight fall can then drop
    // whole columns at once); false unless a subclass knows better.
    [[nodiscard]] virtual bool spawnsEveryTime() const;
    // Factory: a blocker (not unbreakable).
    virtual Blocker* withBlocker(const Coords& c, int kind, int layers, bool growable,
                                 bool destroysObjects) = 0;
    // Factory: a bottom tile covering nothing.
    virtual Bottom* withBottom(const Coords& c, int kind, int layers) = 0;

    // Effect hooks, called before the rule marks the cells the effect hits.
    virtual void explodeLineVertical(const Coords& c);
    virtual void explodeLineHorizontal(const Coords& c);
    virtual void explodeLineCross(const Coords& c);
    virtual void explodeBomb(const Coords& c);
    virtual void explodeMagic(const Coords& c, const std::vector<Coords>& targets);

    // Level-cell factories used by fill() and by board copies: build the item a
    // level cell (or a copied live item) describes, with every flag set.
    virtual Object* makeObject(const Coords& c, const ObjectDesc& desc) = 0;
    virtual Blocker* makeBlocker(const Coords& c, const BlockerDesc& desc) = 0;
    virtual Bottom* makeBottom(const Coords& c, const BottomDesc& desc) = 0;
    // A hidden item of that kind and group letter over the given cells, count 0.
    virtual Hidden* makeHidden(int kind, int group, const std::vector<Coords>& cells) = 0;
    // Called by fill() for every enabled cell of the level, before its items
    // are made (the game board lays the cell's base picture here); does nothing.
    virtual void enableCell(const Coords& c, const Level::Field& field);

    // Builds the board from a level: seeds the engine with level.seed, enables
    // the level's enabled cells and fills them (bottom with its stage, blocker
    // with its stage and growth flags, object with its flags), then lays the
    // hidden item groups under their bottom tiles. A group none of whose cells
    // has a bottom tile is made but never covered (it can never be collected).
    // Meant for an empty board. The one place that turns level cells into items.
    void fill(const Level& level);
    // The object, blocker and bottom a level cell describes (stage applied).
    [[nodiscard]] static ObjectDesc objectDescOf(const Level::Field& f);
    [[nodiscard]] static BlockerDesc blockerDescOf(const Level::Field& f);
    [[nodiscard]] static BottomDesc bottomDescOf(const Level::Field& f);
    // Layers left of a multi-layer item that starts at stage s: layers - s + 1
    // when layers > 1 and s > 0 (not clamped), else layers.
    [[nodiscard]] static int stagedLayers(int layers, int stage);

    // Move candidates (clears out first); true when any was found.
    bool getCandidates(CandidateList& out);
    // Swapping (x, y) with (x+1, y) is useful.
    bool checkCandidateX(int x, int y);
    // Swapping (x, y) with (x, y+1) is useful.
    bool checkCandidateY(int x, int y);
    // Both cells hold matchable objects without blockers whose power-ups smash.
    bool isSmashable(const Coords& a, const Coords& b);

    // All cells inside, holding matchable objects of one kind and no blocker.
    bool isSameType(const Coords& a, const Coords& b, const Coords& c);
    bool isSameType(const Coords& a, const Coords& b, const Coords& c, const Coords& d);
    bool isSameType(const Coords& a, const Coords& b, const Coords& c, const Coords& d,
                    const Coords& e);
    // The shape step of match(): marks the shape and births p at target.
    void sameType(Map& map, PowerUp p, const Coords& target, const Coords& a, const Coords& b,
                  const Coords& c, const Coords& d);
    void sameType(Map& map, PowerUp p, const Coords& target, const Coords& a, const Coords& b,
                  const Coords& c, const Coords& d, const Coords& e);
    // Combines two swapped power-ups (or a magic piece with a piece) and
    // explodes; false when they do not smash.
    bool smash(const Coords& a, const Coords& b);

    // Mark 2 on c (unless c is waiting to fire, mark 1) and on its enabled
    // orthogonal neighbours that hold a crackable object or a blocker.
    void crackAdjacent(Map& map, const Coords& c);
    // Fires the map in chains, then applies it; true when a hole appeared.
    bool explode(Map& map);
    // Fires the power-up at c if its mark is 1; true when it fired.
    bool explode(Map& map, const Coords& c);

    // Cell access, for reading; the cell must lie within 0..kBoardSide - 1
    // (checked by an assert only).
    [[nodiscard]] const Cell& at(const Coords& c) const { return at(c.x, c.y); }
    [[nodiscard]] const Cell& at(int x, int y) const {
        assert(x >= 0 && x < kBoardSide && y >= 0 && y < kBoardSide &&
               "Board::at: cell outside the board; range-check coordinates (Coords::inside) first");
        return cells_[x][y];
    }
    [[nodiscard]] const Cells& cells() const { return cells_; }

    // Every change to a cell, or to a piece's kind or power-up, goes through
    // these (and the rules above), so that the board's bit boards stay true.
    // The cell must lie on the board. An item given to the board is owned by
    // it; a taken item belongs to the caller, who ends it (collected() or
    // removed()) or gives it back.
    void enable(const Coords& c);
    // The cell must hold no item of that layer.
    void putObject(const Coords& c, Object* o);
    void putBlocker(const Coords& c, Blocker* b);
    void putBottom(const Coords& c, Bottom* t);
    // The item of that layer, now out of the cell, or null.
    Object* takeObject(const Coords& c);
    Blocker* takeBlocker(const Coords& c);
    Bottom* takeBottom(const Coords& c);
    // Changes the kind or power-up of the piece at c (which must hold one).
    void setKind(const Coords& c, int kind);
    void setPowerUp(const Coords& c, PowerUp p);
    // Reads the cell again after its items were changed in place (their kind,
    // power-up, falling flag or collection row set directly).
    void refresh(const Coords& c);
    // The same for every cell at once.
    void refreshAll();
    // The same for a board whose every cell was just made to hold items equal
    // to those of `twin` (kinds, power-ups, flags, nothing falling), as the
    // simulator's look-ahead lays its work board: takes twin's bit boards
    // (a build with asserts checks them against a fresh read).
    void refreshAs(const Board& twin);

    // Whether down() drops pieces straight to rest in one call instead of
    // one cell per call (for boards no view watches; see down()).
    [[nodiscard]] bool fallsStraight() const { return straight_; }
    void setFallsStraight(bool straight) { straight_ = straight; }

protected:
    // Removes every item the board holds (the destructor's work), so that a
    // subclass can tear down while its own members are still alive.
    void clearItems();

private:
    Cells cells_{};
    bool straight_ = false;

    // The bit boards the board keeps as its cells change (see Board.cpp): one
    // bit per cell at x * kBitStride + y. Kinds 0 to 63 have a board each; the
    // rare others share a short list.
    __extension__ using BitBoard = unsigned __int128;
    static constexpr int kBitStride = kBoardSide + 4;
    static constexpr int kTableKinds = 64;
    struct KindBoard {
        int kind;
        BitBoard cells;
    };
    struct Kept {
        BitBoard enabled = 0;
        BitBoard blocked = 0;    // a blocker
        BitBoard occupied = 0;   // an object
        BitBoard falling = 0;    // an object that is falling
        BitBoard matchable = 0;  // a matchable object (with or without a blocker)
        BitBoard powered = 0;    // a matchable object with a power-up
        BitBoard magic = 0;      // a matchable magic piece
        BitBoard below = 0;      // enabled, an object below its collection row
        std::array<BitBoard, kTableKinds> byKind{};  // matchable objects by kind
        uint64_t used = 0;                           // kinds of byKind with a cell
        std::vector<KindBoard> other;                // other kinds, in order met
        // The kind recorded in byKind or other per cell (matchable cells only).
        std::array<int, kBoardCells> kindAt{};
    };
    Kept kept_;
    // A straight down() left the board at rest; the next down() only says so
    // (see down()). Any change to a cell clears it.
    bool restPending_ = false;
    // Brings the kept boards up to date with cell (x, y).
    void keep(int x, int y);
    // Adds cell (x, y) to kept boards that hold nothing of it.
    void keepNew(int x, int y);
    // keep() for every cell of a bit board, in one pass over the kept boards.
    void keepCells(BitBoard cells);
    void keep(const Coords& c) { keep(c.x, c.y); }
    // Every candidate as two bit boards (bit (x, y) of xs: (x, y) with
    // (x + 1, y); of ys: with (x, y + 1)).
    void candidateBits(BitBoard& xs, BitBoard& ys) const;
    friend bool hasCandidate(Board& board);

    // match() and getCandidates read the kept bit boards (see
    // Board.cpp). checkCandidateX/Y, which test one pair, take the answers into
    // a padded grid instead: a key per cell that is non-zero exactly when the
    // cell holds a matchable object and no blocker (equal keys = same kind),
    // and the object's power-up. Three cells of padding on every side make the
    // pattern offsets safe without range checks.
    static constexpr int kPad = 3;
    static constexpr int kPadded = kBoardSide + 2 * kPad;
    static constexpr int key(int x, int y) { return (x + kPad) * kPadded + (y + kPad); }
    void refreshKeys();
    bool smashKeys(int a, int b) const;
    // The patterns of checkCandidateX (alongY false) or checkCandidateY at (x, y) on the keys.
    bool keyedCandidate(int x, int y, bool alongY) const;
    // The shape step of match() for a shape found at anchor, its target and n
    // cells given relative to the anchor: as sameType after its test.
    void applyShape(Map& map, PowerUp p, const Coords& anchor, const Coords& target,
                    const Coords* shape, int n);

    // down() in its three steps (see Board.cpp): decide every move of the
    // step, carry the moves out, land the pieces that stopped.
    // In a straight fall the pieces' falls are followed in `falling` (bit
    // boards of the pieces falling) instead of by their fall calls.
    struct FallPlan;
    void planFall(FallPlan& plan, BitBoard falling);
    bool applyFall(const FallPlan& plan, BitBoard* falling);
    bool landFall(const FallPlan& plan, BitBoard* falling);
    // A straight fall in which every hole is fed from straight above, column
    // by column; false (having changed nothing) when some hole is not.
    bool dropColumns(bool& moved);

    bool qualifies(const Coords& c) const;
    void markCrack(Map& map, int x, int y) const;
    void magicSweep(Map& map, const Coords& magic, const Coords& other, PowerUp given);
    std::array<uint64_t, kPadded * kPadded> keys_{};  // scratch of checkCandidateX/Y
    std::array<char, kPadded * kPadded> powers_{};    // scratch of checkCandidateX/Y
};

}  // namespace vantile
