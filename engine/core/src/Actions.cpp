#include "engine/core/Actions.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

namespace {

constexpr double BOUNDARY_EPSILON = 1e-6;

template <typename T>
T* finish(T* action) {
    action->autorelease();
    return action;
}

uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

// --- MoveBy / MoveTo -------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->_delta = delta;
    return finish(a);
}

MoveBy* MoveBy::clone() const {
    return MoveBy::create(_duration, _delta);
}
MoveBy* MoveBy::reverse() const {
    return MoveBy::create(_duration, -_delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startPosition = _previousPosition = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Moves made by others since the last frame shift our start: concurrent moves add up.
    Vec2 current = _target->getPosition();
    _startPosition += current - _previousPosition;
    Vec2 next = _startPosition + _delta * t;
    _target->setPosition(next);
    _previousPosition = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->_endPosition = position;
    return finish(a);
}

MoveTo* MoveTo::clone() const {
    return MoveTo::create(_duration, _endPosition);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    _delta = _endPosition - target->getPosition();
}

// --- JumpBy / JumpTo -------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpBy();
    a->initWithDuration(duration);
    a->_delta = delta;
    a->_height = height;
    a->_jumps = std::max(1, jumps);
    return finish(a);
}

JumpBy* JumpBy::clone() const {
    return JumpBy::create(_duration, _delta, _height, _jumps);
}
JumpBy* JumpBy::reverse() const {
    return JumpBy::create(_duration, Vec2(-_delta.x, -_delta.y), _height, _jumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startPosition = _previousPosition = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    float frac = std::fmod(t * static_cast<float>(_jumps), 1.0f);
    if (t >= 1.0f) frac = 0.0f;
    float y = _height * 4.0f * frac * (1.0f - frac) + _delta.y * t;
    float x = _delta.x * t;
    Vec2 current = _target->getPosition();
    _startPosition += current - _previousPosition;
    Vec2 next = _startPosition + Vec2(x, y);
    _target->setPosition(next);
    _previousPosition = next;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* a = new JumpTo();
    a->initWithDuration(duration);
    a->_endPosition = position;
    a->_height = height;
    a->_jumps = std::max(1, jumps);
    return finish(a);
}

JumpTo* JumpTo::clone() const {
    return JumpTo::create(_duration, _endPosition, _height, _jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    _delta = _endPosition - target->getPosition();
}

// --- ScaleTo / ScaleBy -----------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->_endX = scaleX;
    a->_endY = scaleY;
    return finish(a);
}

ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(_duration, _endX, _endY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

void ScaleTo::update(float t) {
    if (!_target) return;
    // Exactly the end value at the end; an ease that overshoots (elastic, back) takes the
    // scale past it and back.
    if (t == 1.0f)
        _target->setScale(_startX + _deltaX, _startY + _deltaY);
    else
        _target->setScale(_startX + _deltaX * t, _startY + _deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->_endX = scaleX;  // factors, applied at start
    a->_endY = scaleY;
    return finish(a);
}

ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(_duration, _endX, _endY);
}

ScaleBy* ScaleBy::reverse() const {
    return ScaleBy::create(_duration, _endX != 0.0f ? 1.0f / _endX : 0.0f,
                           _endY != 0.0f ? 1.0f / _endY : 0.0f);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _startX * _endX - _startX;
    _deltaY = _startY * _endY - _startY;
}

// --- RotateTo / RotateBy ---------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->_end = degrees;
    return finish(a);
}

RotateTo* RotateTo::clone() const {
    return RotateTo::create(_duration, _end);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    float diff = std::fmod(_end - _start, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    _diff = diff;
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(_start + _diff * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->_angle = degrees;
    return finish(a);
}

RotateBy* RotateBy::clone() const {
    return RotateBy::create(_duration, _angle);
}
RotateBy* RotateBy::reverse() const {
    return RotateBy::create(_duration, -_angle);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _angle * t);
}

// --- Fades and tint --------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->_to = opacity;
    return finish(a);
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(_duration, _to);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) _target->setOpacity(lerpByte(_from, _to, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    a->_to = 255;
    return finish(a);
}

FadeIn* FadeIn::clone() const {
    return FadeIn::create(_duration);
}
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->_to = 0;
    return finish(a);
}

FadeOut* FadeOut::clone() const {
    return FadeOut::create(_duration);
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->initWithDuration(duration);
    a->_to = color;
    return finish(a);
}

TintTo* TintTo::clone() const {
    return TintTo::create(_duration, _to);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    _target->setColor(
        {lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t), lerpByte(_from.b, _to.b, t)});
}

