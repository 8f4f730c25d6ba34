/*
 * Builds an image button from two sprites kept as children and brings its look up to date each
 * time it is drawn. The factory creates both images once, and from then on visit chooses the
 * visible one and refits the title before the engine's button draws. Code that changes the title
 * or the press state therefore has nothing to refresh by hand. The title setters all end in the
 * one that takes a text and a size.
 */
#include "ui/UIButton.h"

#include <algorithm>

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "profile/Context.h"
#include "ui/UILabel.h"

namespace vantile {

namespace {

// A sprite of the frame, or an empty one when the frame is not loaded.
engine::Sprite* frameImage(const std::string& name) {
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
}

}  // namespace

UIButton* UIButton::createWithFrameNames(const std::string& normal, const std::string& selected) {
    auto* button = new UIButton();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->normalImage_ = frameImage(normal);
    button->selectedImage_ = frameImage(selected);
    // The released image alone sets the size. The pressed one is centred on the same middle, so a
    // larger or smaller picture grows or shrinks about that point.
    button->setContentSize(button->normalImage_->getContentSize());
    const engine::Size& size = button->getContentSize();
    int z = 0;
    for (engine::Sprite* image : {button->normalImage_, button->selectedImage_}) {
        image->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        image->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        button->addChild(image, z++);
    }
    button->showImageOfState();
    button->autorelease();
    return button;
}

void UIButton::setTitle(const std::string& text, float size) {
    // Font, size and looks first, the text last, so the title is drawn once.
    setTitleFontName(Context::getInstance()->getFont());
    setTitleFontSize(size);
    engine::Label* title = getTitleLabel();
    title->setHorizontalAlignment(engine::TextHAlignment::Center);
    enableTextShadow(title, size);
    setTitleText(text);
}

void UIButton::setTitle(const std::string& text, float size, float scale) {
    // The font and the spacing are divided by scale because setScale multiplies them back: size 60
    // at scale 0.5 gives a font of 120 and a spacing of -50, which come out as 60 and -25.
    const float used = size / scale;
    getTitleLabel()->setLineSpacing(-25.0f / scale);
    setTitle(text, used);
    setScale(scale);
}

void UIButton::setTitle(const Lang::Item& item) {
    setTitle(item.text, static_cast<float>(item.size));
}

void UIButton::setTitle(const Lang::Item& item, float scale) {
    setTitle(item.text, static_cast<float>(item.size), scale);
}

engine::Sprite* UIButton::getNormal() {
    return normalImage_;
}

engine::Sprite* UIButton::getSelected() {
    return selectedImage_;
}

void UIButton::showImageOfState() {
    // A disabled button shows the released image even if it is still highlighted. The two flags
    // below are opposites, so exactly one image is visible.
    const bool pressed = isHighlighted() && isEnabled();
    normalImage_->setVisible(!pressed);
    selectedImage_->setVisible(pressed);
}

void UIButton::fitTitle() {
    engine::Label* title = peekTitleLabel();
    if (title == nullptr) return;
    const engine::Size box = getContentSize();
    const std::string& text = title->getString();
    // Measuring is skipped while these four values are unchanged. Anything new that the fit comes
    // to depend on must be compared here and stored below.
    if (text == fittedText_ && box == fittedBox_ && title->getFontSize() == fittedFont_ &&
        title->getLineSpacing() == fittedSpacing_)
        return;
    fittedText_ = text;
    fittedBox_ = box;
    fittedFont_ = title->getFontSize();
    fittedSpacing_ = title->getLineSpacing();
    const engine::Size need = title->getTextSize();
    // Starting from 1 each time lets a title that was shrunk return to full size once its text is
    // short enough.
    float scale = 1.0f;
    // On a button 400 wide the limit is 368, so a title 460 wide is scaled by 0.8. The height test
    // below can only lower that further.
    if (need.width > box.width * kTitleWidthShare && need.width > 0)
        scale = box.width * kTitleWidthShare / need.width;
    // A title of two or more lines keeps clear of the button's top and bottom rims.
    const bool lines = text.find('\n') != std::string::npos;
    if (lines && need.height > box.height * kTitleLinesHeightShare && need.height > 0)
        scale = std::min(scale, box.height * kTitleLinesHeightShare / need.height);
    title->setScale(scale);
}

void UIButton::visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld,
                     uint8_t parentOpacity, engine::Color3B parentColor) {
    showImageOfState();
    fitTitle();
    engine::Button::visit(renderer, parentWorld, parentOpacity, parentColor);
}

}  // namespace vantile
