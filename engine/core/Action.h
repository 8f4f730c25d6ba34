#pragma once
// Base classes of actions, and the manager that steps them.
//
// An action changes its target node over time. The action manager retains running actions
// and their targets and steps them once a frame; an action's state is set in
// startWithTarget(), and interval actions map elapsed time to a fraction t in [0, 1] that
// update(t) applies. Subclass ActionInterval for a new timed effect: override
// startWithTarget (call the base first), update and clone.

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh copy that can run on another node.
    [[nodiscard]] virtual Action* clone() const = 0;
    // The action that undoes this one (autoreleased), or nullptr when there is none.
    [[nodiscard]] virtual Action* reverse() const { return nullptr; }
    // True when the action has finished.
    [[nodiscard]] virtual bool isDone() const { return true; }
    // Binds to a target and records start values. Called by the action manager.
    virtual void startWithTarget(Node* target);
    // Called once when the action finishes or is stopped.
    virtual void stop();
    // Advances by dt seconds (the manager calls this once a frame).
    virtual void step(float dt);
    // Applies progress t (0 = start, 1 = end).
    virtual void update(float t);

    [[nodiscard]] Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    [[nodiscard]] Node* getOriginalTarget() const { return originalTarget_; }
    void setOriginalTarget(Node* target) { originalTarget_ = target; }
    [[nodiscard]] int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;          // not retained: the manager keeps the node alive
    Node* originalTarget_ = nullptr;  // the node the action was run on
    int tag_ = kInvalidTag;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    [[nodiscard]] FiniteTimeAction* clone() const override = 0;
    [[nodiscard]] FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float duration_ = 0.0f;
};

// An action that spreads over its duration. Time counts from the first step.
class ActionInterval : public FiniteTimeAction {
public:
    // Sets the duration (negative becomes 0).
    bool initWithDuration(float duration);
    [[nodiscard]] float getElapsed() const { return static_cast<float>(elapsed_); }
    [[nodiscard]] bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] ActionInterval* clone() const override = 0;
    [[nodiscard]] ActionInterval* reverse() const override { return nullptr; }

protected:
    double elapsed_ = 0.0;  // seconds since start (double so long runs stay exact)
};

// An action that happens at once (its duration is 0).
class ActionInstant : public FiniteTimeAction {
public:
    [[nodiscard]] bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] ActionInstant* clone() const override = 0;
    [[nodiscard]] ActionInstant* reverse() const override { return nullptr; }

private:
    bool done_ = false;
};

// Steps every running action once a frame. Owned by the director.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts an action on a target (both retained until the action ends or is removed).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    [[nodiscard]] std::size_t getNumberOfRunningActions() const;
    // Whether an action of an unpaused target is running (something moves next frame).
    [[nodiscard]] bool hasActiveActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Steps all actions of unpaused targets by dt; actions added during the step start
    // on the next frame.
    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        RefPtr<Node> target;  // kept alive while its action runs
        bool removed = false;
    };
    // Drops the entries marked removed (not while stepping).
    void purgeRemoved();

    std::vector<Entry> entries_;
    std::vector<Node*> pausedTargets_;
    bool updating_ = false;
};

}  // namespace engine