// --- DelayTime -------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return finish(a);
}

DelayTime* DelayTime::clone() const {
    return DelayTime::create(_duration);
}
DelayTime* DelayTime::reverse() const {
    return DelayTime::create(_duration);
}
void DelayTime::update(float) {}

// --- Sequence --------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Sequence();
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        action->retain();
        a->_actions.push_back(action);
        total += action->getDuration();
        a->_ends.push_back(static_cast<float>(total));
    }
    a->initWithDuration(static_cast<float>(total));
    return finish(a);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : _actions) action->release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : _actions) copies.push_back(action->clone());
    return Sequence::create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        reversed.push_back(r ? r : (*it)->clone());
    }
    return Sequence::create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = -1;
    _currentStarted = false;
    _holdingLast = false;
}

void Sequence::stop() {
    if (_current >= 0 && _currentStarted && _current < static_cast<int>(_actions.size()))
        _actions[static_cast<size_t>(_current)]->stop();
    _currentStarted = false;
    _holdingLast = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!_target) return;
    Node* target = _target;
    double now = t >= 1.0f ? static_cast<double>(_duration) : t * static_cast<double>(_duration);
    int count = static_cast<int>(_actions.size());
    if (_holdingLast) {
        // The last timed action has reached its end and stays bound until the sequence
        // stops: an ease that brings the time back (bounce out) moves it back within it.
        // An ease past the end (back, elastic) takes it past its end as well.
        size_t last = static_cast<size_t>(count - 1);
        double start = last == 0 ? 0.0 : _ends[last - 1];
        double raw = t > 1.0f ? t * static_cast<double>(_duration) : now;
        double local = (raw - start) / (_ends[last] - start);
        _actions[last]->update(static_cast<float>(std::max(local, 0.0)));
        return;
    }
    // Finish every action that ends by now (in order, so callbacks run in order), then
    // advance the one that is in progress.
    for (int i = std::max(_current, 0); i < count; ++i) {
        FiniteTimeAction* action = _actions[static_cast<size_t>(i)];
        double start = i == 0 ? 0.0 : _ends[static_cast<size_t>(i - 1)];
        double end = _ends[static_cast<size_t>(i)];
        if (start > now + BOUNDARY_EPSILON) break;
        if (i != _current) {
            _current = i;
            _currentStarted = true;
            action->startWithTarget(target);
        } else if (!_currentStarted) {
            _currentStarted = true;
            action->startWithTarget(target);
        }
        if (end <= now + BOUNDARY_EPSILON) {
            action->update(1.0f);
            if (i == count - 1 && end > start) {
                if (!_target) return;
                _holdingLast = true;
                return;
            }
            action->stop();
            _currentStarted = false;
            // A callback may have stopped this sequence (e.g. stopAllActions on the node).
            if (!_target) {
                // Removing the node with RemoveSelf stopped it: the calls that follow at once
                // in this sequence still run ("fade, leave, then tell the scene"). The node is
                // kept alive by the action manager until the end of its update.
                if (dynamic_cast<RemoveSelf*>(action)) {
                    for (int j = i + 1; j < count; ++j) {
                        FiniteTimeAction* next = _actions[static_cast<size_t>(j)];
                        if (next->getDuration() > 0.0f) break;
                        next->startWithTarget(target);
                        next->update(1.0f);
                        next->stop();
                    }
                }
                return;
            }
            _current = i + 1;
            continue;
        }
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
        action->retain();
        a->_actions.push_back(action);
        longest = std::max(longest, action->getDuration());
    }
    a->_finished.assign(a->_actions.size(), false);
    a->initWithDuration(longest);
    return finish(a);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : _actions) action->release();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : _actions) copies.push_back(action->clone());
    return Spawn::create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : _actions) {
        FiniteTimeAction* r = action->reverse();
        reversed.push_back(r ? r : action->clone());
    }
    return Spawn::create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (FiniteTimeAction* action : _actions) action->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) {
            _finished[i] = true;
            _actions[i]->stop();
        }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!_target) return;
    double now = t >= 1.0f ? static_cast<double>(_duration) : t * static_cast<double>(_duration);
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* action = _actions[i];
        double d = action->getDuration();
        if (d > 0.0 && d + BOUNDARY_EPSILON >= static_cast<double>(_duration)) {
            // The longest parts follow the spawn's own time, also where an ease takes it past
            // the end or back from it (elastic, back, bounce); they stop with the spawn.
            action->update(t);
            if (!_target) return;
            continue;
        }
        double local = d > 0.0 && now + BOUNDARY_EPSILON < d ? now / d : 1.0;
        action->update(static_cast<float>(local));
        if (!_target) return;
        if (local >= 1.0) {
            _finished[i] = true;
            action->stop();
        }
    }
}

