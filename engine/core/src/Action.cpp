#include "engine/core/Action.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Node.h"

namespace engine {

namespace {
// Time sums are float deltas; an action within this much of its end has ended.
constexpr double END_EPSILON = 1e-6;
}  // namespace

// --- Action ------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() {
    _target = nullptr;
}
void Action::step(float) {}
void Action::update(float) {}

// --- ActionInterval ------------------------------------------------------------------------

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(0.0f, duration);
    _elapsed = 0.0;
    return true;
}

bool ActionInterval::isDone() const {
    return _elapsed + END_EPSILON >= _duration;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0.0;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    float t = 1.0f;
    if (_duration > 0.0f && _elapsed + END_EPSILON < _duration)
        t = static_cast<float>(std::clamp(_elapsed / _duration, 0.0, 1.0));
    update(t);
}

// --- ActionInstant -------------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1.0f);
}

// --- ActionManager -------------------------------------------------------------------------

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assert(action && target && "addAction needs an action and a target");
    if (!action || !target) return;
    for (const Entry& e : _entries) {
        assert(!(e.action == action && !e.removed) &&
               "this action is already running: run a clone() on the second node");
        if (e.action == action && !e.removed) return;
    }
    action->retain();
    target->retain();
    _entries.push_back({action, target, false});
    if (paused) pauseTarget(target);
    action->startWithTarget(target);
}

namespace {
void finishEntry(Action* action) {
    // The action may already be stopped (stop() clears the target).
    if (action->getTarget()) action->stop();
}
}  // namespace

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Entry& e : _entries) {
        if (e.action == action && !e.removed) {
            e.removed = true;
            finishEntry(e.action);
        }
    }
    if (!_updating) {
        std::vector<Entry> dead;
        for (const Entry& e : _entries)
            if (e.removed) dead.push_back(e);
        std::erase_if(_entries, [](const Entry& e) { return e.removed; });
        for (Entry& e : dead) {
            e.action->release();
            e.target->release();
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (Entry& e : _entries) {
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            removeAction(e.action);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    std::vector<Action*> doomed;
    for (Entry& e : _entries)
        if (!e.removed && e.target == target && e.action->getTag() == tag)
            doomed.push_back(e.action);
    for (Action* a : doomed) removeAction(a);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    std::vector<Action*> doomed;
    for (Entry& e : _entries)
        if (!e.removed && e.target == target) doomed.push_back(e.action);
    for (Action* a : doomed) removeAction(a);
    _pausedTargets.erase(std::remove(_pausedTargets.begin(), _pausedTargets.end(), target),
                         _pausedTargets.end());
}

void ActionManager::removeAllActions() {
    std::vector<Action*> doomed;
    for (Entry& e : _entries)
        if (!e.removed) doomed.push_back(e.action);
    for (Action* a : doomed) removeAction(a);
    _pausedTargets.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : _entries)
        if (!e.removed && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(),
                      [target](const Entry& e) { return !e.removed && e.target == target; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.removed; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (std::find(_pausedTargets.begin(), _pausedTargets.end(), target) == _pausedTargets.end())
        _pausedTargets.push_back(target);
}

void ActionManager::resumeTarget(Node* target) {
    _pausedTargets.erase(std::remove(_pausedTargets.begin(), _pausedTargets.end(), target),
                         _pausedTargets.end());
}

void ActionManager::update(float dt) {
    _updating = true;
    // Actions added while stepping sit after `count` and start next frame.
    std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_entries[i].removed) continue;
        Node* target = _entries[i].target;
        if (!_pausedTargets.empty() &&
            std::find(_pausedTargets.begin(), _pausedTargets.end(), target) != _pausedTargets.end())
            continue;
        Action* action = _entries[i].action;
        action->step(dt);
        // The step may have added entries (reallocating) or removed this one.
        if (_entries[i].removed) continue;
        if (action->isDone()) {
            _entries[i].removed = true;
            finishEntry(action);
        }
    }
    _updating = false;
    std::vector<Entry> dead;
    for (const Entry& e : _entries)
        if (e.removed) dead.push_back(e);
    if (!dead.empty()) {
        std::erase_if(_entries, [](const Entry& e) { return e.removed; });
        for (Entry& e : dead) {
            e.action->release();
            e.target->release();
        }
    }
}

}  // namespace engine
