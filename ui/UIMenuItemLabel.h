#pragma once

#include <string>

#include "engine/render/Menu.h"

namespace vantile {

// A text menu item whose label is a UILabel: the game's font and shadow.
class UIMenuItemLabel : public engine::MenuItemLabel {
public:
    // An item showing text at size points, with no action (set one with
    // setCallback). Autoreleased.
    static UIMenuItemLabel* create(const std::string& text, float size);

protected:
    UIMenuItemLabel() = default;
};

}  // namespace vantile
