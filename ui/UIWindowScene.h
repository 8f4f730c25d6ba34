#pragma once

#include <string>

#include "engine/core/Math.h"
#include "profile/Lang.h"
#include "ui/UIScene.h"

namespace engine {
class Sprite;
}

namespace vantile {

class UIButton;
class UILabel;

// A screen of the windowed kind: a background picture, a window with its title,
// the home (or close) button, the buttons in the middle and at the bottom of the
// window, and the places of the four booster frames. Subclasses build what they
// need in their init and override the callbacks, which do nothing here. Every
// part is added to the scene; the operations return it for the subclass.
class UIWindowScene : public UIScene {
public:
    // The map picture "map/map.jpg" at the design centre, scaled, z -1.
    virtual engine::Sprite* initBackground();
    // The background of a level index's planet (its entry in Level::list); a level
    // outside the list takes the planet "" (logged).
    virtual engine::Sprite* initBackgroundByLevel(int level);
    // "backgrounds/<file>" with the planet's file in the configuration's
    // backgrounds (an unknown planet names the folder itself, which shows
    // nothing), at opacity 127.
    virtual engine::Sprite* initBackgroundByPlanet(const std::string& planet);
    // A picture file at the design centre, scaled, at opacity (clamped to 0..255),
    // z -1. Null (and the texture cache's log line) when the file is missing.
    virtual engine::Sprite* initBackgroundByPath(const std::string& path, int opacity);
    // The window with the item's text as its title.
    virtual UILabel* initWindow(const Lang::Item& title);
    // The window "window_base.png" (z 1) and its title label at size in the box
    // of the frame "title_txt.png" (z 3). Returns the title.
    virtual UILabel* initWindow(const std::string& title, float size);
    // "window_small.png" at the design centre, scaled, z 2.
    virtual engine::Sprite* initSmallWindow();
    // "window_large.png" at the design centre, scaled, z 2.
    virtual engine::Sprite* initLargeWindow();
    // The close button ("button_x.png", pressed "button_x_down.png") at its
    // cached place, scaled, z 3: began plays the button sound, ended calls
    // backButtonCallback.
    virtual UIButton* initBackButton();
    virtual void backButtonCallback() {}
    // The middle button (UIElement::MiddleButton) titled with the item, z 3; it
    // calls buttonMiddleCallback.
    virtual UIButton* initButtonMiddle(const Lang::Item& title);
    virtual void buttonMiddleCallback() {}
    // The bottom button (UIElement::BottomButton) titled with the item, z 3; it
    // calls buttonBottomCallback.
    virtual UIButton* initButtonBottom(const Lang::Item& title);
    virtual void buttonBottomCallback() {}
    // The home icon "button_home.png" (z 1) and above it a button whose released
    // image is a transparent "button_home_down.png" (z 2), so the icon shows until
    // it is pressed: began plays the button sound, ended calls homeButtonCallback.
    // Returns the button.
    virtual UIButton* initHomeButton();
    virtual void homeButtonCallback() {}
    // The design-space places of "booster_rocket.png", "booster_gun.png",
    // "booster_bomb.png" and "booster_dynamite.png", cached.
    virtual engine::Vec2 getFrameRocketBooster();
    virtual engine::Vec2 getFrameGunBooster();
    virtual engine::Vec2 getFrameBombBooster();
    virtual engine::Vec2 getFrameDynamiteBooster();
};

}  // namespace vantile
