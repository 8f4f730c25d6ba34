// Nodes: hierarchy, z-order, names, transforms, cascading opacity and colour, removal.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/Engine.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestScreen.h"

namespace {

using engine::Node;
using engine::Vec2;

// Each test gets a fresh harness and a scene that is already running, so nodes added to scene_
// enter at once and their actions and callbacks advance with the harness.
class NodeTest : public ::testing::Test {
protected:
    engine::testing::Harness harness_{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    engine::Scene* scene_ = nullptr;
    void SetUp() override {
        scene_ = engine::Scene::create();
        harness_.runScene(scene_);
    }
};

// Compares with an absolute tolerance because sine and cosine of 90 degrees are not exact in
// floats. Failures are reported at these lines, not at the caller's, and do not stop the test.
void expectNear(const Vec2& actual, const Vec2& expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

TEST_F(NodeTest, ChildrenSortByZAndKeepInsertionOrderForEqualZ) {
    auto* a = Node::create();
    auto* b = Node::create();
    auto* c = Node::create();
    auto* d = Node::create();
    // The z values 1, -1, 1, 0 sort to b, d, a, c: a and c tie at 1, and a was added first.
    scene_->addChild(a, 1, "a");
    scene_->addChild(b, -1, "b");
    scene_->addChild(c, 1, "c");
    scene_->addChild(d, 0, "d");
    std::vector<std::string> names;
    for (Node* n : scene_->getChildren()) names.push_back(n->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"b", "d", "a", "c"}));
    a->setLocalZOrder(1);  // unchanged z: stays where it is
    EXPECT_EQ(scene_->getChildren()[2], a);
    scene_->reorderChild(a, 1);  // reordering moves it after its equals
    names.clear();
    for (Node* n : scene_->getChildren()) names.push_back(n->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"b", "d", "c", "a"}));
}

TEST_F(NodeTest, LookupByNameAndTag) {
    auto* a = Node::create();
    scene_->addChild(a, 0, "alpha");
    auto* t = Node::create();
    // An integer as third argument is the tag, where a string is the name.
    scene_->addChild(t, 0, 42);
    EXPECT_EQ(scene_->getChildByName("alpha"), a);
    EXPECT_EQ(scene_->getChildByName("missing"), nullptr);
    EXPECT_EQ(scene_->getChildByTag(42), t);
    EXPECT_EQ(scene_->getChildByName<Node*>("alpha"), a);
    EXPECT_EQ(a->getParent(), scene_);
    EXPECT_EQ(a->getScene(), scene_);
}

TEST_F(NodeTest, DefaultAnchorIsBottomLeft) {
    auto* n = Node::create();
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(n->getScale(), 1.0f);
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_TRUE(n->isVisible());
}

TEST_F(NodeTest, TransformAppliesAnchorScaleRotationPosition) {
    auto* n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    // The node has no parent, so its own transform is the whole world transform: subtract the
    // anchor offset (50, 25), scale, rotate, then add the position.
    n->setPosition(200, 300);
    // The anchor lands on the position.
    expectNear(n->convertToWorldSpace({50, 25}), {200, 300});
    n->setScale(2.0f, 3.0f);
    // The top right corner lies (50, 25) from the anchor; scaled by 2 and 3 that becomes (100,
    // 75).
    expectNear(n->convertToWorldSpace({100, 50}), {200 + 100, 300 + 75});
    // 90 degrees clockwise: node +x points down in the world.
    n->setScale(1.0f);
    n->setRotation(90);
    // (60, 25) is 10 to the right of the anchor and ends up 10 below it; (50, 35) is 10 above and
    // ends up 10 to the right.
    expectNear(n->convertToWorldSpace({60, 25}), {200, 290});
    expectNear(n->convertToWorldSpace({50, 35}), {210, 300});
}

TEST_F(NodeTest, WorldTransformComposesParentsAndInverts) {
    auto* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2.0f);
    parent->setRotation(-90);  // counter-clockwise
    auto* child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    scene_->addChild(parent);
    // Child origin: parent space (10, 0), scaled to (20, 0), rotated ccw to (0, 20).
    expectNear(child->convertToWorldSpace({0, 0}), {100, 120});
    // An arbitrary point: going to node space and back must return it, which holds only if the
    // inverse undoes the parent's scale and rotation as well.
    Vec2 world{123, 456};
    expectNear(child->convertToWorldSpace(child->convertToNodeSpace(world)), world);
    expectNear(child->convertToNodeSpaceAR(child->convertToWorldSpaceAR({3, 4})), {3, 4});
}

