#pragma once
// Intrusive reference counting for every engine object.
//
// A Ref starts with a count of 1 owned by whoever created it. `create()` functions hand
// the object to the autorelease pool, which releases it at the end of the frame unless
// something (a parent node, the action manager, a container) retained it first. The game
// keeps plain pointers to objects that the scene graph owns.

#include <cstddef>
#include <type_traits>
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

// An owning pointer to a Ref: it retains what it is given and releases it when it lets go
// (destroyed, reset or assigned). Every member that owns a reference-counted object holds
// one, so ownership reads from the declaration and no retain/release pair is written by
// hand. It converts to a plain pointer for calls and comparisons.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}              // NOLINT: implicit on purpose
    RefPtr(T* object) : object_(object) {  // NOLINT: implicit on purpose
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    template <typename U>
    requires std::is_convertible_v<U*, T*> RefPtr(const RefPtr<U>& other)
        : RefPtr(other.get()) {}  // NOLINT: implicit on purpose
    RefPtr& operator=(RefPtr other) noexcept {
        swap(other);
        return *this;
    }
    ~RefPtr() {
        if (object_) object_->release();
    }

    // Takes over a reference the caller already owns (a fresh `new T` that was never
    // autoreleased) without retaining it again.
    [[nodiscard]] static RefPtr adopt(T* object) {
        RefPtr p;
        p.object_ = object;
        return p;
    }
    // Gives up ownership without releasing: the caller now owns that reference (to hand it
    // to the autorelease pool, say). The pointer is empty afterwards.
    [[nodiscard]] T* detach() {
        T* object = object_;
        object_ = nullptr;
        return object;
    }

    [[nodiscard]] T* get() const { return object_; }
    operator T*() const { return object_; }  // NOLINT: implicit on purpose
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    // Lets go of the object (and holds the new one, retained).
    void reset(T* object = nullptr) { *this = RefPtr(object); }
    void swap(RefPtr& other) noexcept {
        T* held = object_;
        object_ = other.object_;
        other.object_ = held;
    }
    friend void swap(RefPtr& a, RefPtr& b) noexcept { a.swap(b); }

private:
    T* object_ = nullptr;
};

}  // namespace engine
