#pragma once
// Sprite: a node that shows an image: a whole texture, a rectangle of one, or a sprite
// frame from an atlas. Its content size is the untrimmed image size in points (pixels
// divided by the content scale factor); the trimmed pixels are drawn displaced by the
// frame's offset. Anchored at its middle by default. Drawn with the node's full transform,
// opacity and tint, in normal or additive blending; consecutive sprites of one texture and
// blend mode are drawn in one batch by the renderer.

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"

namespace engine {

class SpriteFrame;

class Sprite : public Node {
public:
    // An empty sprite (no image, draws nothing) until a frame or texture is set.
    static Sprite* create();
    // From an image file found through the search paths; nullptr (logged) when missing.
    static Sprite* create(const std::string& filename);
    // From a frame of the frame cache; nullptr (logged) when the name is unknown.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);
    // A rectangle of a texture, in pixels, top-left origin.
    static Sprite* createWithTexture(Texture* texture, const Rect& rectPixels);

    ~Sprite() override;

    // Shows a frame: texture, rectangle, rotation, offset and untrimmed size are copied from
    // the frame now; the content size becomes the frame's untrimmed size in points.
    void setSpriteFrame(SpriteFrame* frame);
    // Looks the frame up in the cache; an unknown name keeps the current image.
    void setSpriteFrame(const std::string& frameName);
    // The frame last set (nullptr for texture sprites).
    [[nodiscard]] SpriteFrame* getSpriteFrame() const { return frame_; }
    // True when the sprite shows exactly this frame's image now.
    [[nodiscard]] bool isFrameDisplayed(SpriteFrame* frame) const;

    // Shows a whole texture (content size = texture pixels / content scale factor).
    void setTexture(Texture* texture);
    void setTexture(const std::string& filename);
    [[nodiscard]] Texture* getTexture() const { return texture_; }
    // Shows a rectangle of the current texture, in pixels; content size follows.
    void setTextureRect(const Rect& rectPixels);
    [[nodiscard]] const Rect& getTextureRect() const { return rectPixels_; }

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    [[nodiscard]] bool isFlippedX() const { return flipX_; }
    [[nodiscard]] bool isFlippedY() const { return flipY_; }

    // Normal (alpha) or additive blending.
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    [[nodiscard]] BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              Color3B displayedColor) override;

    // The four corners (bottom-left, bottom-right, top-right, top-left) of the drawn
    // quad in node space; exposed for tests and hit checks.
    void getQuadCorners(Vec2 out[4]) const;

protected:
    Sprite();

private:
    void applyPixelRect(const Rect& rectPixels, bool rotated, const Vec2& offsetPixels,
                        const Size& originalPixels);

    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;  // the last frame set
    Rect rectPixels_;            // upright rectangle in the texture
    bool rotated_ = false;       // stored turned 90 degrees clockwise
    Vec2 offsetPoints_;          // trimmed centre from untrimmed centre, y up
    Size trimmedPoints_;         // drawn quad size
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine
