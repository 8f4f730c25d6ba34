/*
 * Maps the progress of a timed action through easing curves before an inner action sees it. The
 * free functions are pure float formulas. ActionEase wraps an inner ActionInterval, takes over its
 * duration, forwards start and stop to it, and hands it ease(t) in place of t on each update.
 * Three macros generate the concrete classes, one for curves without a parameter, one for a rate
 * and one for a period. An ease must be given its inner action through create() or
 * initWithAction() before it is started or updated, because those steps use inner_ directly.
 */
#include "engine/core/Ease.h"

#include <cassert>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

namespace easing {

namespace {
// Controls how far the back curves swing past their ends. With this value backIn reaches its
// lowest point, about -0.1, near t = 0.42.
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

// At rate 2, t = 0.5 gives 0.25: a rate above 1 starts slowly, a rate below 1 starts fast, and 1
// is linear.
float easeIn(float t, float rate) {
    return std::pow(t, rate);
}

// Inverse function of easeIn at the same rate: at rate 2, t = 0.5 gives about 0.707, and easeIn
// turns that back into 0.5.
float easeOut(float t, float rate) {
    return std::pow(t, 1.0f / rate);
}

// Doubles t so that each half of the run covers one unit, then scales each half to 0.5. At rate 2,
// t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 0.875, so the halves mirror each other
// about the midpoint.
float easeInOut(float t, float rate) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

// Four parabolas joined end to end. Because 7.5625 is 2.75 squared, the first reaches exactly 1 at
// t = 1/2.75. Each later one is shifted to its own centre and raised so that it equals 1 at both
// ends: the second starts at 7.5625 * (0.5/2.75)^2 + 0.75 = 0.25 + 0.75. Changing one constant
// alone opens a jump between pieces.
float bounceOut(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Plays bounceOut backwards in both time and value, so the small bounces come first.
float bounceIn(float t) {
    return 1.0f - bounceOut(1.0f - t);
}

float bounceInOut(float t) {
    if (t < 0.5f) return bounceIn(t * 2.0f) * 0.5f;
    return bounceOut(t * 2.0f - 1.0f) * 0.5f + 0.5f;
}

// A sine wave whose amplitude grows by 2^(10(t-1)). The result leaves the 0 to 1 range on the way.
float elasticIn(float t, float period) {
    // The formula is not exactly 0 at t = 0 (the amplitude there is still 2^-10), so the end
    // points are returned as they are.
    if (t <= 0.0f || t >= 1.0f) return t;
    // A quarter-period shift puts the sine at -1 when the shifted t is 0, which makes the curve
    // arrive at 1.
    float s = period / 4.0f;
    t -= 1.0f;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * static_cast<float>(kPi) / period);
}

float elasticOut(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t;
    float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) *
               std::sin((t - s) * 2.0f * static_cast<float>(kPi) / period) +
           1.0f;
}

// Both branches meet at 0.5: halfway, the shifted t is 0, the power is 1 and the sine is -1,
// giving 0.5 from the left and -0.5 + 1 from the right.
float elasticInOut(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t;
    t *= 2.0f;
    // The period is a divisor below, so zero is replaced by 0.45 before use.
    if (period == 0.0f) period = 0.3f * 1.5f;
    float s = period / 4.0f;
    t -= 1.0f;
    if (t < 0.0f)
        return -0.5f * std::pow(2.0f, 10.0f * t) *
               std::sin((t - s) * 2.0f * static_cast<float>(kPi) / period);
    return std::pow(2.0f, -10.0f * t) *
               std::sin((t - s) * 2.0f * static_cast<float>(kPi) / period) * 0.5f +
           1.0f;
}

float backIn(float t) {
    const float o = kBackOvershoot;
    return t * t * ((o + 1.0f) * t - o);
}

// backIn mirrored about the centre: it climbs past 1 and settles back, to about 1.1 at the
// highest.
float backOut(float t) {
    const float o = kBackOvershoot;
    t -= 1.0f;
    return t * t * ((o + 1.0f) * t + o) + 1.0f;
}

float backInOut(float t) {
    const float o = kBackOvershoot * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return (t * t * ((o + 1.0f) * t - o)) / 2.0f;
    t -= 2.0f;
    return (t * t * ((o + 1.0f) * t + o)) / 2.0f + 1.0f;
}

float sineIn(float t) {
    return -std::cos(t * static_cast<float>(kPi) / 2.0f) + 1.0f;
}
float sineOut(float t) {
    return std::sin(t * static_cast<float>(kPi) / 2.0f);
}
// Half a cosine wave, flipped and shifted: t = 0.5 gives -0.5 * (0 - 1) = 0.5, with zero slope at
// both ends.
float sineInOut(float t) {
    return -0.5f * (std::cos(static_cast<float>(kPi) * t) - 1.0f);
}

float quarticIn(float t) {
    return t * t * t * t;
}

// Shifting t to the range -1 to 0 mirrors quarticIn: t = 0.5 gives -(0.0625 - 1) = 0.9375.
float quarticOut(float t) {
    t -= 1.0f;
    return -(t * t * t * t - 1.0f);
}

float quarticInOut(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t * t * t;
    t -= 2.0f;
    return -0.5f * (t * t * t * t - 2.0f);
}

}  // namespace easing

// --- ActionEase ------------------------------------------------------------------------------

ActionEase::~ActionEase() = default;

