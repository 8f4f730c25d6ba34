#pragma once
// The game's application object: subclass it, implement the launch hook, and call run()
// with a backend. Only one exists at a time. The engine knows nothing of the program: the
// program says at start-up what its design space, window title and data folder are.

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
    // asked to quit or has no scene left. Returns the process exit code (0 normal, 1 when
    // launching failed). With the environment variable VANTILE_FRAME_TIMES naming a file, the
    // real time each frame took (events, update, drawing and presenting; not the wait for the
    // next one) is written there at the end, one line of milliseconds per frame.
    int run(Backend& backend);

private:
    ApplicationOptions options_;
};

}  // namespace engine
