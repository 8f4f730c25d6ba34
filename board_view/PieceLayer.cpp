/*
 * Draws the pieces clipped to the columns' heights. setColumnTops turns the heights into
 * rectangles, and visit draws the children once per rectangle, so until strips exist nothing is
 * drawn.
 */
#include "board_view/PieceLayer.h"

#include "board_view/Geometry.h"
#include "engine/core/Renderer.h"

namespace vantile {

PieceLayer* PieceLayer::create() {
    auto* layer = new PieceLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void PieceLayer::setColumnTops(const std::vector<int>& tops) {
    strips_.clear();
    const std::size_t n = tops.size();
    // Merges equal neighbours into one strip: tops {9, 9, 7} give a strip two columns wide and 9
    // rows high, then one of a single column and 7 rows. Runs of height 0 get no strip.
    for (std::size_t x = 0; x < n;) {
        std::size_t end = x + 1;
        while (end < n && tops[end] == tops[x]) ++end;
        if (tops[x] > 0) {
            strips_.emplace_back(static_cast<float>(X_OFF + static_cast<int>(x) * X_SIZE),
                                 static_cast<float>(Y_OFF),
                                 static_cast<float>(static_cast<int>(end - x) * X_SIZE),
                                 static_cast<float>(tops[x] * Y_SIZE));
        }
        x = end;
    }
}

void PieceLayer::visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld,
                       uint8_t parentOpacity, engine::Color3B parentColor) {
    if (!isVisible()) return;
    const engine::AffineTransform world = getNodeToParentTransform().concat(parentWorld);
    // Each strip draws the pieces once more, cut to it (a plain board has a single strip).
    for (const engine::Rect& strip : strips_) {
        renderer.pushScissor(world.apply(strip));
        // Takes parentWorld, not world: the base visit is given the same arguments as this
        // override. Each push needs its pop before the next strip.
        Node::visit(renderer, parentWorld, parentOpacity, parentColor);
        renderer.popScissor();
    }
}

}  // namespace vantile
