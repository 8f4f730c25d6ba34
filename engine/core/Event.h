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
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;
    [[nodiscard]] Type getType() const { return type_; }
    // Stops the event from reaching further listeners.
    void stopPropagation() { stopped_ = true; }
    [[nodiscard]] bool isStopped() const { return stopped_; }
    // The node of the listener being called (nullptr for fixed-priority listeners).
    [[nodiscard]] Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };
    explicit EventTouch(EventCode code) : Event(Type::Touch), code_(code) {}
    [[nodiscard]] EventCode getEventCode() const { return code_; }

private:
    EventCode code_;
};

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    // The node it is tied to (scene-graph priority), nullptr for fixed priority.
    [[nodiscard]] Node* getAssociatedNode() const { return node_; }
    [[nodiscard]] int getFixedPriority() const { return fixedPriority_; }
    [[nodiscard]] bool isRegistered() const { return registered_; }
    [[nodiscard]] bool isPaused() const { return paused_; }

protected:
    EventListener() = default;

private:
    friend class EventDispatcher;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    bool removed_ = false;
    unsigned long long order_ = 0;  // registration order, for ties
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
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    [[nodiscard]] bool isSwallowTouches() const { return swallow_; }

private:
    bool swallow_ = false;
};

}  // namespace engine
