// Menus, buttons and panels driven by injected touches.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Button.h"
#include "engine/render/Menu.h"
#include "engine/render/Panel.h"
#include "engine/render/Sprite.h"

using namespace engine;
using rendertest::Rgba;

namespace {

// Used by the two tests that lay out text. The path is absolute, so they depend on this font being
// installed on the machine that runs them.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TouchWidgetsTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // All pixels share one grey, so the three frames cut from this image look alike; tests
        // tell the states apart by which sprite is visible, not by colour.
        ASSERT_TRUE(rendertest::savePng(dir_.file("btn.png"), 4, 4, [](int, int) {
            return Rgba{200, 200, 200, 255};
        }));
        ASSERT_TRUE(rendertest::writeAtlas(dir_.file("ui.plist"), "btn.png", 4, 4,
                                           {{"b.png", 0, 0, 2, 2, false, 0, 0, 2, 2},
                                            {"b_down.png", 2, 0, 2, 2, false, 0, 0, 2, 2},
                                            {"b_off.png", 0, 2, 2, 2, false, 0, 0, 2, 2}}));
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with frames
        // missing.
        ASSERT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir_.file("ui.plist")),
                  3);
    }
    // A 100 x 60 sprite item at a position, counting its taps.
    MenuItemSprite* item(const Vec2& at, int& taps) {
        // Each state gets a sprite of its own, because the item shows one and hides the others as
        // its state changes.
        auto make = [](const char* frame) {
            Sprite* s = Sprite::createWithSpriteFrameName(frame);
            s->setScale(1);
            return s;
        };
        // The callback keeps a reference to the caller's counter, so no tap may reach the item
        // once that counter is out of scope.
        auto* it = MenuItemSprite::create(make("b.png"), make("b_down.png"), make("b_off.png"),
                                          [&taps](Ref*) { ++taps; });
        // The frames are only 2 x 2, so the touch area is set by hand. An item at (100, 100) then
        // covers x 50 to 150 and y 70 to 130.
        it->setContentSize(Size(100, 60));
        it->setPosition(at);
        return it;
    }
};

TEST_F(TouchWidgetsTest, MenuItemFiresOnATapOverIt) {
    int taps = 0, otherTaps = 0;
    auto* a = item({100, 100}, taps);
    auto* b = item({300, 100}, otherTaps);
    Menu* menu = Menu::create(a, b);
    menu->setPosition(0, 0);
    menu->setAnchorPoint(Vec2(0.5f, 0.5f));  // does not move the menu
    scene_->addChild(menu);
    // The touch tests step once after adding nodes and before injecting touches. Later changes of
    // state, and removal, are tapped straight away.
    harness_.step();

    harness_.tap({100, 100});
    EXPECT_EQ(taps, 1);
    harness_.tap({140, 120});  // inside the 100 x 60 item, off centre
    EXPECT_EQ(taps, 2);
    harness_.tap({200, 100});  // between the items
    // Same column as the first item but beyond its upper limit of y = 130, so height is tested as
    // well as width.
    harness_.tap({100, 200});
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(otherTaps, 0);
}

TEST_F(TouchWidgetsTest, SelectionFollowsTheFingerAndReleaseActivates) {
    int taps = 0, otherTaps = 0;
    auto* a = item({100, 100}, taps);
    auto* b = item({300, 100}, otherTaps);
    scene_->addChild(Menu::create(a, b));
    harness_.step();

    harness_.touchBegin({100, 100});
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    // The finger is still down: selection passes from one item to the other without a release, and
    // neither callback has run yet.
    harness_.touchMove({300, 100});
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    harness_.touchEnd({300, 100});
    // The item under the release is the one that fires, even though the touch began on the other.
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(otherTaps, 1);
    EXPECT_FALSE(b->isSelected());
    EXPECT_TRUE(b->getNormalImage()->isVisible());

    harness_.touchBegin({100, 100});
    harness_.touchMove({100, 300});  // off every item
    harness_.touchEnd({100, 300});
    EXPECT_EQ(taps, 0);
}

