/*
 * Turns a texture or an atlas frame into two textured triangles. The setters funnel into
 * applyPixelRect, which keeps the rectangle in pixels for texture coordinates and converts the
 * offset and sizes to points for placement. Drawing joins the two: getQuadCorners gives positions
 * in node space, and the pixel rectangle divided by the texture size gives the matching
 * coordinates. The conversion happens when an image is set, so a later change of the content scale
 * factor leaves the stored offset and quad size as they are until an image or rectangle is set
 * again.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Director.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/detail/RenderLog.h"

namespace engine {

namespace {
// A factor of zero or below gives 1, so the divisions in applyPixelRect never divide by zero.
float scaleFactor() {
    float f = Director::getInstance()->getContentScaleFactor();
    return f > 0.f ? f : 1.f;
}
}  // namespace

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    auto* s = new Sprite();
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& filename) {
    Texture* t = TextureCache::getInstance()->addImage(filename);
    if (!t) return nullptr;
    return createWithTexture(t);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!f) return nullptr;
    return createWithSpriteFrame(f);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    Sprite* s = create();
    s->setSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    Sprite* s = create();
    s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rectPixels) {
    if (!texture) return nullptr;
    Sprite* s = create();
    // Assigned directly because setTexture would first size the sprite to the whole texture;
    // setTextureRect then does the only sizing.
    s->texture_ = texture;
    s->setTextureRect(rectPixels);
    return s;
}

// The rectangle carries the upright width and height even when rotated is true; draw does the
// swap. With a factor of 2, a 60x40 rectangle trimmed from a 100x80 image gives a 30x20 quad in a
// 50x40 content size.
void Sprite::applyPixelRect(const Rect& rectPixels, bool rotated, const Vec2& offsetPixels,
                            const Size& originalPixels) {
    float f = scaleFactor();
    rectPixels_ = rectPixels;
    rotated_ = rotated;
    offsetPoints_ = Vec2(offsetPixels.x / f, offsetPixels.y / f);
    trimmedPoints_ = Size(rectPixels.size.width / f, rectPixels.size.height / f);
    setContentSize(Size(originalPixels.width / f, originalPixels.height / f));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    texture_ = frame->getTexture();
    applyPixelRect(frame->getRectInPixels(), frame->isRotated(), frame->getOffsetInPixels(),
                   frame->getOriginalSizeInPixels());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

// Compares image data instead of the frame pointer, so another frame object with the same texture,
// rectangle and rotation also counts as displayed. Offset and untrimmed size are not compared.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    const Rect& r = frame->getRectInPixels();
    return frame->getTexture() == texture_ && r.origin.x == rectPixels_.origin.x &&
           r.origin.y == rectPixels_.origin.y && r.size.width == rectPixels_.size.width &&
           r.size.height == rectPixels_.size.height && frame->isRotated() == rotated_;
}

void Sprite::setTexture(Texture* texture) {
    // Dropped so that getSpriteFrame does not report a frame that is no longer shown. A null
    // texture then gives a zero rectangle and content size, and draw skips it.
    frame_.reset();
    texture_ = texture;
    float w = texture ? float(texture->getPixelsWide()) : 0.f;
    float h = texture ? float(texture->getPixelsHigh()) : 0.f;
    applyPixelRect(Rect(0, 0, w, h), false, Vec2(0, 0), Size(w, h));
}

void Sprite::setTexture(const std::string& filename) {
    Texture* t = TextureCache::getInstance()->addImage(filename);
    if (t) setTexture(t);
}

void Sprite::setTextureRect(const Rect& rectPixels) {
    applyPixelRect(rectPixels, false, Vec2(0, 0), rectPixels.size);
}

// Centres the trimmed quad in the content size, then shifts it by the offset. Content 100x80,
// trimmed 60x40 and offset (5, -10) give x0 = 20 + 5 = 25 and y0 = 20 - 10 = 10, so the quad spans
// (25, 10) to (85, 50).
void Sprite::getQuadCorners(Vec2 out[4]) const {
    const Size& cs = getContentSize();
    float x0 = (cs.width - trimmedPoints_.width) * 0.5f + offsetPoints_.x;
    float y0 = (cs.height - trimmedPoints_.height) * 0.5f + offsetPoints_.y;
    float x1 = x0 + trimmedPoints_.width, y1 = y0 + trimmedPoints_.height;
    out[0] = Vec2(x0, y0);
    out[1] = Vec2(x1, y0);
    out[2] = Vec2(x1, y1);
    out[3] = Vec2(x0, y1);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                  Color3B displayedColor) {
    if (!texture_ || rectPixels_.size.width <= 0 || rectPixels_.size.height <= 0) return;
    float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
    if (tw <= 0 || th <= 0) return;

    Vec2 corners[4];
    getQuadCorners(corners);

    // Texture coordinates of the upright image's corners: bottom-left, bottom-right,
    // top-right, top-left (image rows go down, so "bottom" is the larger v).
    float x = rectPixels_.origin.x, y = rectPixels_.origin.y;
    float w = rectPixels_.size.width, h = rectPixels_.size.height;
    Vec2 uv[4];
    if (!rotated_) {
        uv[0] = Vec2(x, y + h);
        uv[1] = Vec2(x + w, y + h);
        uv[2] = Vec2(x + w, y);
        uv[3] = Vec2(x, y);
    } else {
        // Stored turned clockwise: upright (u, v) sits at (x + h - v, y + u).
        uv[0] = Vec2(x, y);          // upright (0, h)
        uv[1] = Vec2(x, y + w);      // upright (w, h)
        uv[2] = Vec2(x + h, y + w);  // upright (w, 0)
        uv[3] = Vec2(x + h, y);      // upright (0, 0)
    }
    // Flips trade texture coordinates between corners while the positions stay. They come after
    // the rotation choice, so they act on the upright image.
    if (flipX_) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flipY_) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }

    Color4B c(displayedColor.r, displayedColor.g, displayedColor.b, displayedOpacity);
    Vertex v[6];
    // Two triangles that share the diagonal from corner 0 to corner 2. One index picks both
    // position and texture coordinate, so the two arrays must keep the same corner order.
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        int k = kOrder[i];
        v[i].position = world.apply(corners[k]);
        v[i].color = c;
        v[i].u = uv[k].x / tw;
        v[i].v = uv[k].y / th;
    }
    renderer.drawTriangles(texture_, v, 6, blend_);
}

}  // namespace engine
