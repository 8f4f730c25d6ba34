#pragma once
// PieceLayer: the node the board's pieces are drawn in, clipped to the board's area: one
// rectangle per run of neighbouring columns of the same height, from the board's bottom edge
// to the top edge of each column's highest cell. A piece that falls in from the spawn row is
// hidden until it passes its column's top edge, so it never shows over what lies above the
// board; one that crosses from column to column (a swap) is drawn whole, the strips meeting
// edge to edge. In its parent's coordinates (the layer itself does not move).

#include <vector>

#include "engine/core/Node.h"

namespace vantile {

class PieceLayer : public engine::Node {
public:
    static PieceLayer* create();

    // The columns' tops, in rows: tops[x] is one more than the highest enabled row of column
    // x (0: a column without cells). The geometry is the board's (X_OFF, Y_OFF, X_SIZE,
    // Y_SIZE as they stand).
    void setColumnTops(const std::vector<int>& tops);
    // The clipping rectangles, in the parent's design points.
    [[nodiscard]] const std::vector<engine::Rect>& strips() const { return strips_; }

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld,
               uint8_t parentOpacity, engine::Color3B parentColor) override;

protected:
    PieceLayer() = default;

private:
    std::vector<engine::Rect> strips_;
};

}  // namespace vantile
