#include "engine/core/Touch.h"

#include "engine/core/Event.h"

namespace engine {

void Touch::begin(int id, const Vec2& location) {
    _id = id;
    _start = _previous = _location = location;
}

void Touch::moveTo(const Vec2& location) {
    _previous = _location;
    _location = location;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

}  // namespace engine
