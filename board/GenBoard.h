#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "board/Board.h"
#include "board/Level.h"

namespace vantile {

// Number of item kinds the headless board counts (kinds 0..61).
inline constexpr int kGenKinds = 62;

// A headless piece: rule data only. collected() adds one to its board's
// counter for its kind (kinds outside 0..61 count nothing) and destroys it.
class GenObject : public Object {
public:
    int32_t* counter = nullptr;  // the board's counter for this kind, or null
    bool unbreakable = false;
    bool walkable = false;
    int afterWalkCreateKind = 0;
    int collectsBelow = 0;
    bool shufflable = true;

    GenObject(int kind_, PowerUp p, int32_t* counter_)
        : Object(kind_, p), counter(counter_), unbreakable(p == PowerUp::Type) {}

    void collected() override;
    [[nodiscard]] bool isWalkable() const override { return walkable; }
    [[nodiscard]] bool isShufflable() const override { return shufflable; }
    [[nodiscard]] int afterWalkCreate() const override { return afterWalkCreateKind; }
    [[nodiscard]] bool isUnbreakable() const override { return unbreakable; }
    bool setUnbreakable(bool value) override {
        unbreakable = value;
        return true;
    }
    [[nodiscard]] int collectsBelowRow() const override { return collectsBelow; }

    // Headless pieces come and go on every refill: a per-thread free list
    // keeps that off the general allocator.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
};

// A headless blocker.
class GenBlocker : public Blocker {
public:
    int32_t* counter = nullptr;
    bool growable = false;
    bool destroys = false;
    bool unbreakable = false;

    GenBlocker(int kind_, int layers_, int32_t* counter_, bool growable_, bool destroys_,
               bool unbreakable_)
        : Blocker(kind_, layers_),
          counter(counter_),
          growable(growable_),
          destroys(destroys_),
          unbreakable(unbreakable_) {}

    void collected() override;
    [[nodiscard]] bool isGrowable() const override { return growable; }
    [[nodiscard]] bool destroysObjects() const override { return destroys; }
    [[nodiscard]] bool isUnbreakable() const override { return unbreakable; }
};

// A headless bottom tile.
class GenBottom : public Bottom {
public:
    int32_t* counter = nullptr;

    GenBottom(int kind_, int layers_, int32_t* counter_)
        : Bottom(kind_, layers_), counter(counter_) {}

    void collected() override;
};

// A headless hidden item. Its board keeps it until the board is destroyed
// (a group may never be uncovered); collected() counts it once and marks it
// gone instead of freeing it, removed() only marks it gone.
class GenHidden : public Hidden {
public:
    int32_t* counter = nullptr;
    int group = 0;      // the group letter of the level file (0 for copies)
    bool gone = false;  // collected or removed

    GenHidden(int kind_, int32_t* counter_, int group_)
        : Hidden(kind_), counter(counter_), group(group_) {}

    void collected() override;
    void removed() override { gone = true; }
};

// A Board whose items have no pictures and only count what they collect. The
// level (kept alive by the caller) gives the spawn weights and tutorial moves.
class GenBoard : public Board {
public:
    const Level* level = nullptr;                // not owned
    std::array<int32_t, kGenKinds> collected{};  // per-kind collection counters

    // An empty board (81 disabled cells, engine state 1). No view watches a
    // headless board, so its pieces fall straight to rest (Board::down);
    // setFallsStraight(false) gives the step-by-step fall.
    explicit GenBoard(const Level* level_ = nullptr) : level(level_) { setFallsStraight(true); }
    ~GenBoard() override;

    Object* randomObject(const Coords& c, PowerUp p) override;
    // True when the level's weights always pick a kind.
    [[nodiscard]] bool spawnsEveryTime() const override;
    Object* withObject(const Coords& c, int kind, PowerUp p) override;
    Blocker* withBlocker(const Coords& c, int kind, int layers, bool growable,
                         bool destroysObjects) override;
    Bottom* withBottom(const Coords& c, int kind, int layers) override;

    Object* makeObject(const Coords& c, const ObjectDesc& desc) override;
    Blocker* makeBlocker(const Coords& c, const BlockerDesc& desc) override;
    Bottom* makeBottom(const Coords& c, const BottomDesc& desc) override;
    Hidden* makeHidden(int kind, int group, const std::vector<Coords>& cells) override;

    // The counter for a kind, or null outside 0..61.
    int32_t* counterOf(int kind);
    // The hidden items this board made, in creation order.
    [[nodiscard]] const std::vector<std::unique_ptr<GenHidden>>& hiddenItems() const {
        return hidden_;
    }

private:
    std::vector<std::unique_ptr<GenHidden>> hidden_;
};

}  // namespace vantile
