#pragma once
// The game's application object: subclass it, implement the launch hook, and call run()
// with a backend. Only one exists at a time. The engine knows nothing of the program: the
// program says at start-up what its design space, window title and data folder are.

#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Math.h"

namespace engine {

class Backend;

// What the program tells the engine about itself when it starts.
struct ApplicationOptions {
    Size designSize;  // points the scenes lay out in (both sides > 0)
    ResolutionPolicy resolutionPolicy = ResolutionPolicy::ShowAll;
    std::string windowTitle;     // shown by a window backend
    std::string dataFolderName;  // the program's folder in the user's data directory
};

class Application {
public:
    // Hands the options to the director (design size and policy, before any backend opens
    // its window at that aspect) and to the file utilities (data folder). Asserts that the
    // design size is positive and that no other application exists.
    explicit Application(ApplicationOptions options);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application, or nullptr.
    static Application* getInstance();
    [[nodiscard]] const ApplicationOptions& getOptions() const { return options_; }

    // Sets up the first scene. Returning false ends run() at once.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app went to the background (the director already stopped its loop).
    virtual void applicationDidEnterBackground() {}
    // The app came back (the director restarts its loop after this returns).
    virtual void applicationWillEnterForeground() {}

    // Gives the backend the window title, launches, and runs frames until the director is
    // asked to quit or has no scene left. Between frames the backend waits for the next one
    // (Backend::waitForWork): a frame interval while anything moves, longer when nothing is
    // due. Returns the process exit code (0 normal, 1 when launching failed). With the
    // environment variable VANTILE_FRAME_TIMES naming a file, the real time each frame took
    // (events, update, drawing and presenting; not the wait for the next one) is written
    // there at the end, one line a frame: milliseconds, then "d" for a frame that showed a
    // new picture or "u" for one that only updated (nothing on screen changed).
    int run(Backend& backend);

    // The loop in pieces, for a caller that drives the frames itself (a browser's animation
    // frames): launch once, then one frame at a time while it returns true, asking the
    // director when the next frame has work (Director::getSecondsUntilNextFrame).
    // launch: the window title to the backend, then applicationDidFinishLaunching.
    bool launch(Backend& backend);
    // One frame: the backend's events, then, while the director animates, time, drawing and
    // showing. False once the loop is over (quit asked, no scene left).
    bool runFrame(Backend& backend);

private:
    struct FrameTimes;
    ApplicationOptions options_;
    std::unique_ptr<FrameTimes> frameTimes_;
};

}  // namespace engine
