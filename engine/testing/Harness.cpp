/*
 * Drives the Director singleton by hand: time moves only when a step advances the virtual clock
 * and runs one main loop with the same time difference. Touches and keys go straight to the
 * director, and the compound gestures place frames between or after them. Lookups flatten the node
 * tree with collect and take matches in that order. The director is shared by the whole process,
 * so two harnesses must not be alive at once.
 */
#include "engine/testing/Harness.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace engine::testing {

namespace {
// Expects the children sorted by z order, as the first loop stops at the first one that is not
// negative. Children at -1, 0 and 2 give: the -1 subtree, the node itself, then 0 and 2.
void collect(Node* node, std::vector<Node*>& out) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i) collect(children[i], out);
}
}  // namespace

Harness::Harness(Size frameSize, Size designSize) {
    setClock(&clock_);
    Director* director = Director::getInstance();
    director->reset();
    director->setFrameSize(frameSize.width, frameSize.height);
    director->setDesignResolutionSize(designSize.width, designSize.height,
                                      ResolutionPolicy::ShowAll);
    director->setRenderer(&renderer_);
}

Harness::~Harness() {
    Director* director = Director::getInstance();
    // The director is reset while clock_ and renderer_ still exist; then the clock is uninstalled
    // so that no pointer to the dying member remains.
    director->reset();
    setClock(nullptr);
}

void Harness::runScene(Scene* scene) {
    Director* director = Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    step();
}

Scene* Harness::runningScene() const {
    return Director::getInstance()->getRunningScene();
}

void Harness::step() {
    Director* director = Director::getInstance();
    double dt = director->getAnimationInterval();
    // The clock moves before the loop, so code that reads it during the frame sees the time that
    // dt leads to.
    clock_.advance(dt);
    director->setRenderer(&renderer_);
    director->mainLoop(static_cast<float>(dt));
}

void Harness::advance(double seconds) {
    Director* director = Director::getInstance();
    double interval = director->getAnimationInterval();
    double left = seconds;
    // Repeated subtraction leaves a rounding residue, which the 1e-9 limit keeps from becoming an
    // extra frame. At 60 fps, 0.04 seconds makes two full frames and one of about 0.0067. The
    // interval must be above zero, or the loop would not end.
    while (left > 1e-9) {
        double dt = std::min(interval, left);
        clock_.advance(dt);
        director->setRenderer(&renderer_);
        director->mainLoop(static_cast<float>(dt));
        left -= dt;
    }
}

void Harness::advanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) step();
}

void Harness::touchBegin(const Vec2& point, int id) {
    Director::getInstance()->handleTouchInDesign(Director::TouchPhase::Began, id, point);
}

void Harness::touchMove(const Vec2& point, int id) {
    Director::getInstance()->handleTouchInDesign(Director::TouchPhase::Moved, id, point);
}

void Harness::touchEnd(const Vec2& point, int id) {
    Director::getInstance()->handleTouchInDesign(Director::TouchPhase::Ended, id, point);
}

void Harness::touchCancel(const Vec2& point, int id) {
    Director::getInstance()->handleTouchInDesign(Director::TouchPhase::Cancelled, id, point);
}

void Harness::tap(const Vec2& point, int id) {
    touchBegin(point, id);
    step();
    touchEnd(point, id);
    step();
}

void Harness::keyDown(KeyCode key, bool repeat) {
    Director::getInstance()->handleKey(key, true, repeat);
}

void Harness::keyUp(KeyCode key) {
    Director::getInstance()->handleKey(key, false);
}

// No frame runs between down and up; to hold a key over frames, call keyDown, step and keyUp.
void Harness::pressKey(KeyCode key) {
    keyDown(key);
    keyUp(key);
    step();
}

// True means that the tap was sent, not that this node received it.
bool Harness::tapNode(const Node* node, int id) {
    if (!node) return false;
    Rect box = node->getWorldBoundingBox();
    tap({box.getMidX(), box.getMidY()}, id);
    return true;
}

void Harness::stroke(const Vec2& from, const Vec2& to, double duration, int id) {
    double interval = Director::getInstance()->getAnimationInterval();
    // At 60 fps 0.2 seconds gives 12 moves, and a zero duration still gives one. The last move
    // lands on `to`, because i / steps is then 1.
    int steps = std::max(1, static_cast<int>(std::lround(duration / interval)));
    touchBegin(from, id);
    for (int i = 1; i <= steps; ++i) {
        step();
        touchMove(from.lerp(to, static_cast<float>(i) / static_cast<float>(steps)), id);
    }
    touchEnd(to, id);
    step();
}

// Without a root the search starts at the running scene; if there is none, the list is empty. The
// pointers are plain and keep no node alive.
std::vector<Node*> Harness::allNodes(Node* root) const {
    std::vector<Node*> out;
    Node* start = root ? root : runningScene();
    if (start) collect(start, out);
    return out;
}

Node* Harness::findByName(const std::string& name, Node* root) const {
    for (Node* node : allNodes(root))
        if (node->getName() == name) return node;
    return nullptr;
}

std::vector<Node*> Harness::findAllByName(const std::string& name, Node* root) const {
    std::vector<Node*> found;
    for (Node* node : allNodes(root))
        if (node->getName() == name) found.push_back(node);
    return found;
}

std::string Harness::textOf(const Node* node) {
    return node ? node->getDisplayedText() : std::string();
}

Node* Harness::findByText(const std::string& text, Node* root) const {
    for (Node* node : allNodes(root))
        if (node->getDisplayedText() == text) return node;
    return nullptr;
}

}  // namespace engine::testing
