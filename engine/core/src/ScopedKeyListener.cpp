/*
 * Keeps at most one keyboard listener registered through the director's event dispatcher. start()
 * ties a fresh listener to a node, and stop() removes it.
 */
#include "engine/core/ScopedKeyListener.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* ScopedKeyListener::start(Node* node) {
    // Must come first: listener_ is overwritten below, and the earlier listener would stay
    // registered.
    stop();
    listener_ = EventListenerKeyboard::create();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                          node);
    return listener_;
}

void ScopedKeyListener::stop() {
    if (!listener_) return;
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    // Makes a second stop() do nothing.
    listener_.reset();
}

}  // namespace engine
