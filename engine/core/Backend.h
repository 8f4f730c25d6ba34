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
    // Titles the window, for a backend that has one (the others ignore it).
    virtual void setWindowTitle(const std::string& title) { (void)title; }
};

}  // namespace engine
