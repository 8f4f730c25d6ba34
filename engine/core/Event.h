#pragma once
// Events and listeners. The game uses one-by-one touch listeners: began claims a touch by
// returning true, after which that touch's moved, ended and cancelled go to the claimer.
// A swallowing claimer stops the touch from reaching listeners below it.
//
// Keyboard listeners hear every key press and release, in the same order as touches (fixed
// priorities below 0, then the scene graph from the top, then fixed priorities above 0); a
// listener that takes a key calls stopPropagation so that the listeners after it do not.

#include <functional>

#include "engine/core/KeyCode.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;
class Touch;

class Event {
public:
    enum class Type { Touch, Keyboard, Custom };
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

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed, bool repeat)
        : Event(Type::Keyboard), key_(key), pressed_(pressed), repeat_(repeat) {}
    [[nodiscard]] KeyCode getKeyCode() const { return key_; }
    [[nodiscard]] bool isPressed() const { return pressed_; }
    // A press the keyboard repeats while the key is held down.
    [[nodiscard]] bool isRepeat() const { return repeat_; }

private:
    KeyCode key_;
    bool pressed_;
    bool repeat_;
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

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    // A key went down (or repeats while held: EventKeyboard::isRepeat).
    std::function<void(KeyCode, EventKeyboard*)> onKeyPressed;
    // A key came up.
    std::function<void(KeyCode, EventKeyboard*)> onKeyReleased;
};

}  // namespace engine
