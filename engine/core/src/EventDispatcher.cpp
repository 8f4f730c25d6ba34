/*
 * Keeps the list of event listeners and delivers key and touch input to them in priority order.
 * Listeners are tied either to a node, and then ordered by how the running scene is drawn, or to a
 * fixed non-zero priority. A touch is offered to listeners when it begins; those that claim it are
 * stored in touches_ under its id and receive its later phases. Callbacks may add or remove
 * listeners during a dispatch, so removal just marks an entry while dispatching_ is above zero,
 * and purgeRemoved() drops marked entries when the outermost dispatch ends.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"

namespace engine {

namespace {

// A node counts as its own descendant here, since the walk starts at the node itself.
bool isDescendantOf(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// Numbers the nodes of a tree in drawing order (later = drawn on top).
void numberInDrawingOrder(const Node* node, std::unordered_map<const Node*, int>& order,
                          int& next) {
    // Skipped nodes get no number, and neither does anything below them.
    if (!node->isVisible()) return;  // nothing below an invisible node is drawn
    const auto& children = node->getChildren();
    // Children with negative z are numbered before their parent, the rest after it. With children
    // at z -1, 0 and 2 and no deeper nodes, the numbers are 0 for the first child, 1 for the
    // parent, then 2 and 3. The first loop stops at the first non-negative z, so it relies on the
    // children being sorted by z.
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawingOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawingOrder(children[i], order, next);
}

EventTouch::EventCode codeFor(EventDispatcher::TouchPhase phase) {
    switch (phase) {
        case EventDispatcher::TouchPhase::Began:
            return EventTouch::EventCode::Began;
        case EventDispatcher::TouchPhase::Moved:
            return EventTouch::EventCode::Moved;
        case EventDispatcher::TouchPhase::Ended:
            return EventTouch::EventCode::Ended;
        default:
            return EventTouch::EventCode::Cancelled;
    }
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

// Shared last step of both public add methods. The growing order_ value breaks ties, so listeners
// of equal rank are called in registration order.
void EventDispatcher::addListener(EventListener* listener) {
    listener->registered_ = true;
    listener->removed_ = false;
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

// A listener can be registered once at a time. Misuse asserts in debug builds and is ignored
// elsewhere.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(listener && node && "a scene-graph listener needs a listener and a node");
    assert(!(listener && listener->registered_) &&
           "listener already registered: create a new one for each node");
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A listener added to a node that is not running starts paused and stays silent until
    // resumeEventListenersForTarget() covers that node.
    listener->paused_ = !node->isRunning();
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    assert(listener && "addEventListenerWithFixedPriority(nullptr)");
    assert(priority != 0 && "fixed priority 0 is reserved for scene-graph listeners");
    assert(!(listener && listener->registered_) && "listener already registered");
    // Priority 0 is refused because it is the value scene-graph listeners carry, and
    // orderedListeners() needs the sign to place a fixed listener before or after them.
    if (!listener || priority == 0 || listener->registered_) return;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->paused_ = false;
    addListener(listener);
}

// Drops the listener from the claimers of each finger that is down, so it gets no further phases
// of touches it had claimed.
void EventDispatcher::forgetListenerInTouches(EventListener* listener) {
    for (auto& [id, active] : touches_) {
        std::erase_if(active.claimers, [listener](const auto& c) { return c == listener; });
    }
}

// Takes effect at once for delivery through the flags, while the list entry may stay until later.
// Calling it again for the same listener does nothing.
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    listener->removed_ = true;
    forgetListenerInTouches(listener);
    // During a dispatch the entry is kept, because an outer loop may be walking listeners_; the
    // dispatch purges when it finishes.
    if (dispatching_ == 0) purgeRemoved();
}

void EventDispatcher::purgeRemoved() {
    // Taken out of the list before they are let go: a listener's callbacks may own nodes.
    std::vector<RefPtr<EventListener>> dead;
    // Moving the pointer out leaves an empty entry in listeners_, which is why the erase below
    // tests for null before reading removed_. The references in dead are released on return, when
    // the list is already consistent again, so code triggered by that release can use the
    // dispatcher.
    for (auto& l : listeners_) {
        if (!l->removed_) continue;
        l->node_ = nullptr;
        dead.push_back(std::move(l));
    }
    if (dead.empty()) return;
    std::erase_if(listeners_, [](const RefPtr<EventListener>& l) { return !l || l->removed_; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Collected first, because removeEventListener() may compact listeners_ and invalidate a
    // running iteration.
    std::vector<EventListener*> doomed;
    for (EventListener* l : listeners_) {
        if (l->removed_ || !l->node_) continue;
        if (l->node_ == node || (recursive && isDescendantOf(l->node_, node))) doomed.push_back(l);
    }
    for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> doomed;
    for (EventListener* l : listeners_)
        if (!l->removed_) doomed.push_back(l);
    for (EventListener* l : doomed) removeEventListener(l);
    // Touches still down are forgotten without a cancel call, since no listener remains to hear
    // it.
    touches_.clear();
}

// Affects node-bound listeners only; fixed-priority ones have no node and are skipped.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* l : listeners_)
        if (l->node_ && (l->node_ == node || (recursive && isDescendantOf(l->node_, node))))
            l->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* l : listeners_)
        if (l->node_ && (l->node_ == node || (recursive && isDescendantOf(l->node_, node))))
            l->paused_ = false;
}

std::size_t EventDispatcher::getListenerCount() const {
    // Entries marked as removed but not yet purged are left out, so the count is right in the
    // middle of a dispatch too.
    return static_cast<std::size_t>(std::count_if(
        listeners_.begin(), listeners_.end(), [](const EventListener* l) { return !l->removed_; }));
}

// Decides whether a listener may receive a new event. Fixed-priority listeners need only be
// enabled and not removed. Node-bound ones must also be unpaused, with a node that is running,
// visible up through its ancestors and part of the director's running scene.
bool EventDispatcher::isListenerActive(const EventListener* listener) const {
    if (listener->removed_ || !listener->enabled_) return false;
    if (!listener->node_) return true;
    if (listener->paused_) return false;
    const Node* node = listener->node_;
    if (!node->isRunning() || !node->isVisibleInTree()) return false;
    Scene* running = Director::getInstance()->getRunningScene();
    return running && node->getScene() == running;
}

// Builds the calling order in three groups: negative fixed priorities, then scene-graph listeners
// from the topmost node down, then positive priorities. Priorities -5, 3 and 1 plus one node
// listener are called as -5, node, 1, 3. The result holds raw pointers, so callers must take
// references before they run callbacks.
std::vector<EventListener*> EventDispatcher::orderedListeners(
    bool (*ofKind)(const EventListener*)) const {
    std::vector<EventListener*> below, graph, above;
    for (EventListener* l : listeners_) {
        if (!ofKind(l) || !isListenerActive(l)) continue;
        if (!l->node_)
            (l->fixedPriority_ < 0 ? below : above).push_back(l);
        else
            graph.push_back(l);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    };
    std::sort(below.begin(), below.end(), byPriority);
    std::sort(above.begin(), above.end(), byPriority);
    if (!graph.empty()) {
        // The scene is renumbered on each call, so changes in z order or visibility count from the
        // next event on. That walk is skipped when no node-bound listener qualifies.
        std::unordered_map<const Node*, int> order;
        int next = 0;
        if (Scene* running = Director::getInstance()->getRunningScene())
            numberInDrawingOrder(running, order, next);
        // Topmost first; listeners of one node in registration order.
        std::sort(graph.begin(), graph.end(),
                  [&order](const EventListener* a, const EventListener* b) {
                      // A node without a number sorts behind all numbered ones.
                      int oa = order.count(a->node_) ? order.at(a->node_) : -1;
                      int ob = order.count(b->node_) ? order.at(b->node_) : -1;
                      if (oa != ob) return oa > ob;
                      return a->order_ < b->order_;
                  });
    }
    std::vector<EventListener*> all;
    all.reserve(below.size() + graph.size() + above.size());
    all.insert(all.end(), below.begin(), below.end());
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), above.begin(), above.end());
    return all;
}

// The type filter in the lambda is what makes the static_cast in the loop valid.
std::vector<EventListenerTouchOneByOne*> EventDispatcher::orderedTouchListeners() const {
    std::vector<EventListenerTouchOneByOne*> touch;
    for (EventListener* l : orderedListeners([](const EventListener* candidate) {
             return dynamic_cast<const EventListenerTouchOneByOne*>(candidate) != nullptr;
         }))
        touch.push_back(static_cast<EventListenerTouchOneByOne*>(l));
    return touch;
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed, bool repeat) {
    if (!enabled_) return;
    // Counts nested dispatches, as a callback can trigger another one. Each increment needs its
    // decrement, or removed listeners would stay in the list.
    ++dispatching_;
    // Held for the loop: a callback may remove listeners (and their nodes), or switch scenes.
    std::vector<RefPtr<EventListenerKeyboard>> listeners;
    for (EventListener* l : orderedListeners([](const EventListener* candidate) {
             return dynamic_cast<const EventListenerKeyboard*>(candidate) != nullptr;
         }))
        listeners.emplace_back(static_cast<EventListenerKeyboard*>(l));
    EventKeyboard event(key, pressed, repeat);
    for (EventListenerKeyboard* l : listeners) {
        // A listener whose node left the running scene during an earlier call hears nothing.
        if (!isListenerActive(l)) continue;
        const auto& call = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (!call) continue;
        event.setCurrentTarget(l->getAssociatedNode());
        call(key, &event);
        // A stopped event goes to no further listener.
        if (event.isStopped()) break;
    }
    --dispatching_;
    if (dispatching_ == 0) purgeRemoved();
}

// Began offers the touch to listeners in order; the other phases go only to those that claimed it.
// A phase for an unknown id is ignored.
void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, const Vec2& location) {
    if (!enabled_) return;
    ++dispatching_;
    if (phase == TouchPhase::Began) {
        // A begin for a finger we think is down: the end was lost, cancel the old touch.
        if (touches_.count(touchId)) {
            // The nested call does its own counting, so this level steps out for its duration; the
            // cancelled touch is then fully finished, purge included, before the new one starts.
            --dispatching_;
            dispatchTouch(TouchPhase::Cancelled, touchId, touches_[touchId].touch->getLocation());
            ++dispatching_;
        }
        RefPtr<Touch> touch = RefPtr<Touch>::adopt(new Touch());
        touch->begin(touchId, location);
        // Stored before the callbacks run, so that a callback can cancel this touch and the loop
        // can notice.
        touches_[touchId].touch = touch;
        // Held for the loop: a callback may remove listeners (and their nodes).
        const std::vector<EventListenerTouchOneByOne*> ordered = orderedTouchListeners();
        const std::vector<RefPtr<EventListenerTouchOneByOne>> listeners(ordered.begin(),
                                                                        ordered.end());
        EventTouch event(EventTouch::EventCode::Began);
        for (EventListenerTouchOneByOne* l : listeners) {
            if (!isListenerActive(l) || !l->onTouchBegan) continue;
            event.setCurrentTarget(l->getAssociatedNode());
            bool claimed = l->onTouchBegan(touch, &event);
            // Looked up again after each callback, because the callback may have changed touches_.
            // Comparing the touch object as well as the id catches the case where the touch was
            // cancelled and a new one began under the same id.
            auto it = touches_.find(touchId);
            if (it == touches_.end() || it->second.touch != touch) break;  // cancelled meanwhile
            // A listener that removed itself inside its own callback must not be stored as a
            // claimer.
            if (claimed && l->registered_) {
                it->second.claimers.emplace_back(l);
                // A swallowing listener that claims the touch hides it from the listeners after
                // it. Without swallowing, several listeners can claim the same touch.
                if (l->isSwallowTouches()) break;
            }
            if (event.isStopped()) break;
        }
    } else {
        auto it = touches_.find(touchId);
        if (it != touches_.end()) {
            // Both held for the calls: the touch may end, and callbacks may remove listeners.
            const RefPtr<Touch> touch = it->second.touch;
            // A move report that repeats the current position does not call moveTo(), though the
            // claimers are still told. The final phases do call it, even at an unchanged position.
            if (touch->getLocation() != location || phase != TouchPhase::Moved)
                touch->moveTo(location);
            const std::vector<RefPtr<EventListenerTouchOneByOne>> claimers = it->second.claimers;
            // The touch is over: later events with this id start a new touch.
            if (phase != TouchPhase::Moved) touches_.erase(it);
            EventTouch event(codeFor(phase));
            for (EventListenerTouchOneByOne* l : claimers) {
                // The test is looser than isListenerActive(): a claimer that was paused, or whose
                // node was hidden, after the touch began still hears how the touch goes on and
                // ends.
                if (!l->registered_ || !l->enabled_) continue;
                event.setCurrentTarget(l->getAssociatedNode());
                switch (phase) {
                    case TouchPhase::Moved:
                        if (l->onTouchMoved) l->onTouchMoved(touch, &event);
                        break;
                    case TouchPhase::Ended:
                        if (l->onTouchEnded) l->onTouchEnded(touch, &event);
                        break;
                    default:
                        if (l->onTouchCancelled) l->onTouchCancelled(touch, &event);
                        break;
                }
                if (event.isStopped()) break;
            }
        }
    }
    --dispatching_;
    if (dispatching_ == 0) purgeRemoved();
}

void EventDispatcher::cancelAllTouches() {
    // Ids and positions are copied first, because each cancel erases its entry from touches_.
    std::vector<std::pair<int, Vec2>> down;
    for (const auto& [id, active] : touches_) down.emplace_back(id, active.touch->getLocation());
    for (const auto& [id, where] : down) dispatchTouch(TouchPhase::Cancelled, id, where);
}

}  // namespace engine
