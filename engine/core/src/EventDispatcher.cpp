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

bool isDescendantOf(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// Numbers the nodes of a tree in drawing order (later = drawn on top).
void numberInDrawingOrder(const Node* node, std::unordered_map<const Node*, int>& order,
                          int& next) {
    if (!node->isVisible()) return;  // nothing below an invisible node is drawn
    const auto& children = node->getChildren();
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

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::addListener(EventListener* listener) {
    listener->retain();
    listener->_registered = true;
    listener->_removed = false;
    listener->_order = _nextOrder++;
    _listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(listener && node && "a scene-graph listener needs a listener and a node");
    assert(!(listener && listener->_registered) &&
           "listener already registered: create a new one for each node");
    if (!listener || !node || listener->_registered) return;
    listener->_node = node;
    listener->_fixedPriority = 0;
    listener->_paused = !node->isRunning();
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    assert(listener && "addEventListenerWithFixedPriority(nullptr)");
    assert(priority != 0 && "fixed priority 0 is reserved for scene-graph listeners");
    assert(!(listener && listener->_registered) && "listener already registered");
    if (!listener || priority == 0 || listener->_registered) return;
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    listener->_paused = false;
    addListener(listener);
}

void EventDispatcher::forgetListenerInTouches(EventListener* listener) {
    for (auto& [id, active] : _touches) {
        auto& claimers = active.claimers;
        for (auto it = claimers.begin(); it != claimers.end();) {
            if (*it == listener) {
                (*it)->release();
                it = claimers.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    listener->_registered = false;
    listener->_removed = true;
    forgetListenerInTouches(listener);
    if (_dispatching == 0) purgeRemoved();
}

void EventDispatcher::purgeRemoved() {
    std::vector<EventListener*> dead;
    for (EventListener* l : _listeners)
        if (l->_removed) dead.push_back(l);
    std::erase_if(_listeners, [](const EventListener* l) { return l->_removed; });
    for (EventListener* l : dead) {
        l->_node = nullptr;
        l->release();
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    std::vector<EventListener*> doomed;
    for (EventListener* l : _listeners) {
        if (l->_removed || !l->_node) continue;
        if (l->_node == node || (recursive && isDescendantOf(l->_node, node))) doomed.push_back(l);
    }
    for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> doomed;
    for (EventListener* l : _listeners)
        if (!l->_removed) doomed.push_back(l);
    for (EventListener* l : doomed) removeEventListener(l);
    for (auto& [id, active] : _touches) {
        for (auto* c : active.claimers) c->release();
        active.touch->release();
    }
    _touches.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* l : _listeners)
        if (l->_node && (l->_node == node || (recursive && isDescendantOf(l->_node, node))))
            l->_paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* l : _listeners)
        if (l->_node && (l->_node == node || (recursive && isDescendantOf(l->_node, node))))
            l->_paused = false;
}

std::size_t EventDispatcher::getListenerCount() const {
    return static_cast<std::size_t>(std::count_if(
        _listeners.begin(), _listeners.end(), [](const EventListener* l) { return !l->_removed; }));
}

bool EventDispatcher::isListenerActive(const EventListener* listener) const {
    if (listener->_removed || !listener->_enabled) return false;
    if (!listener->_node) return true;
    if (listener->_paused) return false;
    const Node* node = listener->_node;
    if (!node->isRunning() || !node->isVisibleInTree()) return false;
    Scene* running = Director::getInstance()->getRunningScene();
    return running && node->getScene() == running;
}

std::vector<EventListenerTouchOneByOne*> EventDispatcher::orderedTouchListeners() const {
    std::vector<EventListenerTouchOneByOne*> below, graph, above;
    for (EventListener* l : _listeners) {
        auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(l);
        if (!touch || !isListenerActive(l)) continue;
        if (!l->_node)
            (l->_fixedPriority < 0 ? below : above).push_back(touch);
        else
            graph.push_back(touch);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->_fixedPriority != b->_fixedPriority) return a->_fixedPriority < b->_fixedPriority;
        return a->_order < b->_order;
    };
    std::sort(below.begin(), below.end(), byPriority);
    std::sort(above.begin(), above.end(), byPriority);
    if (!graph.empty()) {
        std::unordered_map<const Node*, int> order;
        int next = 0;
        if (Scene* running = Director::getInstance()->getRunningScene())
            numberInDrawingOrder(running, order, next);
        // Topmost first; listeners of one node in registration order.
        std::sort(graph.begin(), graph.end(),
                  [&order](const EventListener* a, const EventListener* b) {
                      int oa = order.count(a->_node) ? order.at(a->_node) : -1;
                      int ob = order.count(b->_node) ? order.at(b->_node) : -1;
                      if (oa != ob) return oa > ob;
                      return a->_order < b->_order;
                  });
    }
    std::vector<EventListenerTouchOneByOne*> all;
    all.reserve(below.size() + graph.size() + above.size());
    all.insert(all.end(), below.begin(), below.end());
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), above.begin(), above.end());
    return all;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, const Vec2& location) {
    if (!_enabled) return;
    ++_dispatching;
    if (phase == TouchPhase::Began) {
        // A begin for a finger we think is down: the end was lost, cancel the old touch.
        if (_touches.count(touchId)) {
            --_dispatching;
            dispatchTouch(TouchPhase::Cancelled, touchId, _touches[touchId].touch->getLocation());
            ++_dispatching;
        }
        auto* touch = new Touch();
        touch->begin(touchId, location);
        ActiveTouch& active = _touches[touchId];
        active.touch = touch;
        std::vector<EventListenerTouchOneByOne*> listeners = orderedTouchListeners();
        for (auto* l : listeners) l->retain();
        EventTouch event(EventTouch::EventCode::Began);
        for (auto* l : listeners) {
            if (!isListenerActive(l) || !l->onTouchBegan) continue;
            event.setCurrentTarget(l->getAssociatedNode());
            bool claimed = l->onTouchBegan(touch, &event);
            auto it = _touches.find(touchId);
            if (it == _touches.end() || it->second.touch != touch) break;  // cancelled meanwhile
            if (claimed && l->_registered) {
                l->retain();
                it->second.claimers.push_back(l);
                if (l->isSwallowTouches()) break;
            }
            if (event.isStopped()) break;
        }
        for (auto* l : listeners) l->release();
    } else {
        auto it = _touches.find(touchId);
        if (it != _touches.end()) {
            Touch* touch = it->second.touch;
            touch->retain();
            if (touch->getLocation() != location || phase != TouchPhase::Moved)
                touch->moveTo(location);
            std::vector<EventListenerTouchOneByOne*> claimers = it->second.claimers;
            for (auto* l : claimers) l->retain();
            if (phase != TouchPhase::Moved) {
                // The touch is over: later events with this id start a new touch.
                for (auto* l : it->second.claimers) l->release();
                it->second.touch->release();
                _touches.erase(it);
            }
            EventTouch event(codeFor(phase));
            for (auto* l : claimers) {
                if (!l->_registered || !l->_enabled) continue;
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
            for (auto* l : claimers) l->release();
            touch->release();
        }
    }
    --_dispatching;
    if (_dispatching == 0) purgeRemoved();
}

void EventDispatcher::cancelAllTouches() {
    std::vector<std::pair<int, Vec2>> down;
    for (const auto& [id, active] : _touches) down.emplace_back(id, active.touch->getLocation());
    for (const auto& [id, where] : down) dispatchTouch(TouchPhase::Cancelled, id, where);
}

}  // namespace engine
