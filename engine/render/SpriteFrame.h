#pragma once
// SpriteFrame: a named piece of a texture, as an atlas describes it: the rectangle in the
// texture (pixels), whether it is stored rotated, the offset of the trimmed piece's centre
// from the untrimmed image's centre and the untrimmed size. Point values are the pixel values
// divided by the content scale factor at the time they are set. Frames are shared: every
// sprite made from a frame copies what it needs when the frame is set, so changing a frame
// afterwards (UI frame fitting) affects sprites created after the change.

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Texture;

class SpriteFrame : public Ref {
public:
    // A frame over rectPixels of the texture; offset and untrimmed size in pixels.
    static SpriteFrame* create(Texture* texture, const Rect& rectPixels, bool rotated,
                               const Vec2& offsetPixels, const Size& originalSizePixels);
    // A frame that shows a whole texture.
    static SpriteFrame* createWithTexture(Texture* texture);

    ~SpriteFrame() override;

    [[nodiscard]] Texture* getTexture() const { return texture_; }

    // Rectangle in the texture, pixels, top-left origin, upright size.
    [[nodiscard]] const Rect& getRectInPixels() const { return rectPixels_; }
    // The same in points.
    [[nodiscard]] Rect getRect() const;
    [[nodiscard]] bool isRotated() const { return rotated_; }

    // Offset of the trimmed centre from the untrimmed centre (x right, y up).
    [[nodiscard]] const Vec2& getOffsetInPixels() const { return offsetPixels_; }
    [[nodiscard]] const Vec2& getOffset() const { return offset_; }
    void setOffsetInPixels(const Vec2& offsetPixels);
    void setOffset(const Vec2& offsetPoints);

    // Untrimmed size: what a sprite of this frame takes as its content size.
    [[nodiscard]] const Size& getOriginalSizeInPixels() const { return originalSizePixels_; }
    [[nodiscard]] const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSizeInPixels(const Size& sizePixels);
    void setOriginalSize(const Size& sizePoints);

private:
    SpriteFrame() = default;
    RefPtr<Texture> texture_;
    Rect rectPixels_;
    bool rotated_ = false;
    Vec2 offsetPixels_;
    Vec2 offset_;
    Size originalSizePixels_;
    Size originalSize_;
};

}  // namespace engine
