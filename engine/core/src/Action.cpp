/*
 * Runs timed and instant actions against nodes, one step a frame. ActionManager keeps a list of
 * entries that pair an action with its target; its update() steps the entries whose target is not
 * paused, and each step hands the action a progress value that ends at 1. Removal has two stages:
 * an entry is marked and its action stopped at once, but purgeRemoved() takes it out of the list
 * only when update() is not walking it. Lookups and counts therefore skip marked entries.
 */
#include "engine/core/Action.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Node.h"

namespace engine {

namespace {
// Time sums are float deltas; an action within this much of its end has ended.
constexpr double kEndEpsilon = 1e-6;
}  // namespace

// --- Action ------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}
void Action::step(float) {}
void Action::update(float) {}

// --- ActionInterval ------------------------------------------------------------------------

bool ActionInterval::initWithDuration(float duration) {
    // A negative duration becomes 0, which step() treats as finished at the first step.
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0.0;
    return true;
}

bool ActionInterval::isDone() const {
    return elapsed_ + kEndEpsilon >= duration_;
}

// Resetting the elapsed time lets the same action be run again from its beginning.
void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = 1.0f;
    // This is the opposite of the isDone() test, so the step that finishes the action passes
    // exactly 1 and the end state is reached in full. A duration of 0 also keeps t at 1 and never
    // gets to the division. With a duration of 2, an elapsed time of 0.5 gives 0.25.
    if (duration_ > 0.0f && elapsed_ + kEndEpsilon < duration_)
        t = static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    update(t);
}

// --- ActionInstant -------------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

// The time is ignored: one step goes straight to the end value. done_ is already set when update()
// runs.
void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

// --- ActionManager -------------------------------------------------------------------------

ActionManager::~ActionManager() {
    removeAllActions();
}

// An action stores its own target, so it can have only one live entry. Release builds ignore a
// null argument or a second add. An action whose old entry is merely marked removed may be added
// again, even during update().
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assert(action && target && "addAction needs an action and a target");
    if (!action || !target) return;
    for (const Entry& e : entries_) {
        assert(!(e.action == action && !e.removed) &&
               "this action is already running: run a clone() on the second node");
        if (e.action == action && !e.removed) return;
    }
    entries_.push_back({action, target, false});
    // This pauses the whole target, including actions it already has. Passing false does not
    // resume a paused target.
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
    for (Entry& e : entries_) {
        if (e.action == action && !e.removed) {
            e.removed = true;
            finishEntry(e.action);
        }
    }
    // During update() the entry has to stay, because the loop there works by index and the action
    // may be in the middle of its own step.
    if (!updating_) purgeRemoved();
}

void ActionManager::purgeRemoved() {
    // Taken out of the list before they are let go: a target released here may be destroyed,
    // and what it owns may reach back into this manager.
    std::vector<Entry> dead;
    // Moving an entry out leaves its removed flag set, so the erase below still finds it.
    for (Entry& e : entries_)
        if (e.removed) dead.push_back(std::move(e));
    if (dead.empty()) return;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (Entry& e : entries_) {
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            // Returning right away matters: outside update() this call compacts the list that the
            // loop is walking. Only the first match in the order of adding is removed.
            removeAction(e.action);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    // Collected first, because removeAction() may compact entries_ and invalidate an iteration
    // over it.
    std::vector<Action*> doomed;
    for (Entry& e : entries_)
        if (!e.removed && e.target == target && e.action->getTag() == tag)
            doomed.push_back(e.action);
    for (Action* a : doomed) removeAction(a);
}

// Forgets the pause of the target too, so actions added to the node later will run.
void ActionManager::removeAllActionsFromTarget(Node* target) {
    std::vector<Action*> doomed;
    for (Entry& e : entries_)
        if (!e.removed && e.target == target) doomed.push_back(e.action);
    for (Action* a : doomed) removeAction(a);
    pausedTargets_.erase(std::remove(pausedTargets_.begin(), pausedTargets_.end(), target),
                         pausedTargets_.end());
}

void ActionManager::removeAllActions() {
    std::vector<Action*> doomed;
    for (Entry& e : entries_)
        if (!e.removed) doomed.push_back(e.action);
    for (Action* a : doomed) removeAction(a);
    pausedTargets_.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : entries_)
        if (!e.removed && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [target](const Entry& e) { return !e.removed && e.target == target; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

// Actions of paused targets do not count, so Director::getSecondsUntilNextFrame() does not ask for
// constant frames on their account.
bool ActionManager::hasActiveActions() const {
    for (const Entry& e : entries_) {
        if (e.removed) continue;
        if (std::find(pausedTargets_.begin(), pausedTargets_.end(), e.target.get()) ==
            pausedTargets_.end())
            return true;
    }
    return false;
}

void ActionManager::pauseTarget(Node* target) {
    if (std::find(pausedTargets_.begin(), pausedTargets_.end(), target) == pausedTargets_.end())
        pausedTargets_.push_back(target);
}

void ActionManager::resumeTarget(Node* target) {
    pausedTargets_.erase(std::remove(pausedTargets_.begin(), pausedTargets_.end(), target),
                         pausedTargets_.end());
}

// Steps the live entries in the order they were added. While updating_ is set, removeAction() only
// marks entries, which keeps the indexes valid until the purge at the end. An action that finishes
// is stopped in the same pass.
void ActionManager::update(float dt) {
    updating_ = true;
    // Actions added while stepping sit after `count` and start next frame.
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].removed) continue;
        Node* target = entries_[i].target;
        if (!pausedTargets_.empty() &&
            std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end())
            continue;
        Action* action = entries_[i].action;
        action->step(dt);
        // The step may have added entries (reallocating) or removed this one.
        if (entries_[i].removed) continue;
        if (action->isDone()) {
            entries_[i].removed = true;
            finishEntry(action);
        }
    }
    updating_ = false;
    purgeRemoved();
}

}  // namespace engine
