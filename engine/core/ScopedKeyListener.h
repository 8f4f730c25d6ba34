#pragma once
// A keyboard listener registered for a node for as long as this object holds it, the keyboard's
// counterpart of ScopedTouchListener: a node that takes keys owns one, starts it when it enters
// the running scene and stops it when it exits; dropping the object removes the listener too.
//
//   keys_.start(this)->onKeyPressed = [this](KeyCode k, EventKeyboard* e) { onKey(k, e); };
//   ...
//   void onExit() override { keys_.stop(); Node::onExit(); }

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

class ScopedKeyListener {
public:
    ScopedKeyListener() = default;
    ~ScopedKeyListener() { stop(); }
    ScopedKeyListener(const ScopedKeyListener&) = delete;
    ScopedKeyListener& operator=(const ScopedKeyListener&) = delete;

    // Registers a fresh listener with the node's scene-graph priority (after stopping one held
    // already) and returns it so the caller sets its callbacks.
    EventListenerKeyboard* start(Node* node);
    // Removes the listener from the director's dispatcher; nothing when none is held.
    void stop();

    [[nodiscard]] bool isActive() const { return listener_ != nullptr; }
    [[nodiscard]] EventListenerKeyboard* get() const { return listener_; }

private:
    RefPtr<EventListenerKeyboard> listener_;
};

}  // namespace engine
