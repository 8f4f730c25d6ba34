/*
 * Styles text labels before giving them their string, so that layout happens with the final look.
 * Integer values are turned into decimal text and then take the same path as strings.
 */
#include "ui/UILabel.h"

#include "profile/Context.h"

namespace vantile {

void enableTextShadow(engine::Label* label, float fontSize) {
    // The offset grows with the text: at size 80 the shadow lies 8 points to the right and 8
    // points down.
    label->enableShadow(kTextShadowColor, engine::Size(fontSize / 10.0f, -fontSize / 10.0f), 0);
}

UILabel* UILabel::create(const std::string& text, float size) {
    auto* label = new UILabel();
    if (!label->init()) {
        // The label is not autoreleased yet, so after a failed init it has to be deleted here.
        delete label;
        return nullptr;
    }
    // Every look is set while the text is still empty, so the text is drawn once.
    label->setFontFile(Context::getInstance()->getFont());
    label->setFontSize(size);
    label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    enableTextShadow(label, size);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setString(text);
    label->autorelease();
    return label;
}

UILabel* UILabel::create(int value, float size) {
    return create(std::to_string(value), size);
}

void UILabel::onLeft() {
    setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    setHorizontalAlignment(engine::TextHAlignment::Left);
}

void UILabel::setInt(int value) {
    setString(std::to_string(value));
}

}  // namespace vantile
