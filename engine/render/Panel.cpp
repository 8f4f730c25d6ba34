/*
 * Draws a coloured rectangle behind its children, can clip them to its bounds and can report taps.
 * The touch listener is active only while touch is enabled and the panel is running, so both
 * setTouchEnabled and onEnter may start it. Drawing and hit testing both use the content size.
 */
#include "engine/render/Panel.h"

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Renderer.h"
#include "engine/core/Touch.h"

namespace engine {

Panel* Panel::create() {
    auto* p = new Panel();
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

Panel::~Panel() = default;

void Panel::setBackgroundColor(const Color3B& color) {
    bgColor_ = color;
    bgEnabled_ = true;
}

void Panel::setBackgroundColor(const Color3B& color, uint8_t opacity) {
    setBackgroundColor(color);
    bgOpacity_ = opacity;
}

bool Panel::hitTest(const Vec2& worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

// Enabling touch before the panel is running only records the flag; onEnter then registers the
// listener.
void Panel::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled && isRunning()) registerListener();
    if (!enabled) touch_.stop();
}

void Panel::registerListener() {
    if (touch_.isActive()) return;
    EventListenerTouchOneByOne* l = touch_.start(this, true);
    l->onTouchBegan = [this](Touch* t, Event*) {
        return isVisibleInTree() && hitTest(t->getLocation());
    };
    l->onTouchEnded = [this](Touch* t, Event*) {
        // A tap needs only a start and a release inside the panel; how far the finger moved in
        // between does not matter.
        if (onTap_ && hitTest(t->getLocation())) onTap_(this);
    };
}

void Panel::onEnter() {
    Node::onEnter();
    if (touchEnabled_) registerListener();
}

void Panel::onExit() {
    touch_.stop();
    Node::onExit();
}

void Panel::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                 Color3B displayedColor) {
    if (!bgEnabled_) return;
    const Size& s = getContentSize();
    if (s.width <= 0 || s.height <= 0) return;
    // Each channel is scaled by the displayed value over 255, rounding down: 200 with 128 gives
    // 100.
    Color4B c(static_cast<uint8_t>(bgColor_.r * displayedColor.r / 255),
              static_cast<uint8_t>(bgColor_.g * displayedColor.g / 255),
              static_cast<uint8_t>(bgColor_.b * displayedColor.b / 255),
              static_cast<uint8_t>(bgOpacity_ * displayedOpacity / 255));
    const Vec2 corners[4] = {Vec2(0, 0), Vec2(s.width, 0), Vec2(s.width, s.height),
                             Vec2(0, s.height)};
    // Two triangles that share the diagonal from corner 0 to corner 2 make up the rectangle.
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    Vertex v[6];
    for (int i = 0; i < 6; ++i) {
        v[i].position = world.apply(corners[kOrder[i]]);
        v[i].color = c;
    }
    renderer.drawTriangles(nullptr, v, 6, BlendMode::Alpha);
}

void Panel::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                  Color3B parentColor) {
    if (!clipping_ || !isVisible()) {
        Node::visit(renderer, parentWorld, parentOpacity, parentColor);
        return;
    }
    AffineTransform world = getNodeToParentTransform().concat(parentWorld);
    const Size& s = getContentSize();
    // The scissor has to be pushed before Node::visit so that it covers the whole visit, and
    // popped once afterwards to keep the renderer's stack balanced.
    renderer.pushScissor(world.apply(Rect(0, 0, s.width, s.height)));
    Node::visit(renderer, parentWorld, parentOpacity, parentColor);
    renderer.popScissor();
}

}  // namespace engine
