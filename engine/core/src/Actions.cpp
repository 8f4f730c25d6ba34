/*
 * Implements the actions that change a node over time, the containers that combine them and the
 * instant ones that act in a single call. A create() method only stores parameters;
 * startWithTarget() reads the node's state, update() turns a progress value into a new state, and
 * stop() ends the run. Progress runs from 0 to 1, but an ease may take it past the end or back.
 * Containers translate their own progress into that of their children and must start, update and
 * stop them in that order. A child's update can stop its container, so containers check target_
 * again after such calls.
 */
#include "engine/core/Actions.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

namespace {

// Tolerance for comparing times at a boundary, in seconds for Sequence and Spawn and in rounds for
// Repeat. Without it, rounding could leave an action just short of its end and delay its finish by
// a frame.
constexpr double kBoundaryEpsilon = 1e-6;

// Hands the new object to the autorelease pool, so a create() result that nobody retains goes away
// when the pool is cleared. Code that keeps an action longer must hold its own reference.
template <typename T>
T* finish(T* action) {
    action->autorelease();
    return action;
}

// Works in float so that a falling value does not wrap around. The clamp is for an ease that
// overshoots: from 200 to 250 at t = 1.2 gives 260, which is stored as 255.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

// --- MoveBy / MoveTo -------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    return finish(a);
}

// Copies the parameters only; the start position belongs to a run and is read afresh when the copy
// starts.
MoveBy* MoveBy::clone() const {
    return MoveBy::create(duration_, delta_);
}
MoveBy* MoveBy::reverse() const {
    return MoveBy::create(duration_, -delta_);
}

// Both positions begin equal, so the first update() sees no outside movement unless something
// moves the node in between.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = previousPosition_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Moves made by others since the last frame shift our start: concurrent moves add up.
    Vec2 current = target_->getPosition();
    // With a start of 0 and a delta of 100, the node is at 50 when t = 0.5. If other code pushes
    // it to 60, the start becomes 10 and t = 0.6 gives 70 instead of 60.
    startPosition_ += current - previousPosition_;
    Vec2 next = startPosition_ + delta_ * t;
    target_->setPosition(next);
    previousPosition_ = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->endPosition_ = position;
    return finish(a);
}

MoveTo* MoveTo::clone() const {
    return MoveTo::create(duration_, endPosition_);
}

// The distance can be known only now, since the node may have moved after create(). The inherited
// update() then works with a delta, so a concurrent move shifts the final position away from
// endPosition_ by the same amount.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = endPosition_ - target->getPosition();
}

// --- JumpBy / JumpTo -------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->height_ = height;
    // With zero jumps the hop term in update() would stay 0 and the node would slide without
    // leaving the line, so at least one is forced.
    a->jumps_ = std::max(1, jumps);
    return finish(a);
}

JumpBy* JumpBy::clone() const {
    return JumpBy::create(duration_, delta_, height_, jumps_);
}
// Only the displacement is negated. The height keeps its sign, so the way back arcs to the same
// side.
JumpBy* JumpBy::reverse() const {
    return JumpBy::create(duration_, Vec2(-delta_.x, -delta_.y), height_, jumps_);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = previousPosition_ = target->getPosition();
}

// Adds a straight move to a row of parabolas, one for each jump, and takes in outside movement in
// the same way as MoveBy::update().
void JumpBy::update(float t) {
    if (!target_) return;
    // The fraction is the progress within the current hop. With 2 jumps, t = 0.25 gives 0.5, the
    // top, where 4 * 0.5 * 0.5 = 1 yields the full height; t = 0.5 gives 0, back on the line.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // Past the end the node stays on the line: without this, an overshooting ease would begin one
    // more hop.
    if (t >= 1.0f) frac = 0.0f;
    float y = height_ * 4.0f * frac * (1.0f - frac) + delta_.y * t;
    float x = delta_.x * t;
    Vec2 current = target_->getPosition();
    startPosition_ += current - previousPosition_;
    Vec2 next = startPosition_ + Vec2(x, y);
    target_->setPosition(next);
    previousPosition_ = next;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* a = new JumpTo();
    a->initWithDuration(duration);
    a->endPosition_ = position;
    a->height_ = height;
    a->jumps_ = std::max(1, jumps);
    return finish(a);
}

JumpTo* JumpTo::clone() const {
    return JumpTo::create(duration_, endPosition_, height_, jumps_);
}

