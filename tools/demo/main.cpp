// vantile-demo: shows the engine's demo scene in a window (--quit-after SECONDS closes it,
// saving the last frame with --screenshot FILE), or, with
//   vantile-demo --headless --screenshot FILE --at SECONDS [--size WxH]
// renders it headless as it stands after SECONDS of virtual time into a PNG and exits.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DemoArt.h"
#include "DemoScene.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/Label.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace {

struct Options {
    bool headless = false;
    std::string screenshot;
    double at = 2.0;
    int width = 450, height = 796;
    double quitAfter = -1;  // window mode: quit after this many seconds (smoke runs)
};

void usage() {
    std::fprintf(
        stderr, "usage: vantile-demo [--headless --screenshot FILE [--at SECONDS] [--size WxH]]\n");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--screenshot") {
            const char* v = next();
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--at") {
            const char* v = next();
            char* end = nullptr;
            o.at = v ? std::strtod(v, &end) : -1;
            if (!v || *end || !(o.at >= 0) || o.at > 3600) return false;
        } else if (a == "--quit-after") {
            const char* v = next();
            char* end = nullptr;
            o.quitAfter = v ? std::strtod(v, &end) : -1;
            if (!v || *end || !(o.quitAfter >= 0)) return false;
        } else if (a == "--size") {
            const char* v = next();
            if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 16 ||
                o.height < 16 || o.width > 8192 || o.height > 8192) {
                return false;
            }
        } else {
            return false;
        }
    }
    if (o.headless && o.screenshot.empty()) return false;
    if (!o.headless && !o.screenshot.empty() && o.quitAfter < 0) return false;
    return true;
}

// The demo's own start-up options: the game's portrait design space.
engine::ApplicationOptions demoOptions() {
    engine::ApplicationOptions o;
    o.designSize = {1592.0f, 2816.0f};
    o.resolutionPolicy = engine::ResolutionPolicy::ShowAll;
    o.windowTitle = "vantile demo";
    o.dataFolderName = "vantile-demo";
    return o;
}

class DemoApp : public engine::Application {
public:
    DemoApp() : Application(demoOptions()) {}
    bool applicationDidFinishLaunching() override {
        auto* director = engine::Director::getInstance();
        director->setContentScaleFactor(1.0f);
        art = demo::makeDemoArt();
        if (art.empty()) return false;
        engine::Scene* scene = demo::createDemoScene(art);
        if (!scene) return false;
        if (quitAfter >= 0) {
            // With a screenshot asked for, the window's next frame is saved first.
            scene->scheduleOnce(
                [this, scene](float) {
                    if (window && !screenshot.empty()) window->requestScreenshot(screenshot);
                    scene->scheduleOnce(
                        [](float) { engine::Director::getInstance()->requestQuit(); }, 0.05f,
                        "demo.quit2");
                },
                static_cast<float>(quitAfter), "demo.quit");
        }
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { engine::log("DEMO: background"); }
    void applicationWillEnterForeground() override { engine::log("DEMO: foreground"); }
    ~DemoApp() override {
        if (!art.empty()) demo::removeDemoArt(art);
    }

    double quitAfter = -1;                 // seconds of running before quitting, -1 = until closed
    std::string screenshot;                // window mode: saved just before quitting
    engine::SdlBackend* window = nullptr;  // the window backend when there is one
    std::string art;                       // this run's art folder
};

// Lets go of the process-wide caches, so that a leak checker sees only real leaks.
void releaseCaches() {
    engine::Director::getInstance()->reset();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::Label::clearTextCache();
}

int runHeadless(const Options& o) {
    engine::VirtualClock clock;
    engine::setClock(&clock);
    DemoApp app;
    engine::HeadlessBackend backend(o.width, o.height);
    if (!backend.isValid() || !app.applicationDidFinishLaunching()) {
        engine::setClock(nullptr);
        return 1;
    }
    auto* director = engine::Director::getInstance();
    const double step = director->getAnimationInterval();
    // Exactly `at` seconds of frames (the last one shorter), then one picture.
    double left = o.at;
    director->mainLoop(0.0f);
    while (left > 1e-9) {
        double dt = std::min(step, left);
        clock.advance(dt);
        director->mainLoop(static_cast<float>(dt));
        left -= dt;
    }
    backend.renderFrame();
    bool ok = backend.saveScreenshot(o.screenshot);
    if (ok) std::printf("vantile-demo: %s after %.3f s\n", o.screenshot.c_str(), o.at);
    releaseCaches();
    engine::setClock(nullptr);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    if (o.headless) return runHeadless(o);
    DemoApp app;
    engine::SdlBackend backend;
    if (backend.isValid() && o.quitAfter >= 0) {
        app.quitAfter = o.quitAfter;
        app.screenshot = o.screenshot;
        app.window = &backend;
    }
    if (!backend.isValid()) {
        std::fprintf(stderr, "vantile-demo: no window (try --headless --screenshot FILE)\n");
        return 1;
    }
    int rc = app.run(backend);
    releaseCaches();
    return rc;
}