TEST_F(TouchWidgetsTest, DisabledItemsAndMenusDoNothing) {
    int taps = 0, otherTaps = 0;
    auto* a = item({100, 100}, taps);
    auto* b = item({300, 100}, otherTaps);
    Menu* menu = Menu::create(a, b);
    scene_->addChild(menu);
    harness_.step();
    a->setEnabled(false);
    // The image changes inside setEnabled itself; no step is needed before checking it.
    EXPECT_TRUE(a->getDisabledImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    harness_.tap({100, 100});
    EXPECT_EQ(taps, 0);
    // The item is enabled again first, so that only the menu's own state can be what blocks the
    // next taps.
    a->setEnabled(true);
    menu->setEnabled(false);
    harness_.tap({100, 100});
    harness_.tap({300, 100});
    // The counters only ever grow, so a sum of zero proves that both are still zero.
    EXPECT_EQ(taps + otherTaps, 0);
    menu->setEnabled(true);
    // Enabled but hidden: visibility alone must be enough to stop the tap.
    menu->setVisible(false);
    harness_.tap({100, 100});
    EXPECT_EQ(taps, 0);
}

TEST_F(TouchWidgetsTest, TextItemCarriesItsLabel) {
    int taps = 0;
    auto* it = MenuItemLabel::create("Privacy Policy", kFont, 30, [&](Ref* sender) {
        ++taps;
        EXPECT_NE(sender, nullptr);
    });
    it->getLabel()->enableUnderline();
    it->setPosition(200, 200);
    scene_->addChild(Menu::create(it));
    harness_.step();
    EXPECT_EQ(engine::testing::Harness::textOf(it), "Privacy Policy");
    // The item takes its size from the label, so its touch area follows the text.
    EXPECT_EQ(it->getContentSize(), it->getLabel()->getContentSize());
    harness_.tap({200, 200});
    EXPECT_EQ(taps, 1);
    // A full width from the centre is half a width past the edge, which misses whatever size the
    // font gives the text.
    harness_.tap({200 + it->getContentSize().width, 200});
    EXPECT_EQ(taps, 1);
}

TEST_F(TouchWidgetsTest, ButtonReportsBeganMovedEndedAndCancelled) {
    Button* b = Button::create("b.png", "b_down.png");
    ASSERT_NE(b, nullptr);
    b->setScale(50);  // 2 x 2 points -> 100 x 100
    b->setPosition(200, 200);
    std::vector<Button::TouchEventType> events;
    // The listener captures the event list by reference. Comparing whole vectors below checks
    // order and count, so a repeated or missing event fails too.
    b->addTouchEventListener([&](Ref* sender, Button::TouchEventType t) {
        EXPECT_EQ(sender, b);
        events.push_back(t);
    });
    scene_->addChild(b);
    harness_.step();

    harness_.touchBegin({200, 200});
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_TRUE(b->getRendererClicked()->isVisible());
    EXPECT_FALSE(b->getRendererNormal()->isVisible());
    harness_.touchMove({210, 210});
    harness_.touchEnd({210, 210});
    using T = Button::TouchEventType;
    EXPECT_EQ(events, (std::vector<T>{T::Began, T::Moved, T::Ended}));
    EXPECT_TRUE(b->getRendererNormal()->isVisible());

    events.clear();
    harness_.touchBegin({200, 200});
    // Scaled, the button spans 150 to 250 on both axes, so 390 is well outside. The move is still
    // reported, but the release becomes Canceled instead of Ended.
    harness_.touchMove({390, 390});
    EXPECT_FALSE(b->isHighlighted());  // dragged off: released look
    harness_.touchEnd({390, 390});
    EXPECT_EQ(events, (std::vector<T>{T::Began, T::Moved, T::Canceled}));

    events.clear();
    harness_.touchBegin({200, 200});
    // A cancelled touch ends in Canceled even over the button, and with no move in between no
    // Moved is reported.
    harness_.touchCancel({200, 200});
    EXPECT_EQ(events, (std::vector<T>{T::Began, T::Canceled}));

    events.clear();
    harness_.tap({300, 300});  // outside
    b->setEnabled(false);
    harness_.tap({200, 200});
    EXPECT_TRUE(events.empty());
}

TEST_F(TouchWidgetsTest, ButtonTitleKeepsItsSettings) {
    Button* b = Button::create("b.png", "b_down.png");
    b->setTitleFontName(kFont);
    b->setTitleFontSize(30);
    b->setTitleText("Play");
    b->setTitleAlignment(TextHAlignment::Center);
    // This is the button's own label: alignment set through the button is read back from it, and
    // shadow and spacing are set on it directly.
    Label* title = b->getTitleLabel();
    title->enableShadow(Color4B(9, 0, 80, 60), Size(3, -3), 0);
    title->setLineSpacing(-12.5f);
    EXPECT_EQ(b->getTitleText(), "Play");
    EXPECT_EQ(engine::testing::Harness::textOf(b), "Play");
    EXPECT_FLOAT_EQ(b->getTitleFontSize(), 30);
    EXPECT_EQ(title->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_FLOAT_EQ(title->getLineSpacing(), -12.5f);
    EXPECT_EQ(title->getShadowOffset(), Size(3, -3));
    EXPECT_EQ(title->getPosition(), Vec2(1, 1));  // the middle of the 2 x 2 button
}

TEST_F(TouchWidgetsTest, MissingButtonImageGivesNull) {
    // Neither name is among the frames loaded in SetUp. Creation then yields null, so callers have
    // to check the result.
    EXPECT_EQ(Button::create("none.png", "none_down.png"), nullptr);
}

TEST_F(TouchWidgetsTest, TouchPanelSwallowsWhatIsBelow) {
    int taps = 0;
    scene_->addChild(Menu::create(item({200, 200}, taps)), 1);
    Panel* dim = Panel::create();
    dim->setContentSize(Size(400, 400));
    dim->setBackgroundColor(Color3B(0, 0, 0), 192);
    dim->setTouchEnabled(true);
    // The higher z-order puts the panel in front of the menu, and its 400 x 400 size covers the
    // item completely.
    scene_->addChild(dim, 2);
    harness_.step();
    harness_.tap({200, 200});
    EXPECT_EQ(taps, 0);
    dim->setTouchEnabled(false);
    harness_.tap({200, 200});
    EXPECT_EQ(taps, 1);
    // Removed and added again (a popup shown twice), it swallows again.
    dim->setTouchEnabled(true);
    // Holds a reference while the panel has no parent, so that it survives removeFromParent and
    // can be added again.
    const engine::RefPtr<Panel> kept = dim;
    dim->removeFromParent();
    harness_.tap({200, 200});
    EXPECT_EQ(taps, 2);
    scene_->addChild(dim, 2);
    harness_.step();
    harness_.tap({200, 200});
    EXPECT_EQ(taps, 2);
}

TEST_F(TouchWidgetsTest, PanelDrawsItsBackground) {
    ASSERT_TRUE(rendertest::savePng(dir_.file("w.png"), 10, 10, [](int, int) {
        return Rgba{255, 255, 255, 255};
    }));
    Sprite* white = Sprite::create(dir_.file("w.png"));
    // 10 x 10 scaled by 40 fills the 400 x 400 scene with white.
    white->setScale(40);
    white->setPosition(200, 200);
    scene_->addChild(white);
    Panel* dim = Panel::create();
    dim->setContentSize(Size(200, 400));
    dim->setBackgroundColor(Color3B(0, 0, 0), 192);
    scene_->addChild(dim);
    render();
    // Black at alpha 192 leaves 255 - 192 = 63 of the white. The panel spans x 0 to 200, so x =
    // 100 is dimmed and x = 300 stays white.
    EXPECT_TRUE(rendertest::near(pixelAt({100, 200}), Rgba{63, 63, 63, 255}, 3));
    EXPECT_TRUE(rendertest::near(pixelAt({300, 200}), Rgba{255, 255, 255, 255}, 3));
}

}  // namespace