// As in MoveTo, the displacement is measured from where the node stands at the start, not from
// where it stood at create().
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = endPosition_ - target->getPosition();
}

// --- ScaleTo / ScaleBy -----------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return finish(a);
}

ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(duration_, endX_, endY_);
}

// The starting scale is read here, so a ScaleTo placed late in a Sequence continues from whatever
// the earlier actions left.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Exactly the end value at the end; an ease that overshoots (elastic, back) takes the
    // scale past it and back.
    if (t == 1.0f)
        target_->setScale(startX_ + deltaX_, startY_ + deltaY_);
    else
        target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->endX_ = scaleX;  // factors, applied at start
    a->endY_ = scaleY;
    return finish(a);
}

ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(duration_, endX_, endY_);
}

// Undoing a factor means multiplying by its reciprocal, so 4 becomes 0.25. A factor of 0 has no
// reciprocal and stays 0, which avoids a division by zero.
ScaleBy* ScaleBy::reverse() const {
    return ScaleBy::create(duration_, endX_ != 0.0f ? 1.0f / endX_ : 0.0f,
                           endY_ != 0.0f ? 1.0f / endY_ : 0.0f);
}

// Turns the factors into differences from the current scale, the form in which ScaleTo::update()
// applies them. A node at scale 2 with factor 1.5 gets a delta of 2 * 1.5 - 2 = 1 and ends at 3.
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

// --- RotateTo / RotateBy ---------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->end_ = degrees;
    return finish(a);
}

RotateTo* RotateTo::clone() const {
    return RotateTo::create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // Picks the shorter way round. fmod keeps the sign, so the difference lies between -360 and
    // 360 and needs correcting on both sides. From 10 to 350 it is 340, which becomes -20; the
    // node ends at -10, the same direction as 350 but not the same number. Exactly 180 is left as
    // it is.
    float diff = std::fmod(end_ - start_, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    diff_ = diff;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->angle_ = degrees;
    return finish(a);
}

RotateBy* RotateBy::clone() const {
    return RotateBy::create(duration_, angle_);
}
RotateBy* RotateBy::reverse() const {
    return RotateBy::create(duration_, -angle_);
}

// The angle is applied in full here, with no search for a shorter way: 720 degrees makes two whole
// turns, where RotateTo would reduce them to none.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + angle_ * t);
}

// --- Fades and tint --------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->to_ = opacity;
    return finish(a);
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(duration_, to_);
}

// The fade begins at the opacity the node has now, so a fade that replaces an unfinished one
// continues without a jump.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

// Fixes only the end value. Nothing sets the node to 0 first, so a node that is already fully
// opaque shows no change.
FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    a->to_ = 255;
    return finish(a);
}

FadeIn* FadeIn::clone() const {
    return FadeIn::create(duration_);
}
// The opposite is a fade to 0, whatever opacity the node had before; the earlier value is not
// remembered.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->to_ = 0;
    return finish(a);
}

FadeOut* FadeOut::clone() const {
    return FadeOut::create(duration_);
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->initWithDuration(duration);
    a->to_ = color;
    return finish(a);
}

TintTo* TintTo::clone() const {
    return TintTo::create(duration_, to_);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

// The three channels are blended and clamped separately, so an overshooting ease can saturate one
// of them while the others still move.
void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(
        {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

// --- DelayTime -------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return finish(a);
}

DelayTime* DelayTime::clone() const {
    return DelayTime::create(duration_);
}
DelayTime* DelayTime::reverse() const {
    return DelayTime::create(duration_);
}
// A delay acts through its duration alone: Sequence::create() counts it into ends_, which pushes
// back the start of what follows.
void DelayTime::update(float) {}

// --- Sequence --------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Sequence();
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        // Null entries are dropped before either list grows, so actions_ and ends_ keep matching
        // indices.
        if (!action) continue;
        a->actions_.emplace_back(action);
        total += action->getDuration();
        // Each entry is the time at which that action ends, counted from the start of the
        // sequence: durations 1, 0 and 2 give 1, 1 and 3. The sum is kept in double so that
        // rounding does not build up over a long list.
        a->ends_.push_back(static_cast<float>(total));
    }
    a->initWithDuration(static_cast<float>(total));
    return finish(a);
}

Sequence::~Sequence() = default;

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    // The children are copied too, because an action holds the state of one run, such as its
    // target and start position; shared children would mix two runs.
    for (FiniteTimeAction* action : actions_) copies.push_back(action->clone());
    return Sequence::create(copies);
}

