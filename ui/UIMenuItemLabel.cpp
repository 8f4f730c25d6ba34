/*
 * Builds a menu item around a UILabel, so its text gets the same font, centring and shadow as that
 * label.
 */
#include "ui/UIMenuItemLabel.h"

#include "ui/UILabel.h"

namespace vantile {

UIMenuItemLabel* UIMenuItemLabel::create(const std::string& text, float size) {
    auto* item = new UIMenuItemLabel();
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->setLabel(UILabel::create(text, size));
    item->autorelease();
    return item;
}

}  // namespace vantile
