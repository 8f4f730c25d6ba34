#include "engine/core/Application.h"

#include <cassert>

#include "engine/core/Backend.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"

namespace engine {

namespace {
Application* current = nullptr;
}

Application::Application() {
    assert(!current && "only one Application may exist at a time");
    current = this;
}

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::getInstance() {
    return current;
}

int Application::run(Backend& backend) {
    Director* director = Director::getInstance();
    if (!applicationDidFinishLaunching()) return 1;
    while (!director->isQuitRequested()) {
        double start = getClock().monotonic();
        backend.pollEvents(*director);
        if (director->isQuitRequested()) break;
        if (director->isAnimating()) {
            Renderer* renderer = backend.beginFrame();
            director->setRenderer(renderer);
            director->mainLoop();
            director->setRenderer(nullptr);
            if (renderer) backend.endFrame();
        } else {
            AutoreleasePool::getInstance().clear();
        }
        if (!director->getRunningScene()) break;
        backend.waitForNextFrame(director->getAnimationInterval(), getClock().monotonic() - start);
    }
    return 0;
}

}  // namespace engine
