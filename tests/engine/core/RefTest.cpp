// Ownership: retain/release counts, the autorelease pool, and the scene graph owning nodes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestScreen.h"

namespace {

int liveProbes = 0;

class Probe : public engine::Node {
public:
    static Probe* create() {
        auto* p = new Probe();
        p->autorelease();
        return p;
    }
    Probe() { ++liveProbes; }
    ~Probe() override { --liveProbes; }
};

class RefTest : public ::testing::Test {
protected:
    engine::testing::Harness harness_{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    void SetUp() override { liveProbes = 0; }
};

TEST_F(RefTest, AutoreleasedObjectDiesWhenPoolDrainsUnlessRetained) {
    Probe* loose = Probe::create();
    Probe* kept = Probe::create();
    kept->retain();
    EXPECT_EQ(loose->getReferenceCount(), 1u);
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(loose));
    EXPECT_EQ(liveProbes, 2);
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(liveProbes, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(liveProbes, 0);
}

TEST_F(RefTest, ParentOwnsChildrenAndFreesThemWithItself) {
    engine::RefPtr<Probe> parent = Probe::create();
    parent->addChild(Probe::create());
    parent->addChild(Probe::create());
    harness_.step();  // drains the pool: the children live on through their parent
    EXPECT_EQ(liveProbes, 3);
    parent.reset();
    EXPECT_EQ(liveProbes, 0);
}

TEST_F(RefTest, RemovedChildIsFreedAndRunningSceneKeepsTree) {
    auto* scene = engine::Scene::create();
    harness_.runScene(scene);
    auto* child = Probe::create();
    scene->addChild(child);
    harness_.step();
    EXPECT_EQ(liveProbes, 1);
    child->removeFromParent();
    EXPECT_EQ(liveProbes, 0);
}

TEST_F(RefTest, RefPtrHoldsAndReleases) {
    {
        engine::RefPtr<Probe> held(Probe::create());
        engine::AutoreleasePool::getInstance().clear();
        EXPECT_EQ(liveProbes, 1);
        engine::RefPtr<Probe> copy = held;
        EXPECT_EQ(held->getReferenceCount(), 2u);
    }
    EXPECT_EQ(liveProbes, 0);
}

// adopt() takes over the reference a fresh object starts with, detach() hands the held one
// to the caller (here to the pool), and a pointer to a derived class converts to one to its
// base without a second count.
TEST_F(RefTest, RefPtrAdoptsDetachesAndConverts) {
    auto held = engine::RefPtr<Probe>::adopt(new Probe());
    EXPECT_EQ(held->getReferenceCount(), 1u);
    {
        engine::RefPtr<engine::Node> base = held;
        EXPECT_EQ(held->getReferenceCount(), 2u);
        EXPECT_EQ(base.get(), held.get());
    }
    EXPECT_EQ(held->getReferenceCount(), 1u);
    Probe* raw = held.detach();
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_EQ(raw->getReferenceCount(), 1u);
    raw->autorelease();
    EXPECT_EQ(liveProbes, 1);
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(liveProbes, 0);

    engine::RefPtr<Probe> a = Probe::create(), b = Probe::create();
    a = b;  // lets go of the first, holds the second twice
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(liveProbes, 1);
    EXPECT_EQ(a->getReferenceCount(), 2u);
}

// A program may end with objects still queued in the pool (frames a tool loaded outside a frame
// loop). The pool lives to the very end, so they stay reachable and the leak checker of the
// sanitizer builds, which runs after static objects are destroyed, reports nothing; a pool
// destroyed at exit would let go of its list and leave them unreachable, a leak of every kind
// of object the program made (the sprite-frame cache's frames showed it first).
TEST(RefPoolAtExit, ObjectsLeftInThePoolAtExitAreNoLeak) {
    for (const char* count : {"1", "200"}) {
        const std::string command =
            std::string(VANTILE_POOL_AT_EXIT) + " " + count + " > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << count;
        EXPECT_EQ(WEXITSTATUS(status), 0) << count << " objects left: the leak checker objected";
    }
}

}  // namespace
