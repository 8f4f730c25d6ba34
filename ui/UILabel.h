#pragma once

#include <string>

#include "engine/render/Label.h"

namespace vantile {

// The colour of the shadow under every text of the game.
inline constexpr engine::Color4B kTextShadowColor{9, 0, 80, 60};

// Gives a label the game's text shadow for text drawn at fontSize: offset
// (fontSize / 10, -fontSize / 10), blur 0.
void enableTextShadow(engine::Label* label, float fontSize);

// A text in the game's font (the font of the current language, Context::getFont)
// with the game's shadow, centred on its position.
class UILabel : public engine::Label {
public:
    // A label of text at size points: no fixed box, centred horizontally and
    // vertically, anchored at its middle, with the text shadow. Autoreleased.
    static UILabel* create(const std::string& text, float size);
    // The same with the decimal text of value.
    static UILabel* create(int value, float size);

    // Anchors the label at its bottom-left corner and aligns its lines left (the
    // vertical alignment stays).
    virtual void onLeft();
    // Shows the decimal text of value.
    virtual void setInt(int value);

protected:
    UILabel() = default;
};

}  // namespace vantile
