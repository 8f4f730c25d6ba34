/*
 * Holds the scene stack, the mapping between design and window coordinates, and the frame itself.
 * A frame measures the time passed, advances the actions and then the scheduler, draws the top
 * scene and empties the autorelease pool. Only the top scene is meant to be running, so each stack
 * change sends onExit() to the old one before onEnter() to the new one. The scales are derived
 * values: updateScale() has to run after a change of design size, frame size or policy. Input from
 * the backend is converted to design coordinates before it is dispatched.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <cassert>
#include <limits>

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
constexpr double kMaxFrameDelta = 0.5;
}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released during process exit still reach the scheduler.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
    // Gives the conversions a usable scale before any size has been set.
    updateScale();
}

Director::~Director() = default;

// --- Scene stack ---------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    assert(scene && "runWithScene(nullptr): the scene's create() failed");
    assert(stack_.empty() && "a scene is already running: use replaceScene()");
    if (!scene) return;
    // In release builds a second call acts as replaceScene().
    if (!stack_.empty()) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    assert(scene && "pushScene(nullptr): the scene's create() failed");
    if (!scene) return;
    // The covered scene gets onExit() but no cleanup(), because it stays on the stack and
    // popScene() will enter it again.
    if (!stack_.empty() && stack_.back()->isRunning()) stack_.back()->onExit();
    stack_.emplace_back(scene);
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    assert(scene && "replaceScene(nullptr): the scene's create() failed");
    if (!scene) return;
    if (stack_.empty()) {
        pushScene(scene);
        return;
    }
    if (stack_.back() == scene) return;
    // The old scene may be the caller (a button of it): the stack's reference passes to the
    // autorelease pool, so it goes away at the end of the frame.
    Scene* old = stack_.back().detach();
    // The new scene takes the slot before the old one exits, so getRunningScene() already returns
    // it during the old scene's onExit() and cleanup().
    stack_.back() = scene;
    if (old->isRunning()) old->onExit();
    old->cleanup();
    old->autorelease();
    scene->onEnter();
}

void Director::popScene() {
    assert(!stack_.empty() && "popScene() with no scene on the stack");
    if (stack_.empty()) return;
    Scene* old = stack_.back().detach();  // released at the end of the frame, as above
    stack_.pop_back();
    if (old->isRunning()) old->onExit();
    old->cleanup();
    old->autorelease();
    // Popping the last scene ends the game: the quit request makes Application::runFrame() return
    // false.
    if (stack_.empty()) {
        requestQuit();
        return;
    }
    stack_.back()->onEnter();
}

// Scenes in between are entered briefly on the way down. With A, B and C on the stack, popping C
// enters B, and popping B then exits it and enters A.
void Director::popToRootScene() {
    while (stack_.size() > 1) popScene();
}

Scene* Director::getRunningScene() const {
    return stack_.empty() ? nullptr : stack_.back().get();
}

// --- Resolution ----------------------------------------------------------------------------

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    assert(width > 0 && height > 0 && "design resolution must be positive");
    if (width <= 0 || height <= 0) return;
    designSize_ = {width, height};
    policy_ = policy;
    updateScale();
}

void Director::setFrameSize(float width, float height) {
    // A zero size would give zero scales, by which the conversions divide.
    if (width <= 0 || height <= 0) {
        log(LogLevel::Warn, "DIRECTOR: ignoring frame size %.0fx%.0f", width, height);
        return;
    }
    frameSize_ = {width, height};
    updateScale();
}

// Recomputes the scales and the logical window size from both sizes and the policy. The examples
// below use a 960x640 design in a 1920x1080 frame, which starts with sx = 2 and sy = 1.6875.
void Director::updateScale() {
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    winSize_ = designSize_;
    switch (policy_) {
        // The smaller scale, 1.6875, fits the whole design: it covers 1620x1080 and leaves a bar
        // of 150 on the left and right.
        case ResolutionPolicy::ShowAll:
            sx = sy = std::min(sx, sy);
            break;
        // The larger scale, 2, fills the frame: the design becomes 1920x1280 and loses 100 at the
        // top and at the bottom.
        case ResolutionPolicy::NoBorder:
            sx = sy = std::max(sx, sy);
            break;
        // Both scales stay as they are, so the picture is stretched when the proportions differ.
        case ResolutionPolicy::ExactFit:
            break;
        // The width decides the scale, 2, and the logical height becomes 1080 / 2 = 540 instead of
        // 640.
        case ResolutionPolicy::FixedWidth:
            sy = sx;
            winSize_.height = frameSize_.height / sy;
            break;
        // The height decides the scale, 1.6875, and the logical width becomes 1920 / 1.6875, about
        // 1138.
        case ResolutionPolicy::FixedHeight:
            sx = sy;
            winSize_.width = frameSize_.width / sx;
            break;
    }
    scaleX_ = sx;
    scaleY_ = sy;
}

Size Director::getWinSize() const {
    return winSize_;
}

Size Director::getVisibleSize() const {
    // Only NoBorder cuts off part of the design. In the example 960x540 of it is visible, and
    // getVisibleOrigin() gives (0, 50).
    if (policy_ == ResolutionPolicy::NoBorder)
        return {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
    return winSize_;
}

Vec2 Director::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    return {(winSize_.width - visible.width) / 2.0f, (winSize_.height - visible.height) / 2.0f};
}

// The area the design covers in the frame, centred. Under NoBorder its origin can be negative, (0,
// -100) in the example, as it is larger than the frame.
Rect Director::getViewport() const {
    float w = winSize_.width * scaleX_;
    float h = winSize_.height * scaleY_;
    return {(frameSize_.width - w) / 2.0f, (frameSize_.height - h) / 2.0f, w, h};
}

// Window y grows downwards and design y upwards, hence the flip. In the ShowAll example the window
// point (150, 0) becomes (0, 640), the top left corner of the design. Points in the bars fall
// outside the design range.
Vec2 Director::convertToDesign(const Vec2& windowPoint) const {
    Rect vp = getViewport();
    // The viewport is centred, so its bottom margin equals its top margin.
    float fromBottom = frameSize_.height - windowPoint.y;
    return {(windowPoint.x - vp.origin.x) / scaleX_, (fromBottom - vp.origin.y) / scaleY_};
}

Vec2 Director::convertToWindow(const Vec2& designPoint) const {
    Rect vp = getViewport();
    float fromBottom = designPoint.y * scaleY_ + vp.origin.y;
    return {designPoint.x * scaleX_ + vp.origin.x, frameSize_.height - fromBottom};
}

void Director::setContentScaleFactor(float factor) {
    assert(factor > 0 && "content scale factor must be positive");
    if (factor > 0) contentScaleFactor_ = factor;
}

// --- Frame loop ----------------------------------------------------------------------------

void Director::setAnimationInterval(double interval) {
    if (interval <= 0.0) {
        log(LogLevel::Warn, "DIRECTOR: ignoring animation interval %f", interval);
        return;
    }
    animationInterval_ = interval;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    // The first frame after a pause gets a delta of 0, so the paused time is not played back.
    // Calling this while already animating leaves the delta alone.
    if (!animating_) nextDeltaZero_ = true;
    animating_ = true;
}

void Director::mainLoop() {
    double now = getClock().monotonic();
    double dt = nextDeltaZero_ ? 0.0 : now - lastFrameTime_;
    lastFrameTime_ = now;
    nextDeltaZero_ = false;
    // A clock that reads lower than last time must not run the game backwards.
    if (dt < 0.0) dt = 0.0;
    // A gap of 3 seconds counts as one animation interval, while one of 0.4 seconds passes in
    // full.
    if (dt > kMaxFrameDelta) dt = animationInterval_;
    mainLoop(static_cast<float>(dt));
}

void Director::mainLoop(float dt) {
    assert(!inFrame_ && "mainLoop() called from inside a frame");
    // A nested frame would empty the autorelease pool while the outer frame may still use objects
    // in it.
    if (inFrame_) return;
    inFrame_ = true;
    if (animating_) {
        // Actions receive scaled time: at a time scale of 0.5, a dt of 0.02 moves them by 0.01.
        // The scheduler holds the scale itself and is passed the unscaled dt.
        deltaTime_ = dt * scheduler_->getTimeScale();
        actionManager_->update(deltaTime_);
        scheduler_->update(dt);
        drawScene();
        ++totalFrames_;
    }
    // Comes after drawing, so a scene replaced or popped during the frame lives until here.
    AutoreleasePool::getInstance().clear();
    inFrame_ = false;
}

// Infinity means no frame is needed while animation is stopped, and 0 means an action is running
// and needs the next frame.
double Director::getSecondsUntilNextFrame() const {
    if (!animating_) return std::numeric_limits<double>::infinity();
    if (actionManager_->hasActiveActions()) return 0.0;
    return scheduler_->secondsUntilDue();
}

void Director::drawScene() {
    // Without a renderer the frame still advances the game and only the drawing is left out.
    if (!renderer_) return;
    Scene* scene = getRunningScene();
    renderer_->beginFrame();
    if (scene) scene->visit(*renderer_, AffineTransform::kIdentity, 255, Color3B::kWhite);
    renderer_->endFrame();
}

// --- From the backend ----------------------------------------------------------------------

void Director::handleTouch(TouchPhase phase, int touchId, const Vec2& windowPoint) {
    handleTouchInDesign(phase, touchId, convertToDesign(windowPoint));
}

void Director::handleTouchInDesign(TouchPhase phase, int touchId, const Vec2& designPoint) {
    eventDispatcher_->dispatchTouch(phase, touchId, designPoint);
}

void Director::handleKey(KeyCode key, bool pressed, bool repeat) {
    eventDispatcher_->dispatchKey(key, pressed, repeat);
}

void Director::enterBackground() {
    eventDispatcher_->cancelAllTouches();
    stopAnimation();
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

// The reverse order of enterBackground(): the application is told first, and only then do frames
// advance again.
void Director::enterForeground() {
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
    startAnimation();
}

void Director::reset() {
    while (!stack_.empty()) {
        // The local reference keeps the scene alive through onExit() and cleanup() after it has
        // left the stack. Unlike popScene(), this neither enters the scene below nor requests a
        // quit.
        RefPtr<Scene> scene = std::move(stack_.back());
        stack_.pop_back();
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
    }
    eventDispatcher_->removeAllEventListeners();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    scheduler_->setTimeScale(1.0f);
    // Releasing objects can autorelease further ones, so the pool is cleared repeatedly, with a
    // limit of 16 rounds against an endless chain.
    for (int i = 0; i < 16 && AutoreleasePool::getInstance().size() > 0; ++i)
        AutoreleasePool::getInstance().clear();
    renderer_ = nullptr;
    designSize_ = kDefaultSize;
    policy_ = ResolutionPolicy::ShowAll;
    frameSize_ = kDefaultSize;
    contentScaleFactor_ = 1.0f;
    animationInterval_ = 1.0 / 60.0;
    animating_ = true;
    nextDeltaZero_ = true;
    deltaTime_ = 0.0f;
    totalFrames_ = 0;
    quitRequested_ = false;
    displayStats_ = false;
    // Has to follow the assignments of sizes and policy, from which it derives the scales.
    updateScale();
}

}  // namespace engine
