#pragma once
// Intrusive reference counting for every engine object.
//
// A Ref starts with a count of 1 owned by whoever created it. `create()` functions hand
// the object to the autorelease pool, which releases it at the end of the frame unless
// something (a parent node, the action manager, a container) retained it first. The game
// keeps plain pointers to objects that the scene graph owns.

#include <cstddef>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Adds one owner.
    void retain();
    // Drops one owner; deletes the object when the last owner lets go.
    void release();
    // Puts the object into the current autorelease pool (released when the pool drains).
    Ref* autorelease();
    // Number of owners, including a pending autorelease.
    [[nodiscard]] unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

// Objects waiting for their deferred release. The director drains it once a frame.
class AutoreleasePool {
public:
    // The process-wide pool used by autorelease().
    static AutoreleasePool& getInstance();

    // Queues one release of the object (the same object may be queued more than once).
    void addObject(Ref* object);
    // Releases every queued object. Objects autoreleased while draining go to the next drain.
    void clear();
    // True when the object is queued.
    [[nodiscard]] bool contains(const Ref* object) const;
    [[nodiscard]] std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    bool _draining = false;
};

// A small owning smart pointer for code that holds Refs outside the scene graph.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : _object(object) {  // NOLINT: implicit on purpose
        if (_object) _object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(other._object) { other._object = nullptr; }
    RefPtr& operator=(RefPtr other) noexcept {
        T* held = _object;
        _object = other._object;
        other._object = held;
        return *this;
    }
    ~RefPtr() {
        if (_object) _object->release();
    }
    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    void reset() { *this = RefPtr(); }

private:
    T* _object = nullptr;
};

}  // namespace engine
