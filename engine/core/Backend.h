#pragma once
// What the main loop needs from a platform: input events, a renderer for the frame, and
// presenting it. The rendering module provides the SDL2 and headless backends. A backend
// feeds what it polls to the director: Director::handleTouch (window coordinates), handleKey,
// Director::requestQuit, Director::enterBackground / enterForeground, setFrameSize.

#include <string>

namespace engine {

class Director;
class Renderer;

class Backend {
public:
    virtual ~Backend() = default;
    // Pumps pending platform events into the director.
    virtual void pollEvents(Director& director) = 0;
    // The renderer for the next frame (nullptr skips drawing).
    virtual Renderer* beginFrame() = 0;
    // Shows what was drawn.
    virtual void endFrame() = 0;
    // Waits until the next frame is due; the default sleeps for what is left of interval
    // after the elapsed time of this frame. Headless backends advance their virtual clock.
    virtual void waitForNextFrame(double interval, double frameElapsed);
    // Waits before the loop's next frame. idle: seconds until the director has work
    // (Director::getSecondsUntilNextFrame; infinity for none). The default keeps the pace
    // of waitForNextFrame whatever idle says (a virtual clock moves a frame at a time); a
    // window waits for input instead while nothing is due.
    virtual void waitForWork(double interval, double frameElapsed, double idle) {
        (void)idle;
        waitForNextFrame(interval, frameElapsed);
    }
    // Whether the last endFrame showed a new picture (false: nothing on screen changed and
    // the shown frame was kept).
    [[nodiscard]] virtual bool lastFrameShown() const { return true; }
    // Titles the window, for a backend that has one (the others ignore it).
    virtual void setWindowTitle(const std::string& title) { (void)title; }
};

}  // namespace engine
