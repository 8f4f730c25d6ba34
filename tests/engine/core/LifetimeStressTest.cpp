// Random scene-graph churn: nodes added and removed while actions, callbacks and touch
// listeners run and remove each other. Nothing may touch a freed node (run under the
// sanitizers), and after the director resets every node is freed.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestScreen.h"

namespace {

// Counts Counted objects from constructor to destructor; plain nodes and scenes do not show up
// here. It lives outside the test body so that it can still be read once the harness is gone.
int liveNodes = 0;

class Counted : public engine::Node {
public:
    // The node is returned autoreleased, so the caller owns no reference; adding it to a parent
    // straight away is what keeps it alive.
    static Counted* create() {
        auto* n = new Counted();
        n->init();
        n->setContentSize({50, 50});
        n->autorelease();
        return n;
    }
    Counted() { ++liveNodes; }
    ~Counted() override { --liveNodes; }
};

TEST(LifetimeStress, RandomChurnFreesEverythingAndNeverCrashes) {
    liveNodes = 0;
    {
        engine::testing::Harness harness{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
        // The fixed seed gives the same number sequence on each run, so a failure can be repeated.
        std::mt19937 rng(2024);
        // Returns 0 to n - 1. n must be positive, since n == 0 would divide by zero.
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        harness.runScene(engine::Scene::create());
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        for (int frame = 0; frame < 3000; ++frame) {
            engine::Scene* scene = harness.runningScene();
            // The list is fetched anew each frame because the last step may have freed nodes; a
            // pointer kept across frames could dangle.
            std::vector<engine::Node*> nodes = harness.allNodes();
            engine::Node* some = nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))];
            // Cases 0 and 1 both add a node, so about a fifth of the frames grow the tree. 8 and 9
            // change nothing and just let time pass.
            switch (pick(10)) {
                case 0:
                case 1: {
                    auto* n = Counted::create();
                    some->addChild(n, pick(5) - 2);
                    // The move lasts 0 to 0.45 s, so zero-length actions occur too. The callback
                    // then empties the node in one case out of three, and half of the nodes
                    // finally remove themselves from inside their own sequence. The callback draws
                    // from the same rng during step(), so its timing also shapes the later picks.
                    n->runAction(engine::Sequence::create(
                        engine::EaseBackOut::create(
                            engine::MoveBy::create(0.05f * pick(10), {5, 0})),
                        engine::CallFunc::create([n, &rng] {
                            if (rng() % 3 == 0) n->removeAllChildren();
                        }),
                        rng() % 2
                            ? static_cast<engine::FiniteTimeAction*>(engine::RemoveSelf::create())
                            : engine::DelayTime::create(0.1f)));
                    break;
                }
                case 2:
                    // The running scene is the root and has to stay, so it is left out.
                    if (some != scene) some->removeFromParent();
                    break;
                case 3: {
                    auto* l = engine::EventListenerTouchOneByOne::create();
                    // Removes the node while its own listener is being called. The grandparent
                    // check spares the scene and its direct children: only nodes two or more
                    // levels below the root go.
                    l->onTouchBegan = [some](engine::Touch*, engine::Event*) {
                        if (some->getParent() && some->getParent()->getParent())
                            some->removeFromParent();
                        return true;
                    };
                    l->onTouchEnded = [](engine::Touch*, engine::Event*) {};
                    l->setSwallowTouches(pick(2) == 0);
                    dispatcher->addEventListenerWithSceneGraphPriority(l, some);
                    break;
                }
                case 4:
                    harness.tap({static_cast<float>(pick(100)), static_cast<float>(pick(100))});
                    break;
                case 5:
                    // Fires after 0 to 0.19 s, by which time the node may have been removed; the
                    // callback holds a bare pointer, so removal has to cancel it.
                    some->scheduleOnce([some](float) { some->removeAllChildren(); },
                                       0.01f * pick(20), "clear");
                    break;
                case 6:
                    some->setVisible(pick(4) != 0);
                    break;
                case 7:
                    // Within this case a replace has a chance of 1 in 20, then a push 1 in 20,
                    // then a pop 1 in 10. The count check keeps the last scene from being popped,
                    // as the next frame needs a running one.
                    if (pick(20) == 0)
                        engine::Director::getInstance()->replaceScene(engine::Scene::create());
                    else if (pick(20) == 0)
                        engine::Director::getInstance()->pushScene(engine::Scene::create());
                    else if (pick(10) == 0 && engine::Director::getInstance()->getSceneCount() > 1)
                        engine::Director::getInstance()->popScene();
                    break;
                default:
                    break;
            }
            harness.step();
        }
        // Some nodes must still be alive here, otherwise the zero expected after the harness is
        // destroyed would prove nothing about the reset.
        EXPECT_GT(liveNodes, 0);
    }
    // The harness reset the director: every scene and node is gone.
    EXPECT_EQ(liveNodes, 0);
    // Actions and listeners are held outside the nodes, so they are checked separately from the
    // node count.
    EXPECT_EQ(engine::Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(engine::Director::getInstance()->getEventDispatcher()->getListenerCount(), 0u);
}

}  // namespace
