#pragma once
// Delivers touches and keys to listeners. Order: fixed priorities below 0 (lowest first), then
// scene-graph listeners from the topmost drawn node down, then fixed priorities above 0.
// Scene-graph listeners are skipped while their node is paused, off the running scene or
// invisible (itself or a parent). The director owns one dispatcher.

#include <map>
#include <vector>

#include "engine/core/KeyCode.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class EventListener;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
class Touch;

class EventDispatcher {
public:
    enum class TouchPhase { Began, Moved, Ended, Cancelled };

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Registers a listener ordered by its node's drawing order (retained). Asserts the
    // listener is not registered yet.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Registers a listener with a fixed priority (not 0; lower runs first).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    // Removes the node's listeners (and its descendants' with recursive).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    [[nodiscard]] std::size_t getListenerCount() const;

    // Delivers one touch event at a design-space location.
    void dispatchTouch(TouchPhase phase, int touchId, const Vec2& location);
    // Delivers one key press (or release) to the keyboard listeners, in the order above, until
    // one of them stops the event. `repeat`: the keyboard repeats a held key.
    void dispatchKey(KeyCode key, bool pressed, bool repeat = false);
    // Cancels every touch in progress (e.g. when the scene changes or the app backgrounds).
    void cancelAllTouches();
    // Touches currently down.
    [[nodiscard]] std::size_t getActiveTouchCount() const { return touches_.size(); }

private:
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
    };
    void addListener(EventListener* listener);
    // The active listeners of one kind, in delivery order.
    [[nodiscard]] std::vector<EventListener*> orderedListeners(
        bool (*ofKind)(const EventListener*)) const;
    [[nodiscard]] std::vector<EventListenerTouchOneByOne*> orderedTouchListeners() const;
    [[nodiscard]] bool isListenerActive(const EventListener* listener) const;
    void forgetListenerInTouches(EventListener* listener);
    void purgeRemoved();

    std::vector<RefPtr<EventListener>> listeners_;
    std::map<int, ActiveTouch> touches_;
    unsigned long long nextOrder_ = 1;
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
