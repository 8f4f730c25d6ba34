/*
 * Keeps at most one touch listener registered for a node through the director's event dispatcher;
 * starting again replaces the earlier listener.
 */
#include "engine/core/ScopedTouchListener.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace engine {

EventListenerTouchOneByOne* ScopedTouchListener::start(Node* node, bool swallow) {
    stop();
    listener_ = EventListenerTouchOneByOne::create();
    // Set before registration, so the listener is complete when the dispatcher receives it.
    listener_->setSwallowTouches(swallow);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                          node);
    return listener_;
}

void ScopedTouchListener::stop() {
    if (!listener_) return;
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    listener_.reset();
}

}  // namespace engine