// --- Repeat ----------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    assert(action && "Repeat::create(nullptr): check the inner action's create()");
    if (!action) return nullptr;
    auto* a = new Repeat();
    action->retain();
    a->_inner = action;
    a->_times = std::max(1u, times);
    a->initWithDuration(action->getDuration() * static_cast<float>(a->_times));
    return finish(a);
}

Repeat::~Repeat() {
    if (_inner) _inner->release();
}

Repeat* Repeat::clone() const {
    return Repeat::create(_inner->clone(), _times);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return Repeat::create(r ? r : _inner->clone(), _times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _innerRunning = false;
}

void Repeat::stop() {
    if (_innerRunning) _inner->stop();
    _innerRunning = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!_target) return;
    Node* target = _target;
    double runs = t >= 1.0f ? static_cast<double>(_times) : t * static_cast<double>(_times);
    while (_completed < _times && runs + BOUNDARY_EPSILON >= _completed + 1.0) {
        if (!_innerRunning) {
            _inner->startWithTarget(target);
            _innerRunning = true;
        }
        _inner->update(1.0f);
        _inner->stop();
        _innerRunning = false;
        ++_completed;
        if (!_target) return;
    }
    if (_completed < _times) {
        if (!_innerRunning) {
            _inner->startWithTarget(target);
            _innerRunning = true;
        }
        _inner->update(static_cast<float>(std::clamp(runs - _completed, 0.0, 1.0)));
    }
}

// --- RepeatForever ---------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    assert(action && "RepeatForever::create(nullptr): check the inner action's create()");
    if (!action) return nullptr;
    auto* a = new RepeatForever();
    action->retain();
    a->_inner = action;
    a->initWithDuration(action->getDuration());
    return finish(a);
}

RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}

RepeatForever* RepeatForever::clone() const {
    return RepeatForever::create(_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = _inner->reverse();
    return RepeatForever::create(r ? r : _inner->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!_target) return;
    Node* target = _target;
    _inner->step(dt);
    // Carry the time past the end into the next round so long runs do not drift.
    int rounds = 0;
    while (_target && _inner->isDone() && rounds++ < 1000) {
        double over = static_cast<double>(_inner->getElapsed()) - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(target);
        if (_inner->getDuration() <= 0.0f) break;  // zero-length inner: once per frame
        _inner->step(static_cast<float>(std::max(0.0, over)));
    }
}

// --- TargetedAction --------------------------------------------------------------------------

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    assert(target && action && "TargetedAction needs a node and an action");
    if (!target || !action) return nullptr;
    auto* a = new TargetedAction();
    target->retain();
    action->retain();
    a->_forcedTarget = target;
    a->_inner = action;
    a->initWithDuration(action->getDuration());
    return finish(a);
}

TargetedAction::~TargetedAction() {
    if (_forcedTarget) _forcedTarget->release();
    if (_inner) _inner->release();
}

TargetedAction* TargetedAction::clone() const {
    return TargetedAction::create(_forcedTarget, _inner->clone());
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(_forcedTarget);
}

void TargetedAction::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void TargetedAction::update(float t) {
    _inner->update(t);
}

// --- Instant actions -------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* a = new CallFunc();
    a->_function = std::move(function);
    return finish(a);
}

CallFunc* CallFunc::clone() const {
    return CallFunc::create(_function);
}
CallFunc* CallFunc::reverse() const {
    return CallFunc::create(_function);
}

void CallFunc::update(float) {
    if (_function) {
        // Copy: the function may destroy this action (e.g. by stopping all actions).
        auto function = _function;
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
    if (_target) _target->setVisible(true);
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
    if (_target) _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return finish(new ToggleVisibility());
}
ToggleVisibility* ToggleVisibility::clone() const {
    return ToggleVisibility::create();
}
ToggleVisibility* ToggleVisibility::reverse() const {
    return ToggleVisibility::create();
}
void ToggleVisibility::update(float) {
    if (_target) _target->setVisible(!_target->isVisible());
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
void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(true);
}

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->_position = position;
    return finish(a);
}
Place* Place::clone() const {
    return Place::create(_position);
}
void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

}  // namespace engine
