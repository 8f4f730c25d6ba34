#pragma once

#include <string>

#include "ui/UIWindowScene.h"

namespace engine {
class Node;
}

namespace vantile {

struct ScreenRoutes;

// The daily gift, shown by the splash once a day when boosters are activated:
// confetti, a gift box that grows in, and on the first tap after that the box
// opens to one life (three times in four) or three lives, credited and recorded
// as claimed at once. Its button then leads to the map.
//
// A gift that is not due (already claimed today, by the clock rule of
// Context::isAvailableDailyGift, the one the splash asks) is never shown: the
// scene goes on to the map at its first frame, or at once when the box is
// tapped after the gift stopped being due, without confetti, box or button.
class UIWindowGiftScene : public UIWindowScene {
public:
    // A new gift scene, autoreleased (null when it cannot be built); the caller
    // replaces the running scene with it.
    static UIWindowGiftScene* createScene(const ScreenRoutes& routes);

    // Confetti, the "gift" screen view, the box and its intro, the touch that
    // opens it, the map picture behind; with no gift due, only the map picture
    // and the way on to the map.
    bool init(const ScreenRoutes& routes);
    using UIWindowScene::init;
    // Replaces the running scene with a new map centred on the last level.
    void buttonMiddleCallback() override;

    // True while the box grows in, and from the moment it is opened.
    [[nodiscard]] bool isBusy() const { return busy_; }
    // The prize given when the box opened ("" before, or when nothing was due).
    [[nodiscard]] const std::string& prize() const { return prize_; }

    // Opens the box, as the first tap after the intro does: rays, the prize,
    // the lives credited, the claim recorded; the box fades out and the button
    // to the map appears (with no gift due: straight on to the map). Only the
    // first call does anything.
    void open();

private:
    const ScreenRoutes* routes_ = nullptr;  // the program's, for the map after the gift
    // Replaces the running scene with the map, once.
    void toMap();

    bool busy_ = true;
    bool leaving_ = false;
    bool opened_ = false;
    std::string prize_;
    engine::Node* box_ = nullptr;  // child until it has faded out
};

}  // namespace vantile