// Plays the opposites in backward order. A child whose reverse() returns null is put in as a plain
// copy, so the total duration does not lose its share.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        reversed.push_back(r ? r : (*it)->clone());
    }
    return Sequence::create(reversed);
}

// No child starts here. update() starts each one when its turn comes, so that a MoveTo, for
// example, measures its distance from where the previous action left the node.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = -1;
    currentStarted_ = false;
    holdingLast_ = false;
}

void Sequence::stop() {
    // Only a child that was started and not yet stopped needs stopping. After a zero-length last
    // action current_ equals the number of actions, hence the upper bound check.
    if (current_ >= 0 && currentStarted_ && current_ < static_cast<int>(actions_.size()))
        actions_[static_cast<size_t>(current_)]->stop();
    currentStarted_ = false;
    holdingLast_ = false;
    ActionInterval::stop();
}

// Converts progress to seconds, then walks the list from the current child on. One long frame may
// finish several: with ends at 1, 1 and 3, a jump to 1.5 s finishes the first, runs the second and
// takes the third to (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    if (!target_) return;
    // Kept in a local because a child can stop this sequence, which clears target_, while the
    // calls after RemoveSelf below still need the node.
    Node* target = target_;
    double now = t >= 1.0f ? static_cast<double>(duration_) : t * static_cast<double>(duration_);
    int count = static_cast<int>(actions_.size());
    if (holdingLast_) {
        // The last timed action has reached its end and stays bound until the sequence
        // stops: an ease that brings the time back (bounce out) moves it back within it.
        // An ease past the end (back, elastic) takes it past its end as well.
        size_t last = static_cast<size_t>(count - 1);
        double start = last == 0 ? 0.0 : ends_[last - 1];
        // Beyond the end the time is left uncapped so the overshoot reaches the child. With two
        // actions of 1 s each, t = 1.1 means 2.2 s and a local progress of 1.2.
        double raw = t > 1.0f ? t * static_cast<double>(duration_) : now;
        double local = (raw - start) / (ends_[last] - start);
        // Time brought back to before the last action holds it at its own start. The earlier
        // actions are finished and are not run again.
        actions_[last]->update(static_cast<float>(std::max(local, 0.0)));
        return;
    }
    // Finish every action that ends by now (in order, so callbacks run in order), then
    // advance the one that is in progress.
    for (int i = std::max(current_, 0); i < count; ++i) {
        FiniteTimeAction* action = actions_[static_cast<size_t>(i)];
        double start = i == 0 ? 0.0 : ends_[static_cast<size_t>(i - 1)];
        double end = ends_[static_cast<size_t>(i)];
        if (start > now + kBoundaryEpsilon) break;
        // This branch is for the first action, while current_ is still -1. After a finish current_
        // already names the next action with currentStarted_ false, so later ones start in the
        // second branch.
        if (i != current_) {
            current_ = i;
            currentStarted_ = true;
            action->startWithTarget(target);
        } else if (!currentStarted_) {
            currentStarted_ = true;
            action->startWithTarget(target);
        }
        // An action passed within one frame still gets exactly 1.0 and thus reaches its end state
        // before the next one reads the node. A zero-length action ends where it starts, so it
        // runs in the same pass.
        if (end <= now + kBoundaryEpsilon) {
            action->update(1.0f);
            // A last action that takes time is held rather than stopped; a last action of zero
            // length falls through, so it runs once and is stopped.
            if (i == count - 1 && end > start) {
                if (!target_) return;
                holdingLast_ = true;
                return;
            }
            action->stop();
            currentStarted_ = false;
            // A callback may have stopped this sequence (e.g. stopAllActions on the node).
            if (!target_) {
                // Removing the node with RemoveSelf stopped it: the calls that follow at once
                // in this sequence still run ("fade, leave, then tell the scene"). The node is
                // kept alive by the action manager until the end of its update.
                if (dynamic_cast<RemoveSelf*>(action)) {
                    for (int j = i + 1; j < count; ++j) {
                        FiniteTimeAction* next = actions_[static_cast<size_t>(j)];
                        // A timed action cannot be played on a node whose sequence has ended, so
                        // the run of immediate calls stops at the first one.
                        if (next->getDuration() > 0.0f) break;
                        // target_ is already null at this point, so the saved pointer is passed
                        // on.
                        next->startWithTarget(target);
                        next->update(1.0f);
                        next->stop();
                    }
                }
                return;
            }
            // Moves on before the next action starts; with currentStarted_ false, a stop() in
            // between does not stop the finished one twice.
            current_ = i + 1;
            continue;
        }
        // The end lies beyond now and the start does not, within the tolerance, so the divisor is
        // positive. The tolerance can still make the result slightly negative, which the clamp
        // removes.
        double local = (now - start) / (end - start);
        action->update(static_cast<float>(std::clamp(local, 0.0, 1.0)));
        break;
    }
}

