#pragma once

#include "ui/UIWindowScene.h"

namespace vantile {

// The credits: one full-screen picture; a tap anywhere goes back to the scene
// below (it is pushed over the map while the settings popup is open, from the
// popup's title).
class UIWindowCreditsScene : public UIWindowScene {
public:
    // A new credits scene, autoreleased; the caller pushes it.
    static UIWindowCreditsScene* createScene();

    // The "credits" screen view, the picture, and the touch that pops the
    // scene (sending the "settings" screen view).
    bool init() override;
};

}  // namespace vantile
