// Popups over virtual time: they come down from one screen height above in 0.2 s and settle
// elastically over 1 s over a dimming layer that swallows touches; hiding takes the dimming
// away at once and slides the popup out. The endless pulse of buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "UiTestSupport.h"
#include "engine/render/Panel.h"
#include "engine/testing/LogCapture.h"
#include "ui/Popup.h"
#include "ui/Pulsing.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIScene.h"

namespace vantile {

namespace {

using engine::Size;
using engine::Vec2;

// Drives a popup through showing, settling and hiding by advancing the harness's virtual time and
// reading position, scale, parent and touch results in between. The fixture registers the frames,
// runs an empty scene and creates the popup without showing it, so each test picks the moment of
// addToScene and measures time from there. SamplePopup counts its back() calls and then hides
// itself, which lets a tap on the close button be followed to its effect. The last tests apply the
// button pulse, to a shown popup and to a missing child.
class SamplePopup : public Popup {
public:
    void back() override {
        ++backs;
        removeFromScene();
    }
    int backs = 0;
};

class PopupTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The last argument is an offset from the centre of the 1592 x 2816 screen. button_1 at
        // (0, -700) lands at (796, 708) and button_x at (622, 928) at (1418, 2336), which are the
        // points the tests tap.
        addFrame("window_base.png", Size(200, 200), Vec2(0, -8));
        addFrame("title_txt.png", Size(180, 40), Vec2(0, 920));
        addFrame("button_x.png", Size(60, 60), Vec2(622, 928));
        addFrame("button_x_down.png", Size(60, 60), Vec2(622, 928));
        addFrame("button_1.png", Size(250, 50), Vec2(0, -700));
        addFrame("button_1_down.png", Size(250, 50), Vec2(0, -700));
        scene_ = createAutoreleased<UIScene>();
        harness_.runScene(scene_);
        popup_ = createAutoreleased<SamplePopup>(Lang::Item{90, "Goals"});
        ASSERT_NE(popup_, nullptr);
        keep_ = popup_;  // a screen keeps its popup until it shows it, as here
    }
    UIScene* scene_ = nullptr;
    SamplePopup* popup_ = nullptr;
    // popup_ is a plain pointer to an autoreleased object, so this reference keeps the popup alive
    // before a scene holds it and after the scene has let it go.
    engine::RefPtr<SamplePopup> keep_;
};

