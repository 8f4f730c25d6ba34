#include "board/GenBoard.h"

#include <cstdlib>
#include <new>

namespace vantile {

namespace {

// A per-thread free list of GenObject-sized blocks. Blocks are kept for reuse
// and released when the thread ends.
struct FreeList {
    // The link is written into the freed block itself, so the list needs no memory of its own.
    struct Node {
        Node* next;
    };
    Node* head = nullptr;
    ~FreeList() {
        while (head != nullptr) {
            Node* n = head;
            head = n->next;
            ::operator delete(n);
        }
    }
};

thread_local FreeList gFreeObjects;

}  // namespace

void* GenObject::operator new(std::size_t size) {
    if (size == sizeof(GenObject) && gFreeObjects.head != nullptr) {
        FreeList::Node* n = gFreeObjects.head;
        gFreeObjects.head = n->next;
        return n;
    }
    static_assert(sizeof(GenObject) >= sizeof(FreeList::Node));
    return ::operator new(size);
}

void GenObject::operator delete(void* p, std::size_t size) {
    if (p == nullptr) return;
    // A derived class of another size bypasses the list, whose blocks must fit a GenObject
    // exactly.
    if (size != sizeof(GenObject)) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeList::Node*>(p);
    n->next = gFreeObjects.head;
    gFreeObjects.head = n;
}

void GenObject::collected() {
    if (counter != nullptr) ++*counter;
    delete this;
}

void GenBlocker::collected() {
    if (counter != nullptr) ++*counter;
    delete this;
}

void GenBottom::collected() {
    if (counter != nullptr) ++*counter;
    delete this;
}

void GenHidden::collected() {
    // Also stops a call after removed(): the last tile's dec() then counts nothing.
    if (gone) return;
    gone = true;
    if (counter != nullptr) ++*counter;
}

// Clearing cannot be left to the base class: hidden_ and `collected` are destroyed before ~Board()
// runs.
GenBoard::~GenBoard() {
    // Bottom tiles uncover their hidden items while being destroyed, so they
    // go while this board's counters and hidden items are still alive.
    clearItems();
}

int32_t* GenBoard::counterOf(int kind) {
    if (kind < 0 || kind >= kGenKinds) return nullptr;
    return &collected[static_cast<size_t>(kind)];
}

Object* GenBoard::randomObject(const Coords& c, PowerUp p) {
    if (level == nullptr || level->colors.empty()) return nullptr;
    uint32_t r = rand();
    int32_t total = level->colorsWeight;
    // r is at most 2^31 - 2, so it fits; the remainder keeps the dividend's sign.
    int64_t w = total == 0 ? int64_t{r} : int64_t{static_cast<int32_t>(r) % total};
    // Subtracts weights until the draw drops below zero. With weights 30, 50, 20, a total of 100
    // and r = 1267, w goes 67, 37, -13, so the second kind is made.
    for (const auto& [kind, weight] : level->colors) {
        w -= weight;
        if (w < 0) return withObject(c, kind, p);
    }
    return nullptr;
}

bool GenBoard::spawnsEveryTime() const {
    // The draw's remainder w lies in 0..total - 1; the walk ends below 0 at
    // the latest after every weight, when the weights add up to total or more.
    if (level == nullptr || level->colors.empty() || level->colorsWeight <= 0) return false;
    int64_t sum = 0;
    for (const auto& [kind, weight] : level->colors) sum += weight;
    return sum >= level->colorsWeight;
}

Object* GenBoard::withObject(const Coords&, int kind, PowerUp p) {
    return new GenObject(kind, p, counterOf(kind));
}

Blocker* GenBoard::withBlocker(const Coords&, int kind, int layers, bool growable,
                               bool destroysObjects) {
    return new GenBlocker(kind, layers, counterOf(kind), growable, destroysObjects, false);
}

Bottom* GenBoard::withBottom(const Coords&, int kind, int layers) {
    return new GenBottom(kind, layers, counterOf(kind));
}

Object* GenBoard::makeObject(const Coords&, const ObjectDesc& desc) {
    auto* o = new GenObject(desc.kind, desc.powerUp, counterOf(desc.kind));
    o->unbreakable = desc.unbreakable;
    o->walkable = desc.walkable;
    o->afterWalkCreateKind = desc.afterWalkCreate;
    o->collectsBelow = desc.collectsBelowRow;
    o->shufflable = desc.shufflable;
    return o;
}

Blocker* GenBoard::makeBlocker(const Coords&, const BlockerDesc& desc) {
    return new GenBlocker(desc.kind, desc.layers, counterOf(desc.kind), desc.growable,
                          desc.destroysObjects, desc.unbreakable);
}

Bottom* GenBoard::makeBottom(const Coords&, const BottomDesc& desc) {
    return new GenBottom(desc.kind, desc.layers, counterOf(desc.kind));
}

Hidden* GenBoard::makeHidden(int kind, int group, const std::vector<Coords>&) {
    // The count starts at 0 and rises as tiles call hide(). A growing vector moves the owning
    // pointers, not the items, so addresses held by tiles stay valid.
    hidden_.push_back(std::make_unique<GenHidden>(kind, counterOf(kind), group));
    return hidden_.back().get();
}

}  // namespace vantile
