#include "engine/core/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain() on a released object: keep a retain while you use it");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release() without a matching retain(): check ownership");
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    // Never destroyed, like the director and the caches: objects still queued when the program
    // ends (frames loaded outside a frame loop) stay reachable, not leaked, and an object
    // autoreleased during static destruction still finds its pool.
    static auto* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::clear() {
    // Objects autoreleased by destructors during the drain wait for the next drain.
    std::vector<Ref*> draining;
    draining.swap(objects_);
    draining_ = true;
    for (Ref* object : draining) object->release();
    draining_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
