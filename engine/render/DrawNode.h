#pragma once
// DrawNode: a node that draws solid shapes it was given: rectangles (filled or outlined),
// dots (filled circles), lines and segments with a line width, and filled polygons. Shapes
// are kept in node space until clear(); the node's transform, opacity and colour apply.

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"

namespace engine {

class DrawNode : public Node {
public:
    // lineWidth in points, for outlines and lines drawn afterwards.
    static DrawNode* create(float lineWidth = 1.0f);

    // Filled axis-aligned rectangle between two corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Rectangle outline of the current line width.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Filled circle.
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    // Straight line of the current line width.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // A line of half-width radius with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // Filled convex polygon (points in order).
    void drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color);

    void setLineWidth(float width) { lineWidth_ = width > 0 ? width : 0; }
    [[nodiscard]] float getLineWidth() const { return lineWidth_; }

    // Forgets every shape.
    void clear() { triangles_.clear(); }
    // Vertices stored (three per triangle), in node space.
    [[nodiscard]] size_t getVertexCount() const { return triangles_.size(); }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              Color3B displayedColor) override;

protected:
    DrawNode() = default;

private:
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4B& col);

    struct Corner {
        Vec2 position;
        Color4B color;
    };
    std::vector<Corner> triangles_;
    std::vector<Vertex> scratch_;
    float lineWidth_ = 1.0f;
};

}  // namespace engine
