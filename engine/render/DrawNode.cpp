/*
 * Breaks shapes into coloured triangles, keeps them in node space and hands them to the renderer
 * in one call. The shape methods all end in addTriangle, so triangles_ holds three corners per
 * triangle in the order added. Line width and colour go into the corners at once, so a later
 * setLineWidth changes only later shapes. draw writes transformed, tinted copies to scratch_ and
 * leaves the stored corners alone.
 */
#include "engine/render/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Enough segments that a circle looks round at its size, without flooding small dots.
int circleSegments(float radius) {
    // Radius 10 gives 6 + 12 = 18 segments; radius 200 would give 132 and is held at 96.
    return std::clamp(static_cast<int>(radius * 0.6f) + 12, 12, 96);
}
}  // namespace

DrawNode* DrawNode::create(float lineWidth) {
    auto* n = new DrawNode();
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->setLineWidth(lineWidth);
    n->autorelease();
    return n;
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
    triangles_.push_back({a, color});
    triangles_.push_back({b, color});
    triangles_.push_back({c, color});
}

void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d,
                       const Color4B& col) {
    // The two triangles share the diagonal a-c, so the corners must be passed in order around the
    // outline.
    addTriangle(a, b, c, col);
    addTriangle(a, c, d, col);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addQuad(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y),
            Color4B(color));
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 a = origin, b(destination.x, origin.y), c = destination, d(origin.x, destination.y);
    drawLine(a, b, color);
    drawLine(b, c, color);
    drawLine(c, d, color);
    drawLine(d, a, color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    if (radius <= 0) return;
    Color4B c(color);
    int n = circleSegments(radius);
    // Starts at angle 0, and the loop runs up to i = n, a full turn, so the last triangle closes
    // the circle.
    Vec2 prev(position.x + radius, position.y);
    for (int i = 1; i <= n; ++i) {
        float a = 2.f * static_cast<float>(kPi) * float(i) / float(n);
        Vec2 p(position.x + radius * std::cos(a), position.y + radius * std::sin(a));
        addTriangle(position, prev, p, c);
        prev = p;
    }
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    Vec2 d = to - from;
    float len = d.length();
    // A line without length has no direction, and the division below would be by zero.
    if (len <= 0 || lineWidth_ <= 0) return;
    // A normal of half the line width. From (0, 0) to (10, 0) with width 2 it is (0, 1), so the
    // quad spans y from -1 to 1.
    Vec2 n = Vec2(-d.y, d.x) * (lineWidth_ * 0.5f / len);
    addQuad(from + n, from - n, to - n, to + n, Color4B(color));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0) return;
    Vec2 d = to - from;
    float len = d.length();
    // With equal ends only the dots are drawn, so the segment becomes a circle.
    if (len > 0) {
        Vec2 n = Vec2(-d.y, d.x) * (radius / len);
        addQuad(from + n, from - n, to - n, to + n, Color4B(color));
    }
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color) {
    if (points.size() < 3) return;
    Color4B c(color);
    // A fan around the first point: five points give the triangles 0-1-2, 0-2-3 and 0-3-4. This
    // covers the shape properly only when it is convex.
    for (size_t i = 1; i + 1 < points.size(); ++i)
        addTriangle(points[0], points[i], points[i + 1], c);
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                    Color3B displayedColor) {
    if (triangles_.empty()) return;
    scratch_.resize(triangles_.size());
    for (size_t i = 0; i < triangles_.size(); ++i) {
        const Corner& in = triangles_[i];
        Vertex& v = scratch_[i];
        v.position = world.apply(in.position);
        // The products are computed as int, so they do not overflow a byte: 200 x 128 / 255 gives
        // 100, and 255 leaves a channel unchanged.
        v.color = Color4B(static_cast<uint8_t>(in.color.r * displayedColor.r / 255),
                          static_cast<uint8_t>(in.color.g * displayedColor.g / 255),
                          static_cast<uint8_t>(in.color.b * displayedColor.b / 255),
                          static_cast<uint8_t>(in.color.a * displayedOpacity / 255));
    }
    renderer.drawTriangles(nullptr, scratch_.data(), static_cast<int>(scratch_.size()),
                           BlendMode::Alpha);
}

}  // namespace engine
