#include "engine/core/Application.h"

#include <cassert>

#include "engine/core/Backend.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"

namespace engine {

namespace {
Application* current = nullptr;
}

Application::Application(ApplicationOptions options) : options_(std::move(options)) {
    assert(!current && "only one Application may exist at a time");
    current = this;
    const Size& design = options_.designSize;
    assert(design.width > 0 && design.height > 0 &&
           "ApplicationOptions::designSize: give the design space the scenes lay out in");
    if (design.width > 0 && design.height > 0)
        Director::getInstance()->setDesignResolutionSize(design.width, design.height,
                                                         options_.resolutionPolicy);
    if (!options_.dataFolderName.empty())
        FileUtils::getInstance()->setDataFolderName(options_.dataFolderName);
}

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::getInstance() {
    return current;
}

int Application::run(Backend& backend) {
    Director* director = Director::getInstance();
    backend.setWindowTitle(options_.windowTitle);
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
