/*
 * Assembles a window from atlas frames and a label around the design centre, with the base picture
 * below the title under one parent.
 */
#include "ui/detail/Window.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "ui/UIElement.h"
#include "ui/UILabel.h"

namespace vantile::detail {

void addCentredFrame(UIElement& element, engine::Node* parent, const std::string& frame, int z) {
    engine::Sprite* sprite = element.createSprite(frame);
    sprite->setPosition(kDesignCentre);
    sprite->setScale(element.getContentScaleFactor());
    parent->addChild(sprite, z);
}

UILabel* addWindowWithTitle(UIElement& element, engine::Node* parent, const std::string& text,
                            float size) {
    addCentredFrame(element, parent, "window_base.png", 1);
    UILabel* title = UILabel::create(text, size);
    // The frame serves only as a layout box: an offset of (0, 300) puts the title 300 above the
    // centre. Without the frame the label keeps its own size and sits at the centre.
    if (engine::SpriteFrame* box = element.getSpriteFrameByName("title_txt.png")) {
        title->setContentSize(box->getRectInPixels().size);
        title->setPosition(box->getOffsetInPixels() + kDesignCentre);
    } else {
        title->setPosition(kDesignCentre);
    }
    parent->addChild(title, 3);
    return title;
}

}  // namespace vantile::detail
