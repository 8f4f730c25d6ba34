/*
 * Builds atlas frames and keeps their offset and untrimmed size in both pixels and points. Each
 * setter stores the value it was given and derives the other unit with the content scale factor of
 * that moment, whereas getRect converts the rectangle anew on each call. Sprites read the pixel
 * values, so a change made in points has to update those too.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"

namespace engine {

namespace {
float scaleFactor() {
    float f = Director::getInstance()->getContentScaleFactor();
    return f > 0.f ? f : 1.f;
}
}  // namespace

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectPixels, bool rotated,
                                 const Vec2& offsetPixels, const Size& originalSizePixels) {
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rectPixels_ = rectPixels;
    f->rotated_ = rotated;
    // Going through the setters fills the point values as well: with a factor of 2, an offset of
    // (6, -4) pixels is also stored as (3, -2) points.
    f->setOffsetInPixels(offsetPixels);
    f->setOriginalSizeInPixels(originalSizePixels);
    f->autorelease();
    return f;
}

// A null texture is accepted and yields a frame with an empty rectangle and size.
SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
    float w = texture ? static_cast<float>(texture->getPixelsWide()) : 0.f;
    float h = texture ? static_cast<float>(texture->getPixelsHigh()) : 0.f;
    return create(texture, Rect(0, 0, w, h), false, Vec2(0, 0), Size(w, h));
}

SpriteFrame::~SpriteFrame() = default;

Rect SpriteFrame::getRect() const {
    float f = scaleFactor();
    return Rect(rectPixels_.origin.x / f, rectPixels_.origin.y / f, rectPixels_.size.width / f,
                rectPixels_.size.height / f);
}

void SpriteFrame::setOffsetInPixels(const Vec2& offsetPixels) {
    offsetPixels_ = offsetPixels;
    float f = scaleFactor();
    offset_ = Vec2(offsetPixels.x / f, offsetPixels.y / f);
}

void SpriteFrame::setOffset(const Vec2& offsetPoints) {
    offset_ = offsetPoints;
    float f = scaleFactor();
    offsetPixels_ = Vec2(offsetPoints.x * f, offsetPoints.y * f);
}

void SpriteFrame::setOriginalSizeInPixels(const Size& sizePixels) {
    originalSizePixels_ = sizePixels;
    float f = scaleFactor();
    originalSize_ = Size(sizePixels.width / f, sizePixels.height / f);
}

void SpriteFrame::setOriginalSize(const Size& sizePoints) {
    originalSize_ = sizePoints;
    float f = scaleFactor();
    originalSizePixels_ = Size(sizePoints.width * f, sizePoints.height * f);
}

}  // namespace engine
