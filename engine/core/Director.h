#pragma once
// The director runs the game: the scene stack, the design resolution and the window's frame
// size, the frame loop's interval and on/off state, and one frame step (time through the
// scheduler and actions, drawing, draining the autorelease pool). It knows no backend.
//
// Design space is what the game lays out in; the program gives its size at start-up
// (ApplicationOptions). With the show-all policy the whole design area is scaled uniformly
// into the frame and centred; the bands beside it are left empty. Until the program and the
// backend set them, design space and frame are both kDefaultSize, one point per pixel.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class ActionManager;
class Application;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

enum class ResolutionPolicy {
    ShowAll,     // uniform scale, whole design area visible, bands where it does not fill
    NoBorder,    // uniform scale, fills the frame, design area cropped
    ExactFit,    // non-uniform scale to fill the frame
    FixedWidth,  // design width kept, height follows the frame's aspect
    FixedHeight  // design height kept, width follows the frame's aspect
};

class Director {
public:
    static Director* getInstance();

    // --- Scene stack -------------------------------------------------------------------
    // Starts with a first scene (asserts nothing is running yet: use replaceScene then).
    void runWithScene(Scene* scene);
    // Swaps the top scene for another; the old one exits and is released.
    void replaceScene(Scene* scene);
    // Puts a scene on top; the one below exits (its actions pause) but stays alive.
    void pushScene(Scene* scene);
    // Removes the top scene; the one below re-enters. Popping the last scene ends the loop.
    void popScene();
    // Pops down to the bottom scene.
    void popToRootScene();
    // The scene on top of the stack (after pending switches are applied), or nullptr.
    [[nodiscard]] Scene* getRunningScene() const;
    [[nodiscard]] std::size_t getSceneCount() const { return stack_.size(); }

    // --- Resolution --------------------------------------------------------------------
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    [[nodiscard]] Size getDesignResolutionSize() const { return designSize_; }
    [[nodiscard]] ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The window's drawable size in pixels.
    void setFrameSize(float width, float height);
    [[nodiscard]] Size getFrameSize() const { return frameSize_; }
    // Design size after the policy (what scenes are sized to).
    [[nodiscard]] Size getWinSize() const;
    // The part of design space that shows in the frame.
    [[nodiscard]] Size getVisibleSize() const;
    [[nodiscard]] Vec2 getVisibleOrigin() const;
    // Where design space lands in the frame, in pixels (origin top-left of the window).
    [[nodiscard]] Rect getViewport() const;
    // Pixels per design point along x and y.
    [[nodiscard]] float getScaleX() const { return scaleX_; }
    [[nodiscard]] float getScaleY() const { return scaleY_; }
    // Window pixel coordinates (origin top-left, y down) to design points (y up).
    [[nodiscard]] Vec2 convertToDesign(const Vec2& windowPoint) const;
    // Design points to window pixel coordinates.
    [[nodiscard]] Vec2 convertToWindow(const Vec2& designPoint) const;
    // Ratio of art pixels to design points (the game scales sprites by it).
    void setContentScaleFactor(float factor);
    [[nodiscard]] float getContentScaleFactor() const { return contentScaleFactor_; }

    // --- Frame loop --------------------------------------------------------------------
    // On-screen frame statistics (a backend may draw them; off by default).
    void setDisplayStats(bool display) { displayStats_ = display; }
    [[nodiscard]] bool isDisplayStats() const { return displayStats_; }
    // Seconds between frames (default 1/60).
    void setAnimationInterval(double interval);
    [[nodiscard]] double getAnimationInterval() const { return animationInterval_; }
    // Stops advancing time and drawing (going to the background).
    void stopAnimation();
    // Resumes; the first frame after it gets no catch-up time.
    void startAnimation();
    [[nodiscard]] bool isAnimating() const { return animating_; }
    // One frame: delta from the clock, scheduler and actions, draw, drain the pool.
    // Does nothing while stopped (except applying scene switches and draining).
    void mainLoop();
    // One frame with an explicit delta in seconds (the harness and simulators use it).
    void mainLoop(float dt);
    // Visits the running scene into the current renderer (if any).
    void drawScene();
    // Seconds until a frame has something to do: 0 while an action runs or a per-frame
    // update, next-frame function or every-frame timer waits; else the time to the next
    // timer; infinity when nothing is scheduled or the loop is stopped. A frame loop that
    // has shown the last frame may sleep that long (or until input comes), and a browser's
    // animation frames may skip their work meanwhile.
    [[nodiscard]] double getSecondsUntilNextFrame() const;
    // Seconds the last frame advanced.
    [[nodiscard]] float getDeltaTime() const { return deltaTime_; }
    [[nodiscard]] uint64_t getTotalFrames() const { return totalFrames_; }
    // The renderer used by drawScene (not owned; nullptr draws nothing).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    [[nodiscard]] Renderer* getRenderer() const { return renderer_; }

    // --- Services ----------------------------------------------------------------------
    [[nodiscard]] Scheduler* getScheduler() const { return scheduler_.get(); }
    [[nodiscard]] ActionManager* getActionManager() const { return actionManager_.get(); }
    [[nodiscard]] EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    // --- From the backend --------------------------------------------------------------
    using TouchPhase = EventDispatcher::TouchPhase;
    // A touch in window pixel coordinates.
    void handleTouch(TouchPhase phase, int touchId, const Vec2& windowPoint);
    // A touch already in design points.
    void handleTouchInDesign(TouchPhase phase, int touchId, const Vec2& designPoint);
    // A key pressed (or repeating while held) or released.
    void handleKey(KeyCode key, bool pressed, bool repeat = false);
    // The application goes to the background / comes back: calls the application's hooks.
    void enterBackground();
    void enterForeground();
    // Ends the main loop at the end of the frame.
    void requestQuit() { quitRequested_ = true; }
    [[nodiscard]] bool isQuitRequested() const { return quitRequested_; }
    void end() { requestQuit(); }

    // Ends every scene, clears timers, actions, listeners and the pool, and restores the
    // default settings (tests call it between cases).
    void reset();

private:
    Director();
    ~Director();
    void updateScale();

    std::vector<RefPtr<Scene>> stack_;  // top is back()
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    Renderer* renderer_ = nullptr;

    static constexpr Size kDefaultSize{800.0f, 600.0f};

    Size designSize_ = kDefaultSize;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    Size frameSize_ = kDefaultSize;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    Size winSize_ = kDefaultSize;
    float contentScaleFactor_ = 1.0f;

    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool nextDeltaZero_ = true;
    double lastFrameTime_ = 0.0;
    float deltaTime_ = 0.0f;
    uint64_t totalFrames_ = 0;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    bool displayStats_ = false;
};

}  // namespace engine
