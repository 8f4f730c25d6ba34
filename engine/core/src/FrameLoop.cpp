#include "engine/core/FrameLoop.h"

#include "engine/core/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/Backend.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#endif

namespace engine {

#ifndef __EMSCRIPTEN__

int runFrameLoop(Application& app, Backend& backend, FrameLoopOptions options) {
    const int rc = app.run(backend);
    if (options.ended) options.ended(rc);
    return rc;
}

void wakeFrameLoop() {}

long frameLoopFrames() {
    return 0;
}

long frameLoopHeldFrames() {
    return 0;
}

#else

namespace {

// The one browser loop: what Application::run does in a frame, once per animation frame.
struct BrowserLoop {
    Application* app = nullptr;
    Backend* backend = nullptr;
    FrameLoopOptions options;
    bool paused = false;
    bool ended = false;
    long frames = 0;
    long held = 0;
};
std::unique_ptr<BrowserLoop> loop;

void endLoop(int rc) {
    if (!loop || loop->ended) return;
    loop->ended = true;
    emscripten_cancel_main_loop();
    if (loop->options.ended) loop->options.ended(rc);
}

void frame(void*) {
    if (!loop || loop->ended) return;
    if (loop->options.holdFrame && loop->options.holdFrame()) {
        ++loop->held;
        return;
    }
    Director* director = Director::getInstance();
    const double start = getClock().monotonic();
    const bool animating = director->isAnimating();
    if (!loop->app->runFrame(*loop->backend)) return endLoop(0);
    if (animating) ++loop->frames;
    // The browser paces the frames; the backend only learns that this one is over (a scripted
    // backend counts its time). A frame that took the whole interval waits for nothing.
    const double interval = director->getAnimationInterval();
    loop->backend->waitForNextFrame(interval, std::max(interval, getClock().monotonic() - start));
    if (loop->options.frameDone) loop->options.frameDone();
    if (!director->isAnimating() && !loop->paused) {
        loop->paused = true;
        emscripten_pause_main_loop();
        log(LogLevel::Info, "WEB: frame loop paused in the background");
    }
}

}  // namespace

int runFrameLoop(Application& app, Backend& backend, FrameLoopOptions options) {
    loop = std::make_unique<BrowserLoop>();
    loop->app = &app;
    loop->backend = &backend;
    loop->options = std::move(options);
    if (!app.launch(backend)) {
        endLoop(1);
        return -1;
    }
    // 0 frames a second: the browser's animation frames; no simulated infinite loop, so the
    // caller returns and the objects it handed over stay alive.
    emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
    return -1;
}

void wakeFrameLoop() {
    if (!loop || loop->ended || !loop->paused) return;
    loop->paused = false;
    emscripten_resume_main_loop();
}

long frameLoopFrames() {
    return loop ? loop->frames : 0;
}

long frameLoopHeldFrames() {
    return loop ? loop->held : 0;
}

#endif

}  // namespace engine
