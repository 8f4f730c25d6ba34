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
uint64_t nextOrderOfArrival = 1;

uint8_t multiplyOpacity(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

Color3B multiplyColor(const Color3B& a, const Color3B& b) {
    return {multiplyOpacity(a.r, b.r), multiplyOpacity(a.g, b.g), multiplyOpacity(a.b, b.b)};
}
}  // namespace

Node::Node() : _orderOfArrival(nextOrderOfArrival++) {}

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
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
}

// --- Hierarchy -------------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    assert(child && "addChild(nullptr): check the create() call that made the child");
    assert(child != this && "a node cannot be its own child");
    assert(!child->_parent && "child already has a parent: removeFromParent() it first");
    if (!child || child == this || child->_parent) return;
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = nextOrderOfArrival++;
    _children.push_back(child);
    _childrenDirty = true;
    if (_running) child->onEnter();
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

void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    // Look it up again: onExit/cleanup hooks may have changed the children.
    it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    _children.erase(it);
    child->_parent = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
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

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children = _children;
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->_parent == this) detachChild(child, cleanup);
        child->release();
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : getChildren())
        if (child->_name == name) return child;
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->_tag == tag) return child;
    return nullptr;
}

void Node::sortChildren() const {
    if (!_childrenDirty) return;
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _childrenDirty = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return _children;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent) node = node->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = nextOrderOfArrival++;
    _childrenDirty = true;
}

void Node::setLocalZOrder(int z) {
    if (z == _localZOrder) return;  // keeps its place among equals
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

// --- Geometry --------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    _position = position;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
}
Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}
void Node::setContentSize(const Size& size) {
    _contentSize = size;
}
void Node::setScale(float scale) {
    _scaleX = _scaleY = scale;
}
void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
}
void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
}
void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
}
void Node::setRotation(float degrees) {
    _rotation = degrees;
}
void Node::setVisible(bool visible) {
    _visible = visible;
}

bool Node::isVisibleInTree() const {
    for (const Node* node = this; node; node = node->_parent)
        if (!node->_visible) return false;
    return true;
}

// --- Opacity and colour ------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    _opacity = opacity;
}

uint8_t Node::getDisplayedOpacity() const {
    uint8_t inherited = 255;
    if (_parent && _parent->_cascadeOpacity) inherited = _parent->getDisplayedOpacity();
    return multiplyOpacity(_opacity, inherited);
}

void Node::setColor(const Color3B& color) {
    _color = color;
}

Color3B Node::getDisplayedColor() const {
    Color3B inherited = Color3B::WHITE;
    if (_parent && _parent->_cascadeColor) inherited = _parent->getDisplayedColor();
    return multiplyColor(_color, inherited);
}

// --- Transforms --------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    // anchor to origin, scale, rotate (clockwise), then move to the position.
    AffineTransform r = AffineTransform::rotationDegreesClockwise(_rotation);
    Vec2 anchor = getAnchorPointInPoints();
    AffineTransform t;
    t.a = r.a * _scaleX;
    t.b = r.b * _scaleX;
    t.c = r.c * _scaleY;
    t.d = r.d * _scaleY;
    t.tx = _position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = _position.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().invert();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) t = t.concat(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().invert();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(Vec2::ZERO, _contentSize));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().apply(Rect(Vec2::ZERO, _contentSize));
}

// --- Actions -----------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    assert(action && "runAction(nullptr): check the create() call of the action");
    if (!action) return nullptr;
    Director::getInstance()->getActionManager()->addAction(action, this, !_running);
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
    Director::getInstance()->getScheduler()->schedule(callback, this, 0.0f, 0, delay, !_running,
                                                      key);
}

void Node::schedule(const Callback& callback, float interval, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(
        callback, this, interval, Scheduler::REPEAT_FOREVER, 0.0f, !_running, key);
}

void Node::schedule(const Callback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(callback, this, interval, repeat, delay,
                                                      !_running, key);
}

void Node::schedule(const Callback& callback, const std::string& key) {
    schedule(callback, 0.0f, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    _updateScheduled = false;
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::scheduleUpdate() {
    _updateScheduled = true;
    Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this,
                                                            0, !_running);
}

void Node::unscheduleUpdate() {
    _updateScheduled = false;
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
    _running = true;
    resume();
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->_parent == this && !child->_running) child->onEnter();
        child->release();
    }
}

void Node::onExit() {
    pause();
    _running = false;
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->_parent == this && child->_running) child->onExit();
        child->release();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<Node*> children = _children;
    for (Node* child : children) child->cleanup();
}

// --- Drawing -----------------------------------------------------------------------------

void Node::draw(Renderer&, const AffineTransform&, uint8_t, Color3B) {}

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                 Color3B parentColor) {
    if (!_visible) return;
    AffineTransform world = getNodeToParentTransform().concat(parentWorld);
    uint8_t opacity = multiplyOpacity(_opacity, parentOpacity);
    Color3B color = multiplyColor(_color, parentColor);
    uint8_t childOpacity = _cascadeOpacity ? opacity : 255;
    Color3B childColor = _cascadeColor ? color : Color3B::WHITE;
    const std::vector<Node*>& children = getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->_localZOrder < 0; ++i)
        children[i]->visit(renderer, world, childOpacity, childColor);
    draw(renderer, world, opacity, color);
    for (; i < children.size(); ++i) children[i]->visit(renderer, world, childOpacity, childColor);
}

}  // namespace engine
