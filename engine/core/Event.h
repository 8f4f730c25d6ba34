#pragma once
// Events and listeners. The game uses one-by-one touch listeners: began claims a touch by
// returning true, after which that touch's moved, ended and cancelled go to the claimer.
// A swallowing claimer stops the touch from reaching listeners below it.

#include <functional>

#include "engine/core/Ref.h"

namespace engine {

class Node;
class Touch;

class Event {
public:
    enum class Type { Touch, Custom };
    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;
    [[nodiscard]] Type getType() const { return _type; }
    // Stops the event from reaching further listeners.
    void stopPropagation() { _stopped = true; }
    [[nodiscard]] bool isStopped() const { return _stopped; }
    // The node of the listener being called (nullptr for fixed-priority listeners).
    [[nodiscard]] Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };
    explicit EventTouch(EventCode code) : Event(Type::Touch), _code(code) {}
    [[nodiscard]] EventCode getEventCode() const { return _code; }

private:
    EventCode _code;
};

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { _enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return _enabled; }
    // The node it is tied to (scene-graph priority), nullptr for fixed priority.
    [[nodiscard]] Node* getAssociatedNode() const { return _node; }
    [[nodiscard]] int getFixedPriority() const { return _fixedPriority; }
    [[nodiscard]] bool isRegistered() const { return _registered; }
    [[nodiscard]] bool isPaused() const { return _paused; }

protected:
    EventListener() = default;

private:
    friend class EventDispatcher;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    bool _removed = false;
    unsigned long long _order = 0;  // registration order, for ties
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    // Returns true to claim the touch.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // A swallowing listener keeps the touches it claims from listeners below it.
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    [[nodiscard]] bool isSwallowTouches() const { return _swallow; }

private:
    bool _swallow = false;
};

}  // namespace engine
