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
    [[nodiscard]] unsigned getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned referenceCount_ = 1;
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
    [[nodiscard]] std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    bool draining_ = false;
};

// A small owning smart pointer for code that holds Refs outside the scene graph.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) {  // NOLINT: implicit on purpose
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    RefPtr& operator=(RefPtr other) noexcept {
        T* held = object_;
        object_ = other.object_;
        other.object_ = held;
        return *this;
    }
    ~RefPtr() {
        if (object_) object_->release();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void reset() { *this = RefPtr(); }

private:
    T* object_ = nullptr;
};

}  // namespace engine
