#include "engine/core/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0 && "retain() on a released object: keep a retain while you use it");
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0 && "release() without a matching retain(): check ownership");
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) _objects.push_back(object);
}

void AutoreleasePool::clear() {
    // Objects autoreleased by destructors during the drain wait for the next drain.
    std::vector<Ref*> draining;
    draining.swap(_objects);
    _draining = true;
    for (Ref* object : draining) object->release();
    _draining = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
