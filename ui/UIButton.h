#pragma once

#include <string>

#include "engine/render/Button.h"
#include "profile/Lang.h"

namespace engine {
class Sprite;
}

namespace vantile {

// An image button of two atlas frames (released and pressed, no disabled image)
// whose title is drawn in the game's font with the game's shadow.
//
// The images are the button's own sprites: the engine's button shows the pressed
// one while a finger is down on it, and this button follows that state whenever it
// is drawn. A frame missing from the atlases leaves that image empty (the frame
// cache logs the name once); the button still takes its place and its touches.
class UIButton : public engine::Button {
public:
    // A button showing the frame normal when released and selected while pressed,
    // anchored at its middle, sized to the released image. Autoreleased.
    static UIButton* createWithFrameNames(const std::string& normal, const std::string& selected);

    // Title text in the game's font at size points, centred horizontally (the
    // vertical alignment stays), with the text shadow for that size.
    virtual void setTitle(const std::string& text, float size);
    // For a button scaled by scale: the title at size / scale (so that it ends up at
    // size on screen), its shadow for size / scale, line spacing -25 / scale, and
    // the whole button scaled by scale. Screens pass the content scale factor.
    virtual void setTitle(const std::string& text, float size, float scale);
    // The same with the item's text and font size.
    virtual void setTitle(const Lang::Item& item);
    virtual void setTitle(const Lang::Item& item, float scale);
    // The image shown while released.
    virtual engine::Sprite* getNormal();
    // The image shown while pressed.
    virtual engine::Sprite* getSelected();

    // Fits the title to the button (called before every drawing; cheap when nothing
    // changed): a title wider than kTitleWidthShare of the button, or one of two or more
    // lines taller than kTitleLinesHeightShare of it, is drawn smaller (the label scaled
    // about its middle) so that it stays clear of the rims; its font size stays.
    void fitTitle();
    static constexpr float kTitleWidthShare = 0.92f;
    static constexpr float kTitleLinesHeightShare = 0.85f;

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld,
               uint8_t parentOpacity, engine::Color3B parentColor) override;

protected:
    UIButton() = default;

private:
    // Shows the pressed image while the button is held, else the released one.
    void showImageOfState();

    engine::Sprite* normalImage_ = nullptr;  // children
    engine::Sprite* selectedImage_ = nullptr;
    // What the title was last fitted for.
    std::string fittedText_;
    engine::Size fittedBox_;
    float fittedFont_ = 0;
    float fittedSpacing_ = 0;
};

}  // namespace vantile