// --- Spawn -----------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Spawn();
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        a->actions_.emplace_back(action);
        // The spawn lasts as long as its longest part; shorter ones finish early inside update().
        longest = std::max(longest, action->getDuration());
    }
    a->finished_.assign(a->actions_.size(), false);
    a->initWithDuration(longest);
    return finish(a);
}

Spawn::~Spawn() = default;

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : actions_) copies.push_back(action->clone());
    return Spawn::create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : actions_) {
        FiniteTimeAction* r = action->reverse();
        reversed.push_back(r ? r : action->clone());
    }
    return Spawn::create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The flags are reset on each start, since a Repeat runs the same object again and would
    // otherwise find all parts finished.
    finished_.assign(actions_.size(), false);
    // All parts start together and so read the same initial state, unlike those of a Sequence.
    for (FiniteTimeAction* action : actions_) action->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) {
            // Marked before the call, so a nested stop() passes over this part.
            finished_[i] = true;
            actions_[i]->stop();
        }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!target_) return;
    double now = t >= 1.0f ? static_cast<double>(duration_) : t * static_cast<double>(duration_);
    for (size_t i = 0; i < actions_.size(); ++i) {
        // A finished part stays finished: an ease that brings the time back does not revive it.
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_[i];
        double d = action->getDuration();
        if (d > 0.0 && d + kBoundaryEpsilon >= static_cast<double>(duration_)) {
            // The longest parts follow the spawn's own time, also where an ease takes it past
            // the end or back from it (elastic, back, bounce); they stop with the spawn.
            action->update(t);
            if (!target_) return;
            continue;
        }
        // Shorter parts run on their own scale and are capped at 1. In a 2 s spawn a 0.5 s part is
        // at 0.2 / 0.5 = 0.4 when t = 0.1 and done when t = 0.25. A zero-length part gets 1.0 on
        // the first update.
        double local = d > 0.0 && now + kBoundaryEpsilon < d ? now / d : 1.0;
        action->update(static_cast<float>(local));
        // The part may have stopped the whole spawn, and stop() has then dealt with the remaining
        // parts.
        if (!target_) return;
        if (local >= 1.0) {
            finished_[i] = true;
            action->stop();
        }
    }
}

// --- Repeat ----------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    assert(action && "Repeat::create(nullptr): check the inner action's create()");
    // Asserts vanish in builds with NDEBUG; there the caller gets null, and the containers skip
    // null entries.
    if (!action) return nullptr;
    auto* a = new Repeat();
    a->inner_ = action;
    // A count of 0 is treated as 1.
    a->times_ = std::max(1u, times);
    a->initWithDuration(action->getDuration() * static_cast<float>(a->times_));
    return finish(a);
}

Repeat::~Repeat() = default;

Repeat* Repeat::clone() const {
    return Repeat::create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return Repeat::create(r ? r : inner_->clone(), times_);
}

// The inner action is started by update(), at the beginning of each round, so innerRunning_ tells
// stop() whether there is anything to stop.
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

// Measures progress in rounds and completes each one that has passed. With 4 rounds, t = 0.6 means
// 2.4: if one round was done, the second is finished, and the third is started and set to 0.4.
void Repeat::update(float t) {
    if (!target_) return;
    Node* target = target_;
    double runs = t >= 1.0f ? static_cast<double>(times_) : t * static_cast<double>(times_);
    while (completed_ < times_ && runs + kBoundaryEpsilon >= completed_ + 1.0) {
        if (!innerRunning_) {
            inner_->startWithTarget(target);
            innerRunning_ = true;
        }
        // Each round is brought to its exact end before the next one starts. A MoveBy therefore
        // sets off from where the last round ended, and the distances add up.
        inner_->update(1.0f);
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
        if (!target_) return;
    }
    // After the last round later updates do nothing, even if an ease brings the time back.
    if (completed_ < times_) {
        if (!innerRunning_) {
            inner_->startWithTarget(target);
            innerRunning_ = true;
        }
        inner_->update(static_cast<float>(std::clamp(runs - completed_, 0.0, 1.0)));
    }
}

