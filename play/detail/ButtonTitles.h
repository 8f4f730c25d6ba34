#pragma once
// The level popups' button titles: two lines drawn 10 points closer than the font's own line
// height, as the map's popups draw theirs. The toolkit's usual spacing (-25 points) makes the
// two lines of a title such as "+7 moves / for a video" run into each other in some
// languages' texts.

#include "engine/core/Director.h"
#include "engine/render/Button.h"
#include "engine/render/Label.h"
#include "ui/UIButton.h"

namespace vantile::detail {

inline UIButton* openTitleLines(UIButton* button) {
    if (button == nullptr || button->getTitleLabel() == nullptr) return button;
    // In the title's own units: the button is scaled by the content scale factor.
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    button->getTitleLabel()->setLineSpacing(-10.0f / scale);
    return button;
}

}  // namespace vantile::detail
