/*
 * Scrolls by moving one inner node up and down behind a clipped window. A touch, a timed scroll
 * and the inertia glide all move it through setContainerY, which holds y between getMinContainerY
 * (top shown) and 0 (bottom shown). During a drag, recent positions are stored as samples; on
 * release they give the speed that update then lets decay. A new touch stops both the glide and
 * the timed scroll, and while a timed scroll runs, update leaves inertia alone.
 */
#include "engine/render/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Renderer.h"
#include "engine/core/Touch.h"

namespace engine {

// The search starts at the parent, so a scroll view that lies in no other one gives false, as does
// a null node.
bool ScrollView::isInsideOne(const Node* node) {
    for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent()) {
        if (dynamic_cast<const ScrollView*>(n)) return true;
    }
    return false;
}

ScrollView* ScrollView::create() {
    auto* v = new ScrollView();
    if (!v->init()) {
        delete v;
        return nullptr;
    }
    v->autorelease();
    return v;
}

bool ScrollView::init() {
    if (!Node::init()) return false;
    Node* inner = Node::create();
    // The base version is called by name because this class's own addChild would forward to
    // inner_, which is still null here.
    Node::addChild(inner, 0);
    inner_ = inner;
    return true;
}

ScrollView::~ScrollView() = default;

void ScrollView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // inner_ is null until init has made it. Afterwards a resize runs the container through the
    // same fitting, which grows it to the view if needed and goes back to the top.
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    inner_->setContentSize(
        Size(std::max(size.width, view.width), std::max(size.height, view.height)));
    // A new container shows its top first.
    setContainerY(getMinContainerY());
}

const Size& ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

void ScrollView::addChild(Node* child) {
    inner_->addChild(child);
}
void ScrollView::addChild(Node* child, int localZOrder) {
    inner_->addChild(child, localZOrder);
}
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    inner_->addChild(child, localZOrder, name);
}
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    inner_->addChild(child, localZOrder, tag);
}

// A view 300 high with content 1000 high gives -700. Content no taller than the view gives 0,
// which leaves no room to scroll.
float ScrollView::getMinContainerY() const {
    return std::min(0.f, getContentSize().height - inner_->getContentSize().height);
}

// The clamp needs its lower bound to be no greater than 0, which getMinContainerY ensures. x is
// reset to 0, so the container cannot drift sideways.
void ScrollView::setContainerY(float y) {
    inner_->setPosition(Vec2(0, std::clamp(y, getMinContainerY(), 0.f)));
}

float ScrollView::containerYForPercent(float percent) const {
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    // With a lowest y of -700, 0 percent gives -700, 25 percent gives -525 and 100 percent gives
    // 0.
    return getMinContainerY() * (1.f - p);
}

void ScrollView::jumpToPercentVertical(float percent) {
    velocity_ = 0;
    autoTime_ = 0;
    setContainerY(containerYForPercent(percent));
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    velocity_ = 0;
    // A positive autoTime_ is what marks a timed scroll as running, and update divides by it, so a
    // zero or negative time becomes a jump.
    if (time <= 0) {
        jumpToPercentVertical(percent);
        return;
    }
    autoFrom_ = inner_->getPositionY();
    autoTo_ = containerYForPercent(percent);
    autoTime_ = time;
    autoElapsed_ = 0;
    autoEase_ = attenuated;
}

float ScrollView::getScrolledPercentVertical() const {
    float minY = getMinContainerY();
    // Nothing can scroll here, and going on would divide by zero.
    if (minY >= 0) return 0;
    return (1.f - inner_->getPositionY() / minY) * 100.f;
}

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (enabled && isRunning()) registerListener();
    if (!enabled) touch_.stop();
}

void ScrollView::registerListener() {
    // Both setTouchEnabled and onEnter come here, so an active listener is left as it is instead
    // of being started twice.
    if (touch_.isActive() || !touchEnabled_) return;
    // Not swallowing: buttons and menus inside the content still see the touch.
    EventListenerTouchOneByOne* l = touch_.start(this, false);
    l->onTouchBegan = [this](Touch* t, Event*) { return onBegan(t); };
    l->onTouchMoved = [this](Touch* t, Event*) { onMoved(t); };
    l->onTouchEnded = [this](Touch*, Event*) { onEnded(); };
    l->onTouchCancelled = [this](Touch*, Event*) { onEnded(); };
}

void ScrollView::onEnter() {
    Node::onEnter();
    registerListener();
    scheduleUpdate();
}

void ScrollView::onExit() {
    touch_.stop();
    // With the listener stopped, the end of the touch will not arrive, so the drag is closed here.
    dragging_ = false;
    Node::onExit();
}