// The duration is read once, here, so a later change to the inner action's duration does not reach
// the ease. A null action fails the assert in debug builds and returns false elsewhere.
bool ActionEase::initWithAction(ActionInterval* action) {
    assert(action && "an ease needs an inner action: check its create()");
    if (!action) return false;
    initWithDuration(action->getDuration());
    inner_ = action;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Tolerates an ease that has no inner action, and stops the inner action before its own base
// state.
void ActionEase::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

// The end is passed as exactly 1, bypassing the curve, so float rounding in a formula cannot leave
// the inner action just short of its final state. Before that the inner action may receive values
// below 0 or above 1 from the back and elastic curves and has to cope with them.
void ActionEase::update(float t) {
    inner_->update(t >= 1.0f ? 1.0f : ease(t));
}

// --- Concrete eases --------------------------------------------------------------------------

#define ENGINE_DEFINE_EASE(Name, Reverse, Formula)                          \
    Name* Name::create(ActionInterval* action) {                            \
        assert(action&& #Name "::create(nullptr): check the inner action"); \
        if (!action) return nullptr;                                        \
        auto* e = new Name();                                               \
        e->initWithAction(action);                                          \
        e->autorelease();                                                   \
        return e;                                                           \
    }                                                                       \
    Name* Name::clone() const {                                             \
        return Name::create(inner_->clone());                               \
    }                                                                       \
    ActionEase* Name::reverse() const {                                     \
        ActionInterval* r = inner_->reverse();                              \
        return Reverse::create(r ? r : inner_->clone());                    \
    }                                                                       \
    float Name::ease(float t) const {                                       \
        return Formula;                                                     \
    }

// Same shape as the macro above, with rate_ stored after initWithAction() and passed on by
// clone(). If the inner action's reverse() returns null, the reversed ease wraps a plain clone of
// it. Formula is expanded inside ease(), which is why it can name t and rate_.
#define ENGINE_DEFINE_RATE_EASE(Name, Reverse, Formula)                     \
    Name* Name::create(ActionInterval* action, float rate) {                \
        assert(action&& #Name "::create(nullptr): check the inner action"); \
        if (!action) return nullptr;                                        \
        auto* e = new Name();                                               \
        e->initWithAction(action);                                          \
        e->rate_ = rate;                                                    \
        e->autorelease();                                                   \
        return e;                                                           \
    }                                                                       \
    Name* Name::clone() const {                                             \
        return Name::create(inner_->clone(), rate_);                        \
    }                                                                       \
    EaseRateAction* Name::reverse() const {                                 \
        ActionInterval* r = inner_->reverse();                              \
        return Reverse::create(r ? r : inner_->clone(), 1.0f / rate_);      \
    }                                                                       \
    float Name::ease(float t) const {                                       \
        return Formula;                                                     \
    }

// The period is carried unchanged into both the clone and the reversed ease.
#define ENGINE_DEFINE_ELASTIC_EASE(Name, Reverse, Formula)                  \
    Name* Name::create(ActionInterval* action, float period) {              \
        assert(action&& #Name "::create(nullptr): check the inner action"); \
        if (!action) return nullptr;                                        \
        auto* e = new Name();                                               \
        e->initWithAction(action);                                          \
        e->period_ = period;                                                \
        e->autorelease();                                                   \
        return e;                                                           \
    }                                                                       \
    Name* Name::clone() const {                                             \
        return Name::create(inner_->clone(), period_);                      \
    }                                                                       \
    EaseElastic* Name::reverse() const {                                    \
        ActionInterval* r = inner_->reverse();                              \
        return Reverse::create(r ? r : inner_->clone(), period_);           \
    }                                                                       \
    float Name::ease(float t) const {                                       \
        return Formula;                                                     \
    }

// The second argument is the class that reverse() builds: In and Out variants name each other,
// InOut variants name themselves. Both classes of a pair must come from the same macro, since
// reverse() calls the other's create() with the same kind of arguments.
ENGINE_DEFINE_RATE_EASE(EaseIn, EaseOut, easing::easeIn(t, rate_))
ENGINE_DEFINE_RATE_EASE(EaseOut, EaseIn, easing::easeOut(t, rate_))
ENGINE_DEFINE_RATE_EASE(EaseInOut, EaseInOut, easing::easeInOut(t, rate_))
ENGINE_DEFINE_EASE(EaseBounceIn, EaseBounceOut, easing::bounceIn(t))
ENGINE_DEFINE_EASE(EaseBounceOut, EaseBounceIn, easing::bounceOut(t))
ENGINE_DEFINE_EASE(EaseBounceInOut, EaseBounceInOut, easing::bounceInOut(t))
ENGINE_DEFINE_ELASTIC_EASE(EaseElasticIn, EaseElasticOut, easing::elasticIn(t, period_))
ENGINE_DEFINE_ELASTIC_EASE(EaseElasticOut, EaseElasticIn, easing::elasticOut(t, period_))
ENGINE_DEFINE_ELASTIC_EASE(EaseElasticInOut, EaseElasticInOut, easing::elasticInOut(t, period_))
ENGINE_DEFINE_EASE(EaseBackIn, EaseBackOut, easing::backIn(t))
ENGINE_DEFINE_EASE(EaseBackOut, EaseBackIn, easing::backOut(t))
ENGINE_DEFINE_EASE(EaseBackInOut, EaseBackInOut, easing::backInOut(t))
ENGINE_DEFINE_EASE(EaseSineIn, EaseSineOut, easing::sineIn(t))
ENGINE_DEFINE_EASE(EaseSineOut, EaseSineIn, easing::sineOut(t))
ENGINE_DEFINE_EASE(EaseSineInOut, EaseSineInOut, easing::sineInOut(t))
ENGINE_DEFINE_EASE(EaseQuarticIn, EaseQuarticOut, easing::quarticIn(t))
ENGINE_DEFINE_EASE(EaseQuarticOut, EaseQuarticIn, easing::quarticOut(t))
ENGINE_DEFINE_EASE(EaseQuarticInOut, EaseQuarticInOut, easing::quarticInOut(t))

}  // namespace engine
