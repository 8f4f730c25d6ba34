#pragma once

#include "board/Coords.h"
#include "board/PowerUp.h"

namespace vantile {

// The item interfaces of the board. Every item is owned by the board cell that
// holds it and leaves through collected() (counts for the goals) or removed()
// (no count); both end with the item destroying itself, at once or after its
// animation, so the caller clears its own pointer first or right after. Two
// implementations exist: the headless items of GenBoard and the animated views
// of the game board.

// Base of every item.
class Collectable {
public:
    virtual ~Collectable() = default;
    // Leaves the board and counts for the goals; default: destroys itself.
    virtual void collected() { delete this; }
    // Leaves the board without counting; default: destroys itself.
    virtual void removed() { delete this; }
};

// A movable piece. Kinds 1..6 are coloured pieces, 10 the magic piece, other
// values special pieces; kind 100 marks a piece removed without counting.
class Object : public Collectable {
public:
    int kind = 0;
    PowerUp powerUp = PowerUp::None;
    bool falling = false;

    Object() = default;
    Object(int kind_, PowerUp powerUp_) : kind(kind_), powerUp(powerUp_) {}

    // View hook: this piece and other trade places (the board trades pointers).
    virtual void swap(Object* other) { (void)other; }
    // View hook: a refused swap.
    virtual void noSwap(Object* other) { (void)other; }
    // View hook: move to the cell.
    virtual void down(const Coords& cell) { (void)cell; }
    // View hook: move to the cell during a shuffle.
    virtual void shuffle(const Coords& cell) { (void)cell; }
    // Starts a fall: sets `falling` and returns true, or returns false when
    // already falling.
    virtual bool beginFall(const Coords& cell) {
        (void)cell;
        if (falling) return false;
        falling = true;
        return true;
    }
    // Next fall step: returns `falling`.
    virtual bool continueFall(const Coords& cell) {
        (void)cell;
        return falling;
    }
    // Lands: clears `falling` and returns true, or returns false when not falling.
    virtual bool endFall() {
        if (!falling) return false;
        falling = false;
        return true;
    }
    // View hook: this matched piece flies from `from` into the new power-up at `to`.
    virtual void matchToPowerUp(const Coords& from, const Coords& to) {
        (void)from;
        (void)to;
    }
    // Coloured pieces and the magic piece match: a rule of the kind alone, so
    // the board's upkeep reads it without a call.
    [[nodiscard]] bool isMatchable() const { return kind < 7 || kind == 10; }
    // Special pieces that are not unbreakable crack like blockers.
    [[nodiscard]] virtual bool isCrackable() const {
        return !isUnbreakable() && kind > 6 && kind != 10;
    }
    // Only coloured pieces can receive a new power-up.
    [[nodiscard]] virtual bool isPowerable() const { return kind < 7; }
    [[nodiscard]] virtual bool isWalkable() const = 0;
    [[nodiscard]] virtual bool isShufflable() const { return true; }
    // What a walking piece leaves behind (a piece kind 1..19 or a tile kind 31..39).
    [[nodiscard]] virtual int afterWalkCreate() const = 0;
    [[nodiscard]] virtual bool isUnbreakable() const = 0;
    // Sets the unbreakable flag; returns true.
    virtual bool setUnbreakable(bool value) = 0;
    // The piece is collected once it stands in a row below this number.
    [[nodiscard]] virtual int collectsBelowRow() const = 0;
    // View hook: wiggle for t seconds (hints).
    virtual void shake(float t) { (void)t; }
};

// A blocker over a cell (the cell may also hold a piece under it).
class Blocker : public Collectable {
public:
    // Layer count of the ordinary multi-layer blockers, used to name crack stages.
    static constexpr int Layers = 3;  // NOLINT(readability-identifier-naming): the game's name

    int kind = 0;
    int layers = 0;

    Blocker() = default;
    Blocker(int kind_, int layers_) : kind(kind_), layers(layers_) {}

    // Loses one layer; returns true when the blocker survives (layers above 0).
    virtual bool crack() { return --layers > 0; }
    [[nodiscard]] virtual bool isMatchable() const { return false; }
    [[nodiscard]] virtual bool isCrackable() const { return true; }
    [[nodiscard]] virtual bool isGrowable() const = 0;
    [[nodiscard]] virtual bool destroysObjects() const = 0;
    [[nodiscard]] virtual bool isUnbreakable() const = 0;
};

class Hidden;

// A floor tile under a cell; may cover part of a hidden item.
class Bottom : public Collectable {
public:
    // Layer count of the ordinary multi-layer bottom tiles, used to name crack stages.
    static constexpr int Layers = 3;  // NOLINT(readability-identifier-naming): the game's name

    int kind = 0;
    int layers = 0;
    Hidden* hidden = nullptr;  // the hidden item this tile covers, or null

    Bottom() = default;
    Bottom(int kind_, int layers_) : kind(kind_), layers(layers_) {}
    // Destroying a tile that covers a hidden item takes one cover off it.
    ~Bottom() override;

    // Loses one layer; returns true when the tile survives (layers above 0).
    virtual bool crack() { return --layers > 0; }
    // Covers the hidden item: stores it and calls its inc().
    virtual void hide(Hidden* item);
};

// An item buried under several bottom tiles, collected when the last goes.
class Hidden : public Collectable {
public:
    int kind = 41;
    int count = 0;  // bottom tiles still covering it

    Hidden() = default;
    explicit Hidden(int kind_) : kind(kind_) {}

    // One cover fewer; the last one collects the item.
    virtual void dec() {
        if (count-- == 1) collected();
    }
    // One cover more.
    virtual void inc() { ++count; }
};

inline Bottom::~Bottom() {
    if (hidden != nullptr) hidden->dec();
}

inline void Bottom::hide(Hidden* item) {
    hidden = item;
    if (item != nullptr) item->inc();
}

}  // namespace vantile
