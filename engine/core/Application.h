#pragma once
// The game's application object: subclass it, implement the launch hook, and call run()
// with a backend. Only one exists at a time.

namespace engine {

class Backend;

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application, or nullptr.
    static Application* getInstance();

    // Sets up the first scene. Returning false ends run() at once.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app went to the background (the director already stopped its loop).
    virtual void applicationDidEnterBackground() {}
    // The app came back (the director restarts its loop after this returns).
    virtual void applicationWillEnterForeground() {}

    // Launches and runs frames until the director is asked to quit or has no scene left.
    // Returns the process exit code (0 normal, 1 when launching failed).
    int run(Backend& backend);
};

}  // namespace engine
