#include "engine/core/Director.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Action.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace engine {

namespace {
// A real-time gap longer than this (a debugger stop, a suspended laptop) advances the game
// by one frame instead of jumping every animation to its end.
constexpr double MAX_FRAME_DELTA = 0.5;
}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released during process exit still reach the scheduler.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()) {
    updateScale();
}

Director::~Director() = default;

// --- Scene stack ---------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    assert(scene && "runWithScene(nullptr): the scene's create() failed");
    assert(_stack.empty() && "a scene is already running: use replaceScene()");
    if (!scene) return;
    if (!_stack.empty()) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    assert(scene && "pushScene(nullptr): the scene's create() failed");
    if (!scene) return;
    scene->retain();
    if (!_stack.empty() && _stack.back()->isRunning()) _stack.back()->onExit();
    _stack.push_back(scene);
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    assert(scene && "replaceScene(nullptr): the scene's create() failed");
    if (!scene) return;
    if (_stack.empty()) {
        pushScene(scene);
        return;
    }
    if (_stack.back() == scene) return;
    scene->retain();
    Scene* old = _stack.back();
    _stack.back() = scene;
    if (old->isRunning()) old->onExit();
    old->cleanup();
    // The old scene may be the caller (a button of it): it goes away at the end of the frame.
    old->autorelease();
    scene->onEnter();
}

void Director::popScene() {
    assert(!_stack.empty() && "popScene() with no scene on the stack");
    if (_stack.empty()) return;
    Scene* old = _stack.back();
    _stack.pop_back();
    if (old->isRunning()) old->onExit();
    old->cleanup();
    old->autorelease();
    if (_stack.empty()) {
        requestQuit();
        return;
    }
    _stack.back()->onEnter();
}

void Director::popToRootScene() {
    while (_stack.size() > 1) popScene();
}

Scene* Director::getRunningScene() const {
    return _stack.empty() ? nullptr : _stack.back();
}

// --- Resolution ----------------------------------------------------------------------------

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    assert(width > 0 && height > 0 && "design resolution must be positive");
    if (width <= 0 || height <= 0) return;
    _designSize = {width, height};
    _policy = policy;
    updateScale();
}

void Director::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) {
        log(LogLevel::Warn, "DIRECTOR: ignoring frame size %.0fx%.0f", width, height);
        return;
    }
    _frameSize = {width, height};
    updateScale();
}

void Director::updateScale() {
    float sx = _frameSize.width / _designSize.width;
    float sy = _frameSize.height / _designSize.height;
    _winSize = _designSize;
    switch (_policy) {
        case ResolutionPolicy::ShowAll:
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::NoBorder:
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::ExactFit:
            break;
        case ResolutionPolicy::FixedWidth:
            sy = sx;
            _winSize.height = _frameSize.height / sy;
            break;
        case ResolutionPolicy::FixedHeight:
            sx = sy;
            _winSize.width = _frameSize.width / sx;
            break;
    }
    _scaleX = sx;
    _scaleY = sy;
}

Size Director::getWinSize() const {
    return _winSize;
}

Size Director::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NoBorder)
        return {_frameSize.width / _scaleX, _frameSize.height / _scaleY};
    return _winSize;
}

Vec2 Director::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    return {(_winSize.width - visible.width) / 2.0f, (_winSize.height - visible.height) / 2.0f};
}

Rect Director::getViewport() const {
    float w = _winSize.width * _scaleX;
    float h = _winSize.height * _scaleY;
    return {(_frameSize.width - w) / 2.0f, (_frameSize.height - h) / 2.0f, w, h};
}

Vec2 Director::convertToDesign(const Vec2& windowPoint) const {
    Rect vp = getViewport();
    // The viewport is centred, so its bottom margin equals its top margin.
    float fromBottom = _frameSize.height - windowPoint.y;
    return {(windowPoint.x - vp.origin.x) / _scaleX, (fromBottom - vp.origin.y) / _scaleY};
}

Vec2 Director::convertToWindow(const Vec2& designPoint) const {
    Rect vp = getViewport();
    float fromBottom = designPoint.y * _scaleY + vp.origin.y;
    return {designPoint.x * _scaleX + vp.origin.x, _frameSize.height - fromBottom};
}

void Director::setContentScaleFactor(float factor) {
    assert(factor > 0 && "content scale factor must be positive");
    if (factor > 0) _contentScaleFactor = factor;
}

// --- Frame loop ----------------------------------------------------------------------------

void Director::setAnimationInterval(double interval) {
    if (interval <= 0.0) {
        log(LogLevel::Warn, "DIRECTOR: ignoring animation interval %f", interval);
        return;
    }
    _animationInterval = interval;
}

void Director::stopAnimation() {
    _animating = false;
}

void Director::startAnimation() {
    if (!_animating) _nextDeltaZero = true;
    _animating = true;
}

void Director::mainLoop() {
    double now = getClock().monotonic();
    double dt = _nextDeltaZero ? 0.0 : now - _lastFrameTime;
    _lastFrameTime = now;
    _nextDeltaZero = false;
    if (dt < 0.0) dt = 0.0;
    if (dt > MAX_FRAME_DELTA) dt = _animationInterval;
    mainLoop(static_cast<float>(dt));
}

void Director::mainLoop(float dt) {
    assert(!_inFrame && "mainLoop() called from inside a frame");
    if (_inFrame) return;
    _inFrame = true;
    if (_animating) {
        _deltaTime = dt * _scheduler->getTimeScale();
        _actionManager->update(_deltaTime);
        _scheduler->update(dt);
        drawScene();
        ++_totalFrames;
    }
    AutoreleasePool::getInstance().clear();
    _inFrame = false;
}

void Director::drawScene() {
    if (!_renderer) return;
    Scene* scene = getRunningScene();
    _renderer->beginFrame();
    if (scene) scene->visit(*_renderer, AffineTransform::IDENTITY, 255, Color3B::WHITE);
    _renderer->endFrame();
}

// --- From the backend ----------------------------------------------------------------------

void Director::handleTouch(TouchPhase phase, int touchId, const Vec2& windowPoint) {
    handleTouchInDesign(phase, touchId, convertToDesign(windowPoint));
}

void Director::handleTouchInDesign(TouchPhase phase, int touchId, const Vec2& designPoint) {
    _eventDispatcher->dispatchTouch(phase, touchId, designPoint);
}

void Director::enterBackground() {
    _eventDispatcher->cancelAllTouches();
    stopAnimation();
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void Director::enterForeground() {
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
    startAnimation();
}

void Director::reset() {
    while (!_stack.empty()) {
        Scene* scene = _stack.back();
        _stack.pop_back();
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
        scene->release();
    }
    _eventDispatcher->removeAllEventListeners();
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    _scheduler->setTimeScale(1.0f);
    for (int i = 0; i < 16 && AutoreleasePool::getInstance().size() > 0; ++i)
        AutoreleasePool::getInstance().clear();
    _renderer = nullptr;
    _designSize = {1592.0f, 2816.0f};
    _policy = ResolutionPolicy::ShowAll;
    _frameSize = {796.0f, 1408.0f};
    _contentScaleFactor = 1.0f;
    _animationInterval = 1.0 / 60.0;
    _animating = true;
    _nextDeltaZero = true;
    _deltaTime = 0.0f;
    _totalFrames = 0;
    _quitRequested = false;
    _displayStats = false;
    updateScale();
}

}  // namespace engine
