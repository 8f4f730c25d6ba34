#pragma once
// ParallaxNode: a container whose children move at their own rates as the container moves.
// Each child has a rate and an offset; before drawing, a child is placed at
//   offset + P x (rate - 1)
// per axis, where P is the container's absolute position: the sum of its own position and
// all its ancestors' positions. A rate of 1 moves with the container; above 1 a child
// slides further than the scroll, below 1 it lags behind.

#include <vector>

#include "engine/core/Node.h"

namespace engine {

class ParallaxNode : public Node {
public:
    static ParallaxNode* create();

    // Adds a child with its rate and offset (per axis).
    void addChild(Node* child, int z, const Vec2& rate, const Vec2& offset);
    // Plain addChild gives the child rate 1 and its current position as offset (it moves
    // with the container).
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;

    // Sum of this node's and its ancestors' positions.
    [[nodiscard]] Vec2 getAbsolutePosition() const;
    // Places every child for the current absolute position (drawing does this too).
    void updateChildPositions();

    void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
               Color3B parentColor) override;

protected:
    ParallaxNode() = default;

private:
    void track(Node* child, const Vec2& rate, const Vec2& offset);

    struct Entry {
        Node* child = nullptr;  // not retained: the child list owns it
        Vec2 rate;
        Vec2 offset;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
