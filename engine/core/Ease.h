/*
 * Declares decorators that wrap an interval action and warp the progress it is given. ActionEase
 * holds the wrapped action and leaves ease() pure virtual, so a concrete class supplies just its
 * curve; two intermediate bases add a stored rate or period. The concrete classes are stamped out
 * by three macros, undefined again at the end so that they do not leak into including files. The
 * curve maths is also declared as free functions, callable without an action object.
 */
#pragma once
// Eases reshape the time of an inner interval action with the standard easing equations.
// The plain functions in engine::easing map t in [0, 1] to eased progress.

#include "engine/core/Action.h"

namespace engine {

namespace easing {
// With rate 2, t = 0.5 gives 0.25: a slow start for rates above 1.
float easeIn(float t, float rate);     // t^rate
// The rate is a divisor here, so it must not be 0. With rate 2, t = 0.5 gives about 0.71.
float easeOut(float t, float rate);    // t^(1/rate)
float easeInOut(float t, float rate);  // halves of easeIn mirrored
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
// The result leaves [0, 1]: t = 0.5 gives about -0.09, so the eased action must cope with progress
// below 0.
float backIn(float t);  // overshoot 1.70158
float backOut(float t);
float backInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float quarticIn(float t);
float quarticOut(float t);
float quarticInOut(float t);
}  // namespace easing

// Base of every ease: runs an inner action with eased time.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The pointer is borrowed: inner_ keeps its own reference.
    [[nodiscard]] ActionInterval* getInnerAction() const { return inner_; }
    // The eased progress for t.
    [[nodiscard]] virtual float ease(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* action);
    RefPtr<ActionInterval> inner_;
};

// Eases with a rate parameter.
class EaseRateAction : public ActionEase {
public:
    [[nodiscard]] float getRate() const { return rate_; }

protected:
    float rate_ = 2.0f;
};

// Eases with a period parameter.
class EaseElastic : public ActionEase {
public:
    [[nodiscard]] float getPeriod() const { return period_; }

protected:
    float period_ = 0.3f;
};

// clone() keeps the exact type, while reverse() promises just the base, which leaves room for the
// reverse to be a different ease class.
#define ENGINE_DECLARE_EASE(Name)                           \
    class Name : public ActionEase {                        \
    public:                                                 \
        static Name* create(ActionInterval* action);        \
        [[nodiscard]] Name* clone() const override;         \
        [[nodiscard]] ActionEase* reverse() const override; \
        [[nodiscard]] float ease(float t) const override;   \
    };

// reverse() returns EaseRateAction, so callers can still read getRate() on the result.
#define ENGINE_DECLARE_RATE_EASE(Name)                           \
    class Name : public EaseRateAction {                         \
    public:                                                      \
        static Name* create(ActionInterval* action, float rate); \
        [[nodiscard]] Name* clone() const override;              \
        [[nodiscard]] EaseRateAction* reverse() const override;  \
        [[nodiscard]] float ease(float t) const override;        \
    };

// The default period repeats the initial value of period_; change both together.
#define ENGINE_DECLARE_ELASTIC_EASE(Name)                                 \
    class Name : public EaseElastic {                                     \
    public:                                                               \
        static Name* create(ActionInterval* action, float period = 0.3f); \
        [[nodiscard]] Name* clone() const override;                       \
        [[nodiscard]] EaseElastic* reverse() const override;              \
        [[nodiscard]] float ease(float t) const override;                 \
    };

// These lines only declare: a new name also needs its create, clone, reverse and ease defined, and
// must be added before the #undef lines.
ENGINE_DECLARE_RATE_EASE(EaseIn)
ENGINE_DECLARE_RATE_EASE(EaseOut)
ENGINE_DECLARE_RATE_EASE(EaseInOut)
ENGINE_DECLARE_EASE(EaseBounceIn)
ENGINE_DECLARE_EASE(EaseBounceOut)
ENGINE_DECLARE_EASE(EaseBounceInOut)
ENGINE_DECLARE_ELASTIC_EASE(EaseElasticIn)
ENGINE_DECLARE_ELASTIC_EASE(EaseElasticOut)
ENGINE_DECLARE_ELASTIC_EASE(EaseElasticInOut)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBackInOut)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseQuarticIn)
ENGINE_DECLARE_EASE(EaseQuarticOut)
ENGINE_DECLARE_EASE(EaseQuarticInOut)

#undef ENGINE_DECLARE_EASE
#undef ENGINE_DECLARE_RATE_EASE
#undef ENGINE_DECLARE_ELASTIC_EASE

}  // namespace engine
