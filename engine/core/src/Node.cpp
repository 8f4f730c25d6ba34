/*
 * Implements the scene tree: a parent owns its children through RefPtr, while a child points back
 * with a plain parent_ that the parent clears when the child is detached or the parent dies.
 * Entering and leaving the running state passes down the tree and resumes or pauses each node's
 * actions, timers and listeners, which live in the Director's managers under the node's address.
 * Children are sorted only when the list is next read through getChildren(). Transforms, opacity
 * and colour are worked out from the node's fields on demand, and visit() carries them down the
 * tree while drawing.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace engine {

namespace {
// Shared by all nodes; a larger number means added or reordered later, which settles the order of
// children with equal z.
uint64_t nextOrderOfArrival = 1;

// Multiplies two values on a 0 to 255 scale, rounding to nearest: 255 leaves the other unchanged,
// and 128 with 128 gives (16384 + 127) / 255 = 64.
uint8_t multiplyOpacity(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

Color3B multiplyColor(const Color3B& a, const Color3B& b) {
    return {multiplyOpacity(a.r, b.r), multiplyOpacity(a.g, b.g), multiplyOpacity(a.b, b.b)};
}
}  // namespace

Node::Node() : orderOfArrival_(nextOrderOfArrival++) {}

// A failed init() deletes the node and gives nullptr. On success the caller holds no reference of
// its own, so the node must be added to a parent or retained to last.
Node* Node::create() {
    auto* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // Nothing may call back into a dead node: timers and listeners do not retain it.
    Director* director = Director::getInstance();
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    director->getActionManager()->resumeTarget(this);  // forget the pause mark of this address
    // Children held elsewhere outlive this node, and must not keep a parent_ that points to freed
    // memory.
    for (Node* child : children_) child->parent_ = nullptr;
    children_.clear();
}

// --- Hierarchy -------------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

// A node has one parent at a time. The asserts stop a debug build on misuse; with asserts compiled
// out, the check below them ignores the call.
void Node::addChild(Node* child, int localZOrder) {
    assert(child && "addChild(nullptr): check the create() call that made the child");
    assert(child != this && "a node cannot be its own child");
    assert(!child->parent_ && "child already has a parent: removeFromParent() it first");
    if (!child || child == this || child->parent_) return;
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    children_.emplace_back(child);
    childrenDirty_ = true;
    if (running_) child->onEnter();
    onChildAdded(child);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::onChildAdded(Node*) {}

// Exits and cleans up the child while it is still linked, so its hooks can reach the parent. With
// cleanup false its actions, timers and listeners are only paused, ready for adding it again.
void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // Look it up again: onExit/cleanup hooks may have changed the children.
    it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The last owner may be this list: the child goes when `kept` does, after the erase.
    RefPtr<Node> kept = std::move(*it);
    children_.erase(it);
    child->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

// Works on a snapshot, so children that hooks add meanwhile stay; the parent check skips those
// that hooks have already removed.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    const std::vector<RefPtr<Node>> children = children_;  // alive until every one is off
    for (Node* child : children)
        if (child->parent_ == this) detachChild(child, cleanup);
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node can be destroyed by the time the call
    // returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : getChildren())
        if (child->name_ == name) return child;
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->tag_ == tag) return child;
    return nullptr;
}

// std::sort is not stable, so the arrival number settles ties: z 0 added first, z -1 second and z
// 0 third come out as second, first, third.
void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortChildren();
    return children_;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_) node = node->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// Takes a fresh arrival number, so the child moves after its equals in the list and draws over
// them, even if z is unchanged.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    childrenDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;  // keeps its place among equals
    if (parent_)
        parent_->reorderChild(this, z);
    else
        localZOrder_ = z;
}

// --- Geometry --------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
}
Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}
void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
}
void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}
void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
}
void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}
void Node::setVisible(bool visible) {
    visible_ = visible;
}

bool Node::isVisibleInTree() const {
    for (const Node* node = this; node; node = node->parent_)
        if (!node->visible_) return false;
    return true;
}

// --- Opacity and colour ------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
}

// Follows parents for as long as they cascade: a node at 128 under a cascading, otherwise opaque
// parent at 128 shows 64. visit() computes the same product on the way down, so the two must be
// changed together.
uint8_t Node::getDisplayedOpacity() const {
    uint8_t inherited = 255;
    if (parent_ && parent_->cascadeOpacity_) inherited = parent_->getDisplayedOpacity();
    return multiplyOpacity(opacity_, inherited);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
}

Color3B Node::getDisplayedColor() const {
    Color3B inherited = Color3B::kWhite;
    if (parent_ && parent_->cascadeColor_) inherited = parent_->getDisplayedColor();
    return multiplyColor(color_, inherited);
}

// --- Transforms --------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    // anchor to origin, scale, rotate (clockwise), then move to the position.
    AffineTransform r = AffineTransform::rotationDegreesClockwise(rotation_);
    Vec2 anchor = getAnchorPointInPoints();
    AffineTransform t;
    t.a = r.a * scaleX_;
    t.b = r.b * scaleX_;
    t.c = r.c * scaleY_;
    t.d = r.d * scaleY_;
    // Chosen so that the anchor lands on position_: size 100 x 40, anchor (0.5, 0.5), scale 2, no
    // rotation and position (200, 100) give tx = 200 - 2 * 50 = 100 and ty = 100 - 2 * 20 = 60.
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().invert();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->getNodeToParentTransform());
    return t;
}

// With a zero scale on the node or an ancestor there is no inverse, so invert() gives identity and
// world points pass through unchanged.
AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().invert();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Measures from the anchor instead of the content's origin corner, so the anchor itself maps to
// (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(Vec2::kZero, contentSize_));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().apply(Rect(Vec2::kZero, contentSize_));
}

// --- Actions -----------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    assert(action && "runAction(nullptr): check the create() call of the action");
    if (!action) return nullptr;
    // On a node that is not running the action starts paused, and resume() in onEnter() sets it
    // going; the schedule calls below pass the same flag.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- Scheduled callbacks -------------------------------------------------------------------

void Node::scheduleOnce(const Callback& callback, float delay, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(callback, this, 0.0f, 0, delay, !running_,
                                                      key);
}

void Node::schedule(const Callback& callback, float interval, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(
        callback, this, interval, Scheduler::kRepeatForever, 0.0f, !running_, key);
}

void Node::schedule(const Callback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(callback, this, interval, repeat, delay,
                                                      !running_, key);
}

void Node::schedule(const Callback& callback, const std::string& key) {
    schedule(callback, 0.0f, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    // The call above drops the per-frame update along with the keyed timers, so the flag has to
    // follow.
    updateScheduled_ = false;
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::scheduleUpdate() {
    updateScheduled_ = true;
    // The lambda holds a plain this, so it must be gone before the node is; the destructor sees to
    // that.
    Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this,
                                                            0, !running_);
}

void Node::unscheduleUpdate() {
    updateScheduled_ = false;
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::pause() {
    Director* director = Director::getInstance();
    director->getActionManager()->pauseTarget(this);
    director->getScheduler()->pauseTarget(this);
    director->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    Director* director = Director::getInstance();
    director->getActionManager()->resumeTarget(this);
    director->getScheduler()->resumeTarget(this);
    director->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- Life cycle --------------------------------------------------------------------------

void Node::onEnter() {
    // Set before anything else, so that children added and actions started by the hooks below
    // count as running at once.
    running_ = true;
    resume();
    // A copy that keeps them alive: an entering child may add or remove its siblings.
    const std::vector<RefPtr<Node>> children = getChildren();
    // The checks skip a child that a sibling's hook has removed, or removed and added again, which
    // addChild() has already entered.
    for (Node* child : children)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so anything they add to this node now is not entered.
    running_ = false;
    const std::vector<RefPtr<Node>> children = getChildren();
    for (Node* child : children)
        if (child->parent_ == this && child->running_) child->onExit();
}

// Drops the actions, timers and listeners of the whole subtree for good, where onExit() only
// pauses them. The nodes stay linked.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    const std::vector<RefPtr<Node>> children = children_;
    for (Node* child : children) child->cleanup();
}

// --- Drawing -----------------------------------------------------------------------------

void Node::draw(Renderer&, const AffineTransform&, uint8_t, Color3B) {}

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                 Color3B parentColor) {
    if (!visible_) return;
    AffineTransform world = getNodeToParentTransform().concat(parentWorld);
    uint8_t opacity = multiplyOpacity(opacity_, parentOpacity);
    Color3B color = multiplyColor(color_, parentColor);
    // The node itself draws with the full product; without cascading the children start afresh
    // from 255 and white, even if an ancestor is faded.
    uint8_t childOpacity = cascadeOpacity_ ? opacity : 255;
    Color3B childColor = cascadeColor_ ? color : Color3B::kWhite;
    const std::vector<RefPtr<Node>>& children = getChildren();
    std::size_t i = 0;
    // Negative z goes behind the node's own drawing: with z -1, 0 and 2 the order is -1, the node,
    // 0, 2. The list is walked in place, so nothing may add or remove children during a visit.
    for (; i < children.size() && children[i]->localZOrder_ < 0; ++i)
        children[i]->visit(renderer, world, childOpacity, childColor);
    draw(renderer, world, opacity, color);
    for (; i < children.size(); ++i) children[i]->visit(renderer, world, childOpacity, childColor);
}

}  // namespace engine
