/*
 * Connects the game to a platform backend and drives its frames. The constructor passes the
 * options to the director and the file layer, launch() starts the game, and run() then alternates
 * runFrame() with a wait in the backend until a quit is requested or no scene is left. Frame
 * durations can be recorded on the side and are written out when the recorder is destroyed.
 */
#include "engine/core/Application.h"

#include <cassert>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine {

namespace {
Application* current = nullptr;

}  // namespace

// Frame times for VANTILE_FRAME_TIMES: measured on the real clock, since the engine's clock
// may be a virtual one.
struct Application::FrameTimes {
    // An unset or empty variable leaves path_ empty, and the other methods then do nothing.
    // Otherwise space for 65536 frames is reserved up front, so that growing the list does not add
    // to the times being measured.
    FrameTimes() {
        const char* path = std::getenv("VANTILE_FRAME_TIMES");
        if (path != nullptr && *path != '\0') path_ = path;
        if (!path_.empty()) times_.reserve(1 << 16);
    }
    // Writes one line per frame, the milliseconds and then 'd' for a shown frame or 'u' for one
    // that was not: "16.6667 d".
    ~FrameTimes() {
        if (path_.empty()) return;
        FILE* f = std::fopen(path_.c_str(), "w");
        if (f == nullptr) {
            log(LogLevel::Warn, "APPLICATION: cannot write the frame times to \"%s\"",
                path_.c_str());
            return;
        }
        for (const auto& [ms, shown] : times_) std::fprintf(f, "%.4f %c\n", ms, shown ? 'd' : 'u');
        std::fclose(f);
    }
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;
    void start() {
        if (!path_.empty()) started_ = std::chrono::steady_clock::now();
    }
    void end(bool shown) {
        if (path_.empty()) return;
        times_.emplace_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_)
                .count(),
            shown);
    }

private:
    std::string path_;
    std::vector<std::pair<double, bool>> times_;
    std::chrono::steady_clock::time_point started_;
};

Application::Application(ApplicationOptions options) : options_(std::move(options)) {
    assert(!current && "only one Application may exist at a time");
    current = this;
    const Size& design = options_.designSize;
    assert(design.width > 0 && design.height > 0 &&
           "ApplicationOptions::designSize: give the design space the scenes lay out in");
    // In a release build a size that is not positive leaves the director with the design size it
    // has.
    if (design.width > 0 && design.height > 0)
        Director::getInstance()->setDesignResolutionSize(design.width, design.height,
                                                         options_.resolutionPolicy);
    if (!options_.dataFolderName.empty())
        FileUtils::getInstance()->setDataFolderName(options_.dataFolderName);
}

Application::~Application() {
    frameTimes_.reset();
    // The check keeps a second instance, possible in release builds, from being unregistered by
    // the first one's end.
    if (current == this) current = nullptr;
}

Application* Application::getInstance() {
    return current;
}

bool Application::launch(Backend& backend) {
    backend.setWindowTitle(options_.windowTitle);
    if (!frameTimes_) frameTimes_ = std::make_unique<FrameTimes>();
    return applicationDidFinishLaunching();
}

// Returns false once the loop should end. Without a renderer the game logic still advances, but
// nothing is drawn or presented.
bool Application::runFrame(Backend& backend) {
    Director* director = Director::getInstance();
    if (director->isQuitRequested()) return false;
    if (!frameTimes_) frameTimes_ = std::make_unique<FrameTimes>();
    frameTimes_->start();
    backend.pollEvents(*director);
    // Asked again because the events just polled may have requested the quit.
    if (director->isQuitRequested()) return false;
    if (director->isAnimating()) {
        Renderer* renderer = backend.beginFrame();
        director->setRenderer(renderer);
        director->mainLoop();
        // The renderer is lent for this one frame, so the director must not keep it past
        // endFrame().
        director->setRenderer(nullptr);
        if (renderer) backend.endFrame();
        frameTimes_->end(renderer != nullptr && backend.lastFrameShown());
    } else {
        // mainLoop() normally empties the pool. With animation stopped it is not called, and
        // objects autoreleased by event handlers would pile up.
        AutoreleasePool::getInstance().clear();
    }
    return director->getRunningScene() != nullptr && !director->isQuitRequested();
}

int Application::run(Backend& backend) {
    Director* director = Director::getInstance();
    if (!launch(backend)) return 1;
    for (;;) {
        const double start = getClock().monotonic();
        if (!runFrame(backend)) break;
        // The backend gets the wanted interval, the time this frame took and the time until a
        // frame is needed, which is 0 while actions run and infinite while animation is stopped.
        backend.waitForWork(director->getAnimationInterval(), getClock().monotonic() - start,
                            director->getSecondsUntilNextFrame());
    }
    frameTimes_.reset();  // writes them
    return 0;
}

}  // namespace engine