bool ScrollView::onBegan(Touch* touch) {
    if (!isVisibleInTree()) return false;
    Vec2 p = convertToNodeSpace(touch->getLocation());
    const Size& s = getContentSize();
    if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
    dragging_ = true;
    velocity_ = 0;
    autoTime_ = 0;
    dragDistance_ = 0;
    sampleCount_ = 0;
    // The first sample is the resting position at touch down, so even a single move leaves two
    // samples to measure a speed from.
    samples_[sampleCount_++] = {now(), inner_->getPositionY()};
    return true;
}

void ScrollView::onMoved(Touch* touch) {
    if (!dragging_) return;
    // The drag is measured in the view's own space, so a scaled view scrolls 1:1 under
    // the finger.
    float dy = convertToNodeSpace(touch->getLocation()).y -
               convertToNodeSpace(touch->getPreviousLocation()).y;
    // Keeps the farthest straight-line distance from the start point, so a finger that returns to
    // where it began still counts as having dragged.
    dragDistance_ =
        std::max(dragDistance_, touch->getLocation().distance(touch->getStartLocation()));
    setContainerY(inner_->getPositionY() + dy);
    // The sample holds the position after clamping, so pulling against an end adds no speed for
    // the release.
    Sample s{now(), inner_->getPositionY()};
    if (sampleCount_ < 8) {
        samples_[sampleCount_++] = s;
    } else {
        // Drops the oldest sample and keeps the rest in time order, newest last, as onEnded
        // expects.
        std::rotate(samples_, samples_ + 1, samples_ + 8);
        samples_[7] = s;
    }
}

void ScrollView::onEnded() {
    if (!dragging_) return;
    dragging_ = false;
    velocity_ = 0;
    if (!inertia_ || sampleCount_ < 2) return;
    // Speed over the last tenth of a second of the drag.
    const Sample& last = samples_[sampleCount_ - 1];
    // Walks back to the first sample at least 0.1 s older than the last one, or to the oldest.
    // With samples at 0.88, 0.94, 0.97 and 1.00 s it stops at 0.88; if y rose by 30 in those 0.12
    // s, the speed is 250 points per second.
    int i = sampleCount_ - 2;
    while (i > 0 && last.time - samples_[i].time < 0.1) --i;
    double dt = last.time - samples_[i].time;
    // Samples taken at practically the same time would give a huge or infinite speed.
    if (dt <= 1e-6) return;
    if (now() - last.time > 0.15) return;  // the finger rested before letting go
    velocity_ = static_cast<float>((last.y - samples_[i].y) / dt);
    if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
}

void ScrollView::update(float dt) {
    if (autoTime_ > 0) {
        autoElapsed_ += dt;
        float t = std::min(1.f, autoElapsed_ / autoTime_);
        // Cubic ease-out: halfway through the time, k is 1 - 0.125 = 0.875, so most of the way is
        // covered early.
        float k = autoEase_ ? 1.f - (1.f - t) * (1.f - t) * (1.f - t) : t;
        setContainerY(autoFrom_ + (autoTo_ - autoFrom_) * k);
        if (t >= 1.f) autoTime_ = 0;
        return;
    }
    if (dragging_ || velocity_ == 0.f || dt <= 0) return;
    float before = inner_->getPositionY();
    // Exact integral of v(t) = v0 exp(-k t) over the step.
    float decay = std::exp(-kDecay * dt);
    // Because the step is integrated exactly, the glide covers the same distance at any frame
    // rate. Left to run without end, a speed of 700 would cover 700 / 3.5 = 200 points.
    float travel = velocity_ * (1.f - decay) / kDecay;
    setContainerY(before + travel);
    velocity_ *= decay;
    // A step that should have moved the container but did not means it rests against an end, so
    // the glide stops there and isScrolling turns false.
    bool blocked = inner_->getPositionY() == before && travel != 0.f;
    if (std::fabs(velocity_) < kStopSpeed || blocked) velocity_ = 0;
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentWorld,
                       uint8_t parentOpacity, Color3B parentColor) {
    if (!clipping_ || !isVisible()) {
        Node::visit(renderer, parentWorld, parentOpacity, parentColor);
        return;
    }
    // The same transform that places this node is worked out here, because the clip rectangle must
    // be pushed before Node::visit draws anything.
    AffineTransform world = getNodeToParentTransform().concat(parentWorld);
    const Size& s = getContentSize();
    renderer.pushScissor(world.apply(Rect(0, 0, s.width, s.height)));
    Node::visit(renderer, parentWorld, parentOpacity, parentColor);
    renderer.popScissor();
}

}  // namespace engine
