// The fresh world: whatever a test left in the engine's process-wide state (search paths, clock,
// log, director, autorelease pool) and in the parts the layers above add, the next world finds it
// as the first one did, and a part added twice is reset once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/testing/FreshWorld.h"
#include "engine/testing/TempDir.h"

namespace {

using engine::testing::FreshWorld;

// What a test can see of the world's state.
struct Seen {
    std::vector<std::string> searchPaths;
    const engine::Clock* clock = nullptr;
    engine::LogLevel level = engine::LogLevel::Info;
    float contentScale = 0;
    engine::Size designSize;
    const engine::Scene* running = nullptr;
    size_t pooled = 0;
    bool operator==(const Seen&) const = default;
};

Seen seen() {
    engine::Director* director = engine::Director::getInstance();
    return {engine::FileUtils::getInstance()->getSearchPaths(),
            &engine::getClock(),
            engine::getLogLevel(),
            director->getContentScaleFactor(),
            director->getDesignResolutionSize(),
            director->getRunningScene(),
            engine::AutoreleasePool::getInstance().size()};
}

int partResets = 0;
int counted = 0;
void countPart() {
    ++partResets;
}
void otherPart() {
    ++counted;
}

TEST(FreshWorld, PutsBackWhatATestLeft) {
    Seen first;
    {
        FreshWorld world;
        first = seen();
    }
    engine::testing::TempDir dir("vantile-world");
    engine::VirtualClock clock(1'700'000'000.0);
    {
        FreshWorld world;
        engine::FileUtils::getInstance()->setWritablePath(dir.path());
        engine::FileUtils::getInstance()->addSearchPath(dir.path(), true);
        engine::setClock(&clock);
        engine::setLogLevel(engine::LogLevel::Error);
        engine::Director* director = engine::Director::getInstance();
        director->setDesignResolutionSize(1592, 2816, engine::ResolutionPolicy::ShowAll);
        director->setContentScaleFactor(0.5f);
        director->runWithScene(engine::Scene::create());
        engine::Scene::create();  // left in the autorelease pool
        ASSERT_NE(seen(), first);
    }
    EXPECT_EQ(seen(), first) << "undone when the world goes";
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    engine::setClock(&clock);
    FreshWorld next;
    EXPECT_EQ(seen(), first) << "undone when the next world comes";
}

TEST(FreshWorld, ResetsEveryPartOnceAtEachEnd) {
    EXPECT_TRUE(FreshWorld::addPart("count", &countPart));
    EXPECT_TRUE(FreshWorld::addPart("count", &otherPart));
    partResets = 0;
    counted = 0;
    {
        FreshWorld world;
        EXPECT_EQ(partResets, 1);
    }
    EXPECT_EQ(partResets, 2);
    EXPECT_EQ(counted, 0) << "a name added again keeps its first reset";
}

}  // namespace
