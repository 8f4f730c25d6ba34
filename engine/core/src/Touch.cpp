/*
 * Tracks the start, previous and current position of a touch, all equal when it begins, and
 * creates autoreleased touch listeners.
 */
#include "engine/core/Touch.h"

#include "engine/core/Event.h"

namespace engine {

void Touch::begin(int id, const Vec2& location) {
    id_ = id;
    start_ = previous_ = location_ = location;
}

void Touch::moveTo(const Vec2& location) {
    previous_ = location_;
    location_ = location;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

}  // namespace engine