// --- RepeatForever ---------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    assert(action && "RepeatForever::create(nullptr): check the inner action's create()");
    if (!action) return nullptr;
    auto* a = new RepeatForever();
    a->inner_ = action;
    a->initWithDuration(action->getDuration());
    return finish(a);
}

RepeatForever::~RepeatForever() = default;

RepeatForever* RepeatForever::clone() const {
    return RepeatForever::create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return RepeatForever::create(r ? r : inner_->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// Drives the inner action by elapsed time instead of by progress, since an endless action has no
// end to measure progress against.
void RepeatForever::step(float dt) {
    if (!target_) return;
    Node* target = target_;
    inner_->step(dt);
    // Carry the time past the end into the next round so long runs do not drift.
    int rounds = 0;
    // The inner step may stop this action, hence the check of target_. The cap on rounds ends the
    // loop when the inner duration is tiny compared with the frame time.
    while (target_ && inner_->isDone() && rounds++ < 1000) {
        // Read before the inner action is restarted. A 0.5 s action that stands at 0.7 s passes
        // 0.2 s on to the next round.
        double over = static_cast<double>(inner_->getElapsed()) - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target);
        if (inner_->getDuration() <= 0.0f) break;  // zero-length inner: once per frame
        inner_->step(static_cast<float>(std::max(0.0, over)));
    }
}

// --- TargetedAction --------------------------------------------------------------------------

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    assert(target && action && "TargetedAction needs a node and an action");
    if (!target || !action) return nullptr;
    auto* a = new TargetedAction();
    a->forcedTarget_ = target;
    a->inner_ = action;
    a->initWithDuration(action->getDuration());
    return finish(a);
}

TargetedAction::~TargetedAction() = default;

TargetedAction* TargetedAction::clone() const {
    // The copy acts on the same node; only the inner action is duplicated.
    return TargetedAction::create(forcedTarget_, inner_->clone());
}

// The base class records the node this action runs on, while the inner action works on
// forcedTarget_. Stopping the actions of the first node therefore ends the effect on the second.
void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(forcedTarget_);
}

void TargetedAction::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// Progress is passed on unclamped, so overshoot from an ease reaches the inner action.
void TargetedAction::update(float t) {
    inner_->update(t);
}

// --- Instant actions -------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* a = new CallFunc();
    a->function_ = std::move(function);
    return finish(a);
}

CallFunc* CallFunc::clone() const {
    return CallFunc::create(function_);
}
CallFunc* CallFunc::reverse() const {
    return CallFunc::create(function_);
}

// Every update() runs the function. That it runs once per round relies on the containers, which
// stop a zero-length action right after its first update(1.0).
void CallFunc::update(float) {
    if (function_) {
        // Copy: the function may destroy this action (e.g. by stopping all actions).
        auto function = function_;
        function();
    }
}

Show* Show::create() {
    return finish(new Show());
}
Show* Show::clone() const {
    return Show::create();
}
ActionInstant* Show::reverse() const {
    return Hide::create();
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return finish(new Hide());
}
Hide* Hide::clone() const {
    return Hide::create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return finish(new ToggleVisibility());
}
ToggleVisibility* ToggleVisibility::clone() const {
    return ToggleVisibility::create();
}
// Toggling is its own opposite.
ToggleVisibility* ToggleVisibility::reverse() const {
    return ToggleVisibility::create();
}
// A second update() in the same run would undo the first, so this too relies on being updated
// once.
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create() {
    return finish(new RemoveSelf());
}
RemoveSelf* RemoveSelf::clone() const {
    return RemoveSelf::create();
}
RemoveSelf* RemoveSelf::reverse() const {
    return RemoveSelf::create();
}
// The cleanup also stops the node's actions, including a Sequence that is executing this very
// call. Sequence::update() checks for that case by type, so a different action that removes the
// node does not get the same treatment.
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(true);
}

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->position_ = position;
    return finish(a);
}
Place* Place::clone() const {
    return Place::create(position_);
}
// A MoveBy running at the same time takes the jump into its start position and continues from the
// new place.
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

}  // namespace engine
