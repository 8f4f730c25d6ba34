#pragma once
// The concrete actions the game uses. Each create() returns an autoreleased action.
// Relative actions (MoveBy, JumpBy, ScaleBy, RotateBy) compose: a scale by 1.25 then by 0.8
// returns to the starting scale; moves running together add up.

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Math.h"

namespace engine {

// --- Interval actions ----------------------------------------------------------------

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    [[nodiscard]] MoveBy* clone() const override;
    [[nodiscard]] MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    [[nodiscard]] MoveTo* clone() const override;
    [[nodiscard]] MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec2 endPosition_;
};

// Parabolic hops: `jumps` arcs of the given height while moving by delta.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    [[nodiscard]] JumpBy* clone() const override;
    [[nodiscard]] JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    float height_ = 0.0f;
    int jumps_ = 1;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    [[nodiscard]] JumpTo* clone() const override;
    [[nodiscard]] JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec2 endPosition_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    [[nodiscard]] ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1.0f, startY_ = 1.0f;
    float endX_ = 1.0f, endY_ = 1.0f;
    float deltaX_ = 0.0f, deltaY_ = 0.0f;
};

// Multiplies the scale at start by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    [[nodiscard]] ScaleBy* clone() const override;
    [[nodiscard]] ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

// Turns to an absolute angle by the shorter way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    [[nodiscard]] RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float end_ = 0.0f;
    float start_ = 0.0f;
    float diff_ = 0.0f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    [[nodiscard]] RotateBy* clone() const override;
    [[nodiscard]] RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float angle_ = 0.0f;
    float start_ = 0.0f;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    [[nodiscard]] FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

// Fades to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    [[nodiscard]] FadeIn* clone() const override;
    [[nodiscard]] FadeTo* reverse() const override;
};

// Fades to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    [[nodiscard]] FadeOut* clone() const override;
    [[nodiscard]] FadeTo* reverse() const override;
};

// Tints the node's colour to a target colour.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    [[nodiscard]] TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B to_;
    Color3B from_;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    [[nodiscard]] DelayTime* clone() const override;
    [[nodiscard]] DelayTime* reverse() const override;
    void update(float t) override;
};

// Runs actions one after another. Accepts any number of actions; nullptr arguments are
// ignored, so a trailing nullptr is allowed.
class Sequence : public ActionInterval {
public:
    template <typename... Actions>
    static Sequence* create(Actions... actions) {
        std::vector<FiniteTimeAction*> list;
        (appendAction(list, actions), ...);
        return create(list);
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    [[nodiscard]] Sequence* clone() const override;
    [[nodiscard]] Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    static void appendAction(std::vector<FiniteTimeAction*>& list, FiniteTimeAction* action) {
        if (action) list.push_back(action);
    }
    static void appendAction(std::vector<FiniteTimeAction*>&, std::nullptr_t) {}

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<float> ends_;  // cumulative end times in seconds
    int current_ = -1;         // index of the action that last got an update
    bool currentStarted_ = false;
    bool holdingLast_ = false;  // the last timed action ended and stays bound until stop()
};

// Runs actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <typename... Actions>
    static Spawn* create(Actions... actions) {
        std::vector<FiniteTimeAction*> list;
        (appendAction(list, actions), ...);
        return create(list);
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    [[nodiscard]] Spawn* clone() const override;
    [[nodiscard]] Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    static void appendAction(std::vector<FiniteTimeAction*>& list, FiniteTimeAction* action) {
        if (action) list.push_back(action);
    }
    static void appendAction(std::vector<FiniteTimeAction*>&, std::nullptr_t) {}

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    [[nodiscard]] Repeat* clone() const override;
    [[nodiscard]] Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;  // runs finished so far
    bool innerRunning_ = false;
};

// Runs an interval action again and again until stopped; never done.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    [[nodiscard]] RepeatForever* clone() const override;
    [[nodiscard]] RepeatForever* reverse() const override;
    [[nodiscard]] bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    [[nodiscard]] ActionInterval* getInnerAction() const { return inner_; }

private:
    RefPtr<ActionInterval> inner_;
};

// Runs an action on another node (the target of this action is ignored).
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    ~TargetedAction() override;
    [[nodiscard]] TargetedAction* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<Node> forcedTarget_;
    RefPtr<FiniteTimeAction> inner_;
};

// --- Instant actions -----------------------------------------------------------------

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    [[nodiscard]] CallFunc* clone() const override;
    [[nodiscard]] CallFunc* reverse() const override;
    void update(float t) override;

private:
    std::function<void()> function_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    [[nodiscard]] Show* clone() const override;
    [[nodiscard]] ActionInstant* reverse() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    [[nodiscard]] Hide* clone() const override;
    [[nodiscard]] ActionInstant* reverse() const override;
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    [[nodiscard]] ToggleVisibility* clone() const override;
    [[nodiscard]] ToggleVisibility* reverse() const override;
    void update(float t) override;
};

// Removes the target from its parent (with cleanup, which stops its actions). In a sequence,
// the instant actions right after it (calls, hide, place) still run at once; timed ones do not.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    [[nodiscard]] RemoveSelf* clone() const override;
    [[nodiscard]] RemoveSelf* reverse() const override;
    void update(float t) override;
};

// Sets the target's position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    [[nodiscard]] Place* clone() const override;
    void update(float t) override;

private:
    Vec2 position_;
};

}  // namespace engine
