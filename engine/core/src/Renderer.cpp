#include "engine/core/Renderer.h"

#include "engine/core/Director.h"

namespace engine {

Size Texture::getContentSize() const {
    float factor = Director::getInstance()->getContentScaleFactor();
    if (factor <= 0.0f) factor = 1.0f;
    return {static_cast<float>(getPixelsWide()) / factor,
            static_cast<float>(getPixelsHigh()) / factor};
}

void NullRenderer::beginFrame() {
    _calls.clear();
    _scissors.clear();
    _callCount = 0;
    ++_frames;
}

void NullRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int count,
                                 BlendMode blend) {
    ++_callCount;
    if (!_recording) return;
    DrawCall call;
    call.texture = texture;
    if (vertices && count > 0) call.vertices.assign(vertices, vertices + count);
    call.blend = blend;
    call.clipped = !_scissors.empty();
    if (call.clipped) call.scissor = _scissors.back();
    _calls.push_back(std::move(call));
}

void NullRenderer::pushScissor(const Rect& designRect) {
    _scissors.push_back(_scissors.empty() ? designRect : _scissors.back().intersection(designRect));
}

void NullRenderer::popScissor() {
    if (!_scissors.empty()) _scissors.pop_back();
}

}  // namespace engine
