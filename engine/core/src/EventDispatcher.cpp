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
    listener->registered_ = true;
    listener->removed_ = false;
    listener->order_ = nextOrder_++;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(listener && node && "a scene-graph listener needs a listener and a node");
    assert(!(listener && listener->registered_) &&
           "listener already registered: create a new one for each node");
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->paused_ = !node->isRunning();
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    assert(listener && "addEventListenerWithFixedPriority(nullptr)");
    assert(priority != 0 && "fixed priority 0 is reserved for scene-graph listeners");
    assert(!(listener && listener->registered_) && "listener already registered");
    if (!listener || priority == 0 || listener->registered_) return;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->paused_ = false;
    addListener(listener);
}

void EventDispatcher::forgetListenerInTouches(EventListener* listener) {
    for (auto& [id, active] : touches_) {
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
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    listener->removed_ = true;
    forgetListenerInTouches(listener);
    if (dispatching_ == 0) purgeRemoved();
}

void EventDispatcher::purgeRemoved() {
    std::vector<EventListener*> dead;
    for (EventListener* l : listeners_)
        if (l->removed_) dead.push_back(l);
    std::erase_if(listeners_, [](const EventListener* l) { return l->removed_; });
    for (EventListener* l : dead) {
        l->node_ = nullptr;
        l->release();
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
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
    for (auto& [id, active] : touches_) {
        for (auto* c : active.claimers) c->release();
        active.touch->release();
    }
    touches_.clear();
}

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
    return static_cast<std::size_t>(std::count_if(
        listeners_.begin(), listeners_.end(), [](const EventListener* l) { return !l->removed_; }));
}

bool EventDispatcher::isListenerActive(const EventListener* listener) const {
    if (listener->removed_ || !listener->enabled_) return false;
    if (!listener->node_) return true;
    if (listener->paused_) return false;
    const Node* node = listener->node_;
    if (!node->isRunning() || !node->isVisibleInTree()) return false;
    Scene* running = Director::getInstance()->getRunningScene();
    return running && node->getScene() == running;
}

std::vector<EventListenerTouchOneByOne*> EventDispatcher::orderedTouchListeners() const {
    std::vector<EventListenerTouchOneByOne*> below, graph, above;
    for (EventListener* l : listeners_) {
        auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(l);
        if (!touch || !isListenerActive(l)) continue;
        if (!l->node_)
            (l->fixedPriority_ < 0 ? below : above).push_back(touch);
        else
            graph.push_back(touch);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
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
                      int oa = order.count(a->node_) ? order.at(a->node_) : -1;
                      int ob = order.count(b->node_) ? order.at(b->node_) : -1;
                      if (oa != ob) return oa > ob;
                      return a->order_ < b->order_;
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
    if (!enabled_) return;
    ++dispatching_;
    if (phase == TouchPhase::Began) {
        // A begin for a finger we think is down: the end was lost, cancel the old touch.
        if (touches_.count(touchId)) {
            --dispatching_;
            dispatchTouch(TouchPhase::Cancelled, touchId, touches_[touchId].touch->getLocation());
            ++dispatching_;
        }
        auto* touch = new Touch();
        touch->begin(touchId, location);
        ActiveTouch& active = touches_[touchId];
        active.touch = touch;
        std::vector<EventListenerTouchOneByOne*> listeners = orderedTouchListeners();
        for (auto* l : listeners) l->retain();
        EventTouch event(EventTouch::EventCode::Began);
        for (auto* l : listeners) {
            if (!isListenerActive(l) || !l->onTouchBegan) continue;
            event.setCurrentTarget(l->getAssociatedNode());
            bool claimed = l->onTouchBegan(touch, &event);
            auto it = touches_.find(touchId);
            if (it == touches_.end() || it->second.touch != touch) break;  // cancelled meanwhile
            if (claimed && l->registered_) {
                l->retain();
                it->second.claimers.push_back(l);
                if (l->isSwallowTouches()) break;
            }
            if (event.isStopped()) break;
        }
        for (auto* l : listeners) l->release();
    } else {
        auto it = touches_.find(touchId);
        if (it != touches_.end()) {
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
                touches_.erase(it);
            }
            EventTouch event(codeFor(phase));
            for (auto* l : claimers) {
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
            for (auto* l : claimers) l->release();
            touch->release();
        }
    }
    --dispatching_;
    if (dispatching_ == 0) purgeRemoved();
}

void EventDispatcher::cancelAllTouches() {
    std::vector<std::pair<int, Vec2>> down;
    for (const auto& [id, active] : touches_) down.emplace_back(id, active.touch->getLocation());
    for (const auto& [id, where] : down) dispatchTouch(TouchPhase::Cancelled, id, where);
}

}  // namespace engine
