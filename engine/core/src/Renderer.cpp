/*
 * Converts texture sizes from pixels to design units and implements a renderer that records draw
 * calls instead of drawing them. Each frame starts from an empty record, and a call keeps the
 * scissor that is on top of the stack when it is issued.
 */
#include "engine/core/Renderer.h"

#include "engine/core/Director.h"

namespace engine {

Size Texture::getContentSize() const {
    float factor = Director::getInstance()->getContentScaleFactor();
    // A factor of zero or less counts as 1; at factor 2 a texture 200 pixels wide reports 100.
    if (factor <= 0.0f) factor = 1.0f;
    return {static_cast<float>(getPixelsWide()) / factor,
            static_cast<float>(getPixelsHigh()) / factor};
}

void NullRenderer::beginFrame() {
    calls_.clear();
    scissors_.clear();
    callCount_ = 0;
    ++frames_;
}

void NullRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int count,
                                 BlendMode blend) {
    ++callCount_;
    if (!recording_) return;
    DrawCall call;
    call.texture = texture;
    if (vertices && count > 0) call.vertices.assign(vertices, vertices + count);
    call.blend = blend;
    call.clipped = !scissors_.empty();
    if (call.clipped) call.scissor = scissors_.back();
    calls_.push_back(std::move(call));
}

void NullRenderer::pushScissor(const Rect& designRect) {
    // Stored already cut by the outer scissors, so the top entry alone is the effective clip.
    scissors_.push_back(scissors_.empty() ? designRect : scissors_.back().intersection(designRect));
}

void NullRenderer::popScissor() {
    if (!scissors_.empty()) scissors_.pop_back();
}

}  // namespace engine