TEST_F(NodeTest, BoundingBoxInParentSpace) {
    auto* n = Node::create();
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    n->setScale(2.0f);
    // The size doubles to 80 x 40 around the centre (100, 100), so the origin is (100 - 40, 100 -
    // 20) = (60, 80).
    engine::Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 60, 1e-3);
    EXPECT_NEAR(box.origin.y, 80, 1e-3);
    EXPECT_NEAR(box.size.width, 80, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
}

TEST_F(NodeTest, OpacityAndColourCascadeUnlessDisabled) {
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    scene_->addChild(parent);
    parent->setOpacity(128);
    child->setOpacity(128);
    // 128 * 128 / 255 is 64.25, cut to 64. Colours multiply per channel the same way: 255 * 128 /
    // 255 = 128 for red, and 0 for green because the parent has none.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setColor({255, 0, 128});
    child->setColor({128, 255, 255});
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(128, 0, 128));
    // Switching the cascade off on the parent is enough: the child then shows its own values
    // again, with no new call to its setters.
    parent->setCascadeOpacityEnabled(false);
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(128, 255, 255));
}

TEST_F(NodeTest, VisitDrawsNegativeZBeforeParentAndSkipsInvisible) {
    // Each mark leaves its letter in the u coordinate of its first vertex, so the draw calls spell
    // out the visiting order.
    auto* parent = enginetest::MarkNode::create("P");
    parent->addChild(enginetest::MarkNode::create("B"), -1);
    parent->addChild(enginetest::MarkNode::create("F"), 1);
    parent->addChild(enginetest::MarkNode::create("Z"), 0);
    auto* hidden = enginetest::MarkNode::create("H");
    hidden->addChild(enginetest::MarkNode::create("K"));
    hidden->setVisible(false);
    parent->addChild(hidden, 2);
    scene_->addChild(parent);
    parent->setOpacity(100);
    harness_.step();
    std::string order;
    for (const auto& call : harness_.renderer().getCalls())
        order += static_cast<char>(static_cast<int>(call.vertices[0].u));
    // B has a negative z and comes before its parent P; Z and F follow by z. H is invisible, which
    // also drops its visible child K.
    EXPECT_EQ(order, "BPZF");
    // Cascaded opacity reaches the vertices of a child.
    EXPECT_EQ(harness_.renderer().getCalls()[0].vertices[0].color.a, 100);
}

TEST_F(NodeTest, RemovalStopsActionsCallbacksAndListeners) {
    auto* n = Node::create();
    scene_->addChild(n);
    n->runAction(engine::MoveBy::create(1.0f, {100, 0}));
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.1f, "tick");
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(listener, n);
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
    // The scene's reference goes with the removal; this one keeps the node alive for the checks
    // that follow.
    const engine::RefPtr<Node> kept = n;
    n->removeFromParent();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(n->isScheduled("tick"));
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
    // Long enough for several 0.1 s ticks and for half of the move, so a leftover callback or
    // action would show up in the count or the position.
    harness_.advance(0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
}

TEST_F(NodeTest, RemoveWithoutCleanupKeepsActionsForLaterReAdd) {
    auto* n = Node::create();
    scene_->addChild(n);
    n->runAction(engine::MoveBy::create(1.0f, {100, 0}));
    harness_.advance(0.5);
    const engine::RefPtr<Node> kept = n;
    // false skips the cleanup, so the action stays attached and is merely paused. The reference
    // held in kept replaces the one the parent gives up.
    n->removeFromParentAndCleanup(false);
    harness_.advance(0.5);  // off the scene: the move waits
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    scene_->addChild(n);
    // The move had covered 50 of 100 units in its first half second. It resumes from there, so
    // another half second completes it.
    harness_.advance(0.5);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    auto* n = Node::create();
    auto* child = Node::create();
    n->addChild(child);
    // Having a parent is not enough to run: n itself is not in the running scene yet. Adding n
    // must enter the whole subtree.
    EXPECT_FALSE(child->isRunning());
    scene_->addChild(n);
    EXPECT_TRUE(child->isRunning());
    // The count is asked of n, because the child may be released once it has lost its parent.
    n->removeAllChildren();
    EXPECT_EQ(n->getChildrenCount(), 0u);
}

}  // namespace
