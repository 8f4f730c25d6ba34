#pragma once
// A one-by-one touch listener registered for a node for as long as this object holds it.
// Widgets that take touches (buttons, menus, panels, scroll views) own one: they start it when
// they enter the running scene and stop it when they exit, and dropping the object (the widget
// destroyed) removes the listener too. So no registration outlives its node, and no widget
// writes its own register / remove / release sequence.
//
//   touch_.start(this, true)->onTouchBegan = [this](Touch* t, Event*) { return onBegan(t); };
//   ...
//   void onExit() override { touch_.stop(); Node::onExit(); }

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

class ScopedTouchListener {
public:
    ScopedTouchListener() = default;
    ~ScopedTouchListener() { stop(); }
    ScopedTouchListener(const ScopedTouchListener&) = delete;
    ScopedTouchListener& operator=(const ScopedTouchListener&) = delete;

    // Registers a fresh listener with the node's scene-graph priority (after stopping one
    // held already) and returns it so the caller sets its callbacks. `swallow`: whether
    // touches it claims stay away from the listeners below.
    EventListenerTouchOneByOne* start(Node* node, bool swallow);
    // Removes the listener from the director's dispatcher and lets it go; nothing when none
    // is held.
    void stop();

    [[nodiscard]] bool isActive() const { return listener_ != nullptr; }
    // The listener held now (nullptr when stopped).
    [[nodiscard]] EventListenerTouchOneByOne* get() const { return listener_; }

private:
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace engine
