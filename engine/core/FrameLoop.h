#pragma once
// runFrameLoop: runs an application's frames where the platform wants them run. On the
// desktop that is Application::run's own loop, and the call returns when it ends. In a web
// browser no code may block: the frames run from the browser's animation frames
// (emscripten_set_main_loop), the call returns at once, and `ended` is called with the exit
// code when the game quits. While the director is stopped (the game in the background) the
// browser loop is paused too, and wakeFrameLoop() (the page calls it when the tab is shown or
// focused again) lets it look for the events that bring the game back.

#include <functional>

namespace engine {

class Application;
class Backend;

struct FrameLoopOptions {
    // Asked before each frame in the browser: true holds the frame back (nothing is polled,
    // updated or drawn), e.g. while a save is being flushed to the browser's storage.
    std::function<bool()> holdFrame;
    // Called after each frame the browser ran (a virtual clock moves on by a frame).
    std::function<void()> frameDone;
    // Called once with the exit code when the loop has ended (after the last frame).
    std::function<void(int)> ended;
};

// Runs app's frames on backend (both must outlive the loop). Returns the exit code on the
// desktop; in the browser returns -1 at once and reports the code through options.ended.
int runFrameLoop(Application& app, Backend& backend, FrameLoopOptions options);

// Restarts a browser loop that was paused in the background; nothing elsewhere.
void wakeFrameLoop();

// Frames drawn by a browser loop since it started (0 elsewhere).
[[nodiscard]] long frameLoopFrames();

// Animation frames a browser loop let pass without running the game's frame because
// holdFrame asked it to (0 elsewhere): what the waits for the browser's storage cost.
[[nodiscard]] long frameLoopHeldFrames();

}  // namespace engine