TEST_F(PopupTest, ComesDownInAFifthOfASecondAndSettlesInOne) {
    popup_->addToScene(scene_);
    EXPECT_EQ(popup_->getParent(), scene_);
    // One above the dimming layer's 12100, so the popup is drawn over it and its buttons get
    // touches first.
    EXPECT_EQ(popup_->getLocalZOrder(), 12101);
    EXPECT_EQ(popup_->getPosition(), Vec2(0, 2816));
    EXPECT_FLOAT_EQ(popup_->getScaleY(), 1.25f);
    EXPECT_FLOAT_EQ(popup_->getScaleX(), 1.0f);
    engine::Panel* dimming = popup_->getApla();
    ASSERT_NE(dimming, nullptr);
    EXPECT_EQ(dimming->getParent(), scene_);
    EXPECT_EQ(dimming->getLocalZOrder(), 12100);

    harness_.advance(0.1);
    // The slide is linear: half of its 0.2 s leaves half of 2816.
    EXPECT_NEAR(popup_->getPositionY(), 1408, 1.0);
    harness_.advance(0.1);
    EXPECT_EQ(popup_->getPosition(), Vec2(0, 0));
    // At 0.2 s the elastic settle is still under way.
    EXPECT_GT(std::fabs(popup_->getScaleY() - 1.0f), 0.01f);
    // This completes one second since showing, the length of the settle, so the scale must now be
    // exact.
    harness_.advance(0.8);
    EXPECT_FLOAT_EQ(popup_->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(popup_->getScaleY(), 1.0f);
    EXPECT_EQ(popup_->getPosition(), Vec2(0, 0));
}

TEST_F(PopupTest, HidingTakesTheDimmingAwayAtOnceAndThePopupAfterItsSlide) {
    popup_->addToScene(scene_);
    harness_.advance(1.0);
    popup_->removeFromScene();
    // The dimming loses its parent inside removeFromScene, before any time passes, while the popup
    // stays a child of the scene until its slide ends.
    EXPECT_EQ(popup_->getApla()->getParent(), nullptr);
    EXPECT_EQ(popup_->getParent(), scene_);
    harness_.advance(0.1);
    // The popup leaves downwards, on the side opposite to where it came from, at the same speed.
    EXPECT_NEAR(popup_->getPositionY(), -1408, 1.0);
    EXPECT_EQ(popup_->getParent(), scene_);
    harness_.advance(0.1);
    // One more frame after the full 0.2 s gives the removal that follows the slide time to run.
    harness_.step();
    EXPECT_EQ(popup_->getParent(), nullptr);
    // A higher count would mean that the scene or an action still held the hidden popup.
    EXPECT_EQ(keep_->getReferenceCount(), 1u);  // only the fixture holds it now
}

TEST_F(PopupTest, TheDimmingSwallowsTouchesAndTheCloseButtonCloses) {
    int below = 0;
    UIElement element;
    UIButton* under = element.createButton("button_1", {60, "Under"}, [&below] { ++below; });
    scene_->addChild(under);
    harness_.step();
    // This first tap proves that the button works at this point, so the unchanged count under the
    // dimming has a meaning.
    harness_.tap(Vec2(796, 708));
    EXPECT_EQ(below, 1);

    popup_->addToScene(scene_);
    harness_.advance(1.0);
    engine::Panel* dimming = popup_->getApla();
    EXPECT_TRUE(dimming->isTouchEnabled());
    EXPECT_EQ(dimming->getContentSize(), Size(1592, 2816));
    EXPECT_EQ(dimming->getPosition(), Vec2(0, 0));
    EXPECT_EQ(dimming->getBackgroundColor().r, 0);
    EXPECT_EQ(dimming->getBackgroundOpacity(), 192);
    harness_.tap(Vec2(796, 708));
    EXPECT_EQ(below, 0 + 1);  // the button below heard nothing

    harness_.tap(Vec2(1418, 2336));  // the popup's close button
    EXPECT_EQ(popup_->backs, 1);
    // No time is advanced after the close tap, so this one reaches the lower button because the
    // dimming has gone, not because the popup has finished sliding.
    harness_.tap(Vec2(796, 708));  // the dimming went at once
    EXPECT_EQ(below, 2);
}

TEST_F(PopupTest, TheTitlePopsAfterAPause) {
    UILabel* title = nullptr;
    for (const auto& child : popup_->getChildren())
        if (auto* label = dynamic_cast<UILabel*>(child.get())) title = label;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Goals");
    // The title waits slightly small, at about 0.952, so that growing by the factor 1.05 ends at
    // exactly 1.
    EXPECT_FLOAT_EQ(title->getScale(), 1.0f / 1.05f);
    popup_->addToScene(scene_);
    // Still inside the pause, so the scale must not have moved; the next check comes 3.39 s after
    // showing, when the pop is over.
    harness_.advance(0.29);
    EXPECT_FLOAT_EQ(title->getScale(), 1.0f / 1.05f);
    harness_.advance(3.1);
    EXPECT_FLOAT_EQ(title->getScale(), 1.0f);
}

TEST_F(PopupTest, ButtonsOfThePopupTakeTheirFramesPlace) {
    int taps = 0;
    UIButton* button = popup_->initButton(Popup::Window1of1Button, {80, "Play"}, [&] { ++taps; });
    EXPECT_EQ(button->getParent(), popup_);
    EXPECT_EQ(button->getLocalZOrder(), 3);
    EXPECT_EQ(button->getPosition(), Vec2(796, 708));
    popup_->addToScene(scene_);
    harness_.advance(1.0);
    harness_.tap(Vec2(796, 708));
    EXPECT_EQ(taps, 1);
}

TEST_F(PopupTest, ShowingTwiceKeepsOnePopup) {
    popup_->addToScene(scene_);
    // Capturing starts after the first showing, so the counted line belongs to the second call.
    engine::testing::LogCapture log;
    popup_->addToScene(scene_);
    EXPECT_EQ(log.count("UI: popup already shown"), 1);
    harness_.advance(1.0);
    EXPECT_EQ(popup_->getPosition(), Vec2(0, 0));
}

// --- Pulse --------------------------------------------------------------------------------

TEST_F(PopupTest, PulseGrowsAndShrinksThenRestsForEver) {
    UIButton* button = popup_->initButton(Popup::Window1of1Button, {80, "Play"}, [] {});
    popup_->addToScene(scene_);
    // The popup's own slide and settle finish first, so only the pulse changes what is measured.
    harness_.advance(1.0);
    pulsing(popup_, Popup::Window1of1Button, 1.05f);
    // Read before the next frame, while the button still has its resting scale.
    const float base = button->getScale();
    struct Moment {
        double at;
        float factor;
    };
    // Eased as a whole: the turn comes at a quarter second, back by half, rest until 0.75.
    const Moment moments[] = {{0.25, 1.05f}, {0.5, 1.0f},  {0.75, 1.0f},
                              {1.0, 1.05f},  {1.25, 1.0f}, {7.5, 1.0f}};
    // The moments count from the start of the pulse but advance() takes a step, hence the
    // difference. One cycle lasts 0.75 s: 1.0 is the second peak and 7.5 the end of the tenth
    // cycle.
    double now = 0;
    for (const Moment& m : moments) {
        harness_.advance(m.at - now);
        now = m.at;
        EXPECT_NEAR(button->getScale(), base * m.factor, 1e-3) << "at " << m.at;
    }
    // Between the turns it is on its way.
    harness_.advance(0.125);
    EXPECT_GT(button->getScale(), base * 1.001f);
    EXPECT_LT(button->getScale(), base * 1.049f);
}

TEST_F(PopupTest, PulseOfAMissingChildIsLogged) {
    engine::testing::LogCapture log;
    pulsing(popup_, "no_such_button", 1.05f);
    EXPECT_EQ(log.count("UI: no child \"no_such_button\" to pulse"), 1);
    // The call returns after the log line without starting an action on the popup.
    EXPECT_EQ(popup_->getNumberOfRunningActions(), 0u);
}

}  // namespace

}  // namespace vantile
