#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "ui/UIWindowScene.h"

namespace engine {
class Sprite;
}
namespace engine {
class SkeletonAnimation;
}

namespace vantile {

struct ScreenRoutes;

class UIButton;

// The daily prize wheel, pushed over the map. Once a day the wheel spins for
// free; after that, a rewarded video (under its cool-down, counted down on the
// button) unlocks one more spin. The wheel turns eight times and a bit, and
// where it stops picks one of six prizes (a booster, one life or three lives),
// shown over rays and confetti; the claim button and the home button go back
// to the map.
//
// The prize is drawn, credited and the free spin recorded as used the moment
// the spin starts, so that leaving during the five seconds of the spin neither
// loses the prize nor gives the spin again; the wheel then shows what was won.
class UIWindowLotteryScene : public UIWindowScene {
public:
    // A new wheel, autoreleased; the map pushes it.
    static UIWindowLotteryScene* createScene(const ScreenRoutes& routes);

    // The "lottery" screen view, the map picture, the wheel, the idle bulbs,
    // the mascot, the spin and watch-video buttons, the home button.
    bool init(const ScreenRoutes& routes);
    using UIWindowScene::init;
    // The sign, the wheel and the wheel's back.
    virtual void initWheel();
    // The twelve bulbs: blinking together (idle), or chasing round the wheel.
    virtual void initBulbs(bool flashing);
    // The mascot at its place in the mock-up.
    virtual void initVokra();
    // The spin and watch-video buttons (one of them shown).
    virtual void initButton();
    // Spins the wheel (the prize is credited at once).
    virtual void startSpin();
    // Starts the video for another spin.
    virtual void startWatchAd();
    // The prize over rays and confetti, and the claim button.
    virtual void show(const std::string& prize);
    // The watch-video title, or the cool-down ("%02dm\n%02ds") counted down
    // once a second on a greyed button that takes no tap.
    virtual void updateWaitForAdLottery();
    // Back to the map (the "map" screen view).
    void homeButtonCallback() override;
    void buttonBottomCallback() override;

    // What the wheel is made of (tests).
    [[nodiscard]] engine::Sprite* wheel() const { return wheel_; }
    [[nodiscard]] UIButton* spinButton() const { return spinButton_; }
    [[nodiscard]] UIButton* watchAdButton() const { return watchAdButton_; }
    [[nodiscard]] bool isAdReady() const { return adReady_; }
    // The prize of the spin on this screen ("" before the spin).
    [[nodiscard]] const std::string& prize() const { return prize_; }
    // The angle the wheel was given (0 before the spin).
    [[nodiscard]] int spinAngle() const { return angle_; }

private:
    const ScreenRoutes* routes_ = nullptr;  // the map's, for the video
    void leave();
    // The watch-video button as ready (bright, pulsing, takes a tap) or not.
    void setAdReady(bool ready);

    bool spinTapped_ = false;
    bool adTapped_ = false;
    bool adReady_ = false;
    float adButtonScale_ = 1.0f;  // the watch-video button's scale at rest
    bool leaving_ = false;
    engine::Vec2 prizePosition_;
    engine::Sprite* wheel_ = nullptr;             // child
    std::vector<engine::Sprite*> bulbs_;          // children
    UIButton* spinButton_ = nullptr;              // child
    UIButton* watchAdButton_ = nullptr;           // child
    engine::SkeletonAnimation* vokra_ = nullptr;  // child
    std::string prize_;
    int angle_ = 0;
};

}  // namespace vantile
