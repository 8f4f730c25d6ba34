#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/render/Panel.h"
#include "profile/Lang.h"
#include "ui/UIElement.h"

namespace engine {
class Sprite;
}

namespace vantile {

class UIButton;
class UILabel;

// The base of every popup: a plain node laid out in design coordinates (it sits
// at (0, 0) while shown) holding a window with its title, a close button and the
// popup's own buttons, over a dimming layer that darkens the screen and swallows
// every touch below it.
//
// A subclass builds itself in its own initWithScene, which calls init(title) first,
// and is shown with addToScene: it slides down from one screen height above and
// settles elastically. removeFromScene takes the dimming away at once and slides
// the popup out, after which the popup removes itself (and is freed). The popup
// owns its dimming layer (made by initApla, added to the scene only while shown).
class Popup : public engine::Node, public UIElement {
public:
    // NOLINTBEGIN(readability-identifier-naming): the game's design names them so
    static const std::string Window1of1Button;    // "button_1": a single button
    static const std::string Window1of2Button;    // "button_2": the first of a pair
    static const std::string Window2of2Button;    // "button_3": the second of a pair
    static const std::string WindowBottomButton;  // "button_4": at the bottom
    // NOLINTEND(readability-identifier-naming)

    // Depths in the scene of the popup and of its dimming layer.
    static constexpr int kPopupZ = 12101;
    static constexpr int kDimmingZ = 12100;

    // Shows the popup in scene: added at z 12101 at (0, 2816) with its vertical
    // scale 1.25 times its scale, moving to (0, 0) over 0.2 s while the scale
    // settles over 1 s (elastic out, period 0.3); the dimming layer is added at z
    // 12100. A popup already shown is left as it is (logged).
    virtual void addToScene(engine::Node* scene);
    // Hides the popup: the dimming layer goes at once; the popup moves down by
    // 2816 over 0.2 s and then removes itself from its parent.
    virtual void removeFromScene();
    // A button made by createButton (use one of the Window*Button names), added
    // at z 3.
    virtual UIButton* initButton(const std::string& name, const Lang::Item& title,
                                 std::function<void()> callback);
    // Initialises the node and, when that succeeds, builds the window with the
    // title, the close button and the dimming layer. Subclasses call it first.
    virtual bool init(const Lang::Item& title);
    // The window and its title as for windowed scenes; the title pops: it starts
    // at 1 / 1.05 of its scale and grows back over 3 s (elastic out, period 0.3)
    // after 0.3 s.
    virtual UILabel* initWindow(const Lang::Item& title);
    // "window_large.png" at the design centre, scaled, z 2.
    virtual engine::Sprite* initLargeArea();
    // The close button ("button_x.png", pressed "button_x_down.png") at its own
    // cached place, scaled, z 3: began plays the button sound, ended calls back.
    virtual UIButton* initBack();
    // Makes the dimming layer: a panel of the whole design space at (0, 0), black
    // at opacity 192, taking every touch that starts on it. Not added anywhere.
    virtual void initApla();
    // What the close button does; nothing here (subclasses close themselves).
    virtual void back() {}

    // The dimming layer (null before initApla).
    [[nodiscard]] engine::Panel* getApla() const { return apla_; }

protected:
    Popup() = default;
    using engine::Node::init;

private:
    engine::RefPtr<engine::Panel> apla_;  // the dimming layer
};

}  // namespace vantile
