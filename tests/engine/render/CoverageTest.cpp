// The widget arrangements the game's screens build, checked the way a player meets them: the
// scrolling map (a scroll view holding a parallax container whose layers hold tilted level
// items), popups over a dimming layer, hit areas set by hand, buttons whose images are
// faded or hidden, countdown titles on two lines, dark tutorial masks and spinner bars.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RenderTestSupport.h"
#include "engine/core/Actions.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Touch.h"
#include "engine/render/Animation.h"
#include "engine/render/Button.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Menu.h"
#include "engine/render/Panel.h"
#include "engine/render/ParallaxNode.h"
#include "engine/render/ScrollView.h"
#include "engine/render/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestScreen.h"

using namespace engine;
using rendertest::Rgba;

namespace {

// --- The level map, in the game's own design space ------------------------------------------

class MapCoverageTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = Scene::create();
        harness_.runScene(scene_);
        // Three pages; a levels layer 1.15 times as tall, at rate 1.15, offset (1592, 0).
        const float pages = 3;
        view_ = ScrollView::create();
        view_->setAnchorPoint(Vec2(0.5f, 0.5f));
        view_->setPosition(796, 1408);
        view_->setContentSize(Size(1592, 2816));
        view_->setInnerContainerSize(Size(1592, pages * 2816));
        view_->setInertiaScrollEnabled(false);
        parallax_ = ParallaxNode::create();
        layer_ = Node::create();
        layer_->setContentSize(Size(1592, pages * 2816 * 1.15f));
        layer_->setAnchorPoint(Vec2(0.5f, 0));
        parallax_->addChild(layer_, 3, Vec2(0, 1.15f), Vec2(1592, 0));
        // A level item tilted by 30 degrees and scaled like the art, in a menu in the layer.
        item_ = MenuItem::create([this](Ref*) { ++taps_; });
        item_->setContentSize(Size(400, 400));
        item_->setAnchorPoint(Vec2(0.5f, 0.5f));
        item_->setScale(0.5f);
        item_->setRotation(30);
        item_->setPosition(600, 4000);
        Menu* menu = Menu::create(item_);
        menu->setAnchorPoint(Vec2(0.5f, 0.5f));
        menu->setPosition(0, 0);
        layer_->addChild(menu);
        view_->addChild(parallax_);
        scene_->addChild(view_);
        harness_.step();
    }
    // Where the item's centre is on the screen now.
    Vec2 itemOnScreen() const { return item_->convertToWorldSpaceAR(Vec2(0, 0)); }

    engine::testing::Harness harness_{enginetest::kTestFrameSize,
                                      enginetest::kTestDesignSize};  // 1592 x 2816 design points
    Scene* scene_ = nullptr;
    ScrollView* view_ = nullptr;
    ParallaxNode* parallax_ = nullptr;
    Node* layer_ = nullptr;
    MenuItem* item_ = nullptr;
    int taps_ = 0;
};

TEST_F(MapCoverageTest, LayersStayCentredAndSlideByTheirRate) {
    for (float percent : {0.f, 50.f, 100.f}) {
        view_->jumpToPercentVertical(percent);
        harness_.step();
        const float innerY = view_->getInnerContainer()->getPositionY();
        // The layer's bottom centre: x offset + P.x (0 - 1), y 0 + P.y (1.15 - 1), P the sum of
        // the positions of the container and its ancestors.
        const Vec2 p = parallax_->getAbsolutePosition();
        EXPECT_FLOAT_EQ(p.x, 796.0f);
        EXPECT_FLOAT_EQ(p.y, 1408.0f + innerY);
        EXPECT_FLOAT_EQ(layer_->getPositionX(), 1592.0f - p.x);
        EXPECT_NEAR(layer_->getPositionY(), p.y * 0.15f, 1e-2f);
        // On screen the layer stays horizontally centred on the design area.
        const Vec2 bottomCentre = layer_->convertToWorldSpaceAR(Vec2(0, 0));
        EXPECT_NEAR(bottomCentre.x, 796.0f, 1e-3f);
    }
}

TEST_F(MapCoverageTest, JumpPercentagesOutsideTheRangeStayAtTheEnds) {
    view_->jumpToPercentVertical(-25);
    EXPECT_FLOAT_EQ(view_->getInnerContainer()->getPositionY(), view_->containerYForPercent(0));
    view_->jumpToPercentVertical(160);
    EXPECT_FLOAT_EQ(view_->getInnerContainer()->getPositionY(), view_->containerYForPercent(100));
    EXPECT_FLOAT_EQ(view_->containerYForPercent(100), 0.0f);
    EXPECT_FLOAT_EQ(view_->containerYForPercent(0), -2.0f * 2816.0f);
}

TEST_F(MapCoverageTest, TiltedItemInTheScrolledLayerTakesTapsAndDragsScroll) {
    view_->jumpToPercentVertical(50);
    harness_.step();
    const Vec2 at = itemOnScreen();
    ASSERT_GT(at.y, 100.0f);
    ASSERT_LT(at.y, 2700.0f);
    harness_.tap(at);
    EXPECT_EQ(taps_, 1);
    // A point inside the tilted square but outside its unrotated box still hits: 90 points
    // from the centre along the item's own x axis (turned 30 degrees clockwise).
    const float a = 30.0f * static_cast<float>(engine::kPi) / 180.0f;
    harness_.tap(at + Vec2(90 * std::cos(a), -90 * std::sin(a)));
    EXPECT_EQ(taps_, 2);
    // Outside the scaled square (200 x 200 on screen): no tap.
    harness_.tap(at + Vec2(0, 160));
    EXPECT_EQ(taps_, 2);
    // A drag that starts on the item scrolls the map instead of opening the level.
    const float before = view_->getInnerContainer()->getPositionY();
    harness_.stroke(at, at + Vec2(0, 300), 0.3);
    EXPECT_EQ(taps_, 2);
    EXPECT_NEAR(view_->getInnerContainer()->getPositionY(), before + 300.0f, 1.0f);
    // The item moved with the layer by the layer's rate.
    EXPECT_NEAR(itemOnScreen().y, at.y + 300.0f * 1.15f, 1.0f);
}

// --- Popups, hit areas, buttons ------------------------------------------------------------

class WidgetCoverageTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        ASSERT_TRUE(rendertest::savePng(dir_.file("ui.png"), 8, 8, [](int x, int) {
            return x < 4 ? Rgba{250, 10, 10, 255} : Rgba{10, 250, 10, 255};
        }));
        ASSERT_TRUE(rendertest::writeAtlas(dir_.file("ui.plist"), "ui.png", 8, 8,
                                           {{"button_2.png", 0, 0, 4, 4, false, 0, 0, 4, 4},
                                            {"button_2_down.png", 4, 0, 4, 4, false, 0, 0, 4, 4},
                                            {"fx_01.png", 0, 4, 2, 2},
                                            {"fx_02.png", 2, 4, 2, 2},
                                            {"fx_03.png", 4, 4, 2, 2}}));
        ASSERT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir_.file("ui.plist")),
                  5);
    }
    // A 100 x 100 button at a position.
    Button* button(const Vec2& at) {
        Button* b = Button::create("button_2.png", "button_2_down.png");
        b->setScale(25);
        b->setPosition(at);
        return b;
    }
};

// A popup (z 12101) over its dimming layer (z 12100): the popup's button takes the tap, the
// layer swallows everything else, and the scene's own listener hears nothing until the
// layer goes.
TEST_F(WidgetCoverageTest, DimmingLayerSwallowsAllButThePopupAboveIt) {
    int sceneTouches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++sceneTouches;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          scene_);
    Panel* dim = Panel::create();
    dim->setContentSize(Size(400, 400));
    dim->setTouchEnabled(true);
    dim->setBackgroundEnabled(true);
    dim->setBackgroundColor(Color3B(0, 0, 0), 192);
    Node* popup = Node::create();
    int ended = 0;
    Button* b = button({200, 200});
    b->addTouchEventListener([&](Ref*, Button::TouchEventType type) {
        if (type == Button::TouchEventType::Ended) ++ended;
    });
    popup->addChild(b, 3);
    scene_->addChild(popup, 12101);
    scene_->addChild(dim, 12100);
    harness_.step();
    harness_.tap({200, 200});
    EXPECT_EQ(ended, 1);
    harness_.tap({40, 40});
    EXPECT_EQ(sceneTouches, 0);
    // The dimming shows: a quarter-opaque black over the white clear colour is dark grey.
    render();
    Rgba dimmed = pixelAt({40, 40});
    EXPECT_LT(dimmed.r, 80);
    const engine::RefPtr<Panel> kept = dim;  // the popup keeps its layer while it is not shown
    dim->removeFromParent();
    harness_.tap({40, 40});
    EXPECT_EQ(sceneTouches, 1);
    // Shown again (a popup built anew on the same scene): it swallows again.
    scene_->addChild(dim, 12100);
    harness_.step();
    harness_.tap({40, 40});
    EXPECT_EQ(sceneTouches, 1);
}

// A background named by a planet the configuration does not list asks for "backgrounds/",
// a folder: no sprite, one log line, no crash.
TEST_F(WidgetCoverageTest, BackgroundNamedByAFolderGivesNoSprite) {
    std::filesystem::create_directories(dir_.file("backgrounds"));
    engine::testing::LogCapture capture;
    EXPECT_EQ(Sprite::create(dir_.file("backgrounds/")), nullptr);
    EXPECT_EQ(Sprite::create(dir_.file("backgrounds")), nullptr);
    EXPECT_GE(capture.lines().size(), 1u);
}

// A switch's hit area: a text item holding one blank whose content size is set by hand to
// the picture it covers.
TEST_F(WidgetCoverageTest, BlankTextItemWithAHandSetSizeIsTheHitArea) {
    int taps = 0;
    auto* item = MenuItemLabel::create(" ", "", 40, [&](Ref*) { ++taps; });
    item->setContentSize(Size(160, 60));
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(200, 200);
    Menu* menu = Menu::create(item);
    menu->setPosition(0, 0);
    scene_->addChild(menu);
    harness_.step();
    harness_.tap({130, 220});  // far from the blank, inside the box
    EXPECT_EQ(taps, 1);
    harness_.tap({290, 200});  // outside the box
    EXPECT_EQ(taps, 1);
    EXPECT_FLOAT_EQ(item->getContentSize().width, 160.0f);
}

// Booster buttons are menu items hidden until the boosters are unlocked; a hidden item takes
// no tap, one shown again by an action does.
TEST_F(WidgetCoverageTest, HiddenMenuItemTakesNoTapUntilShown) {
    int taps = 0;
    auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName("button_2.png"),
                                        Sprite::createWithSpriteFrameName("button_2.png"),
                                        [&](Ref*) { ++taps; });
    item->setScale(25);
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(200, 200);
    item->setVisible(false);
    Menu* menu = Menu::create(item);
    menu->setPosition(0, 0);
    scene_->addChild(menu);
    harness_.step();
    harness_.tap({200, 200});
    EXPECT_EQ(taps, 0);
    item->runAction(Sequence::create(DelayTime::create(0.2f), Show::create()));
    harness_.advance(0.3);
    harness_.tap({200, 200});
    EXPECT_EQ(taps, 1);
}

// The home button: its released image is made fully transparent so the icon below shows;
// pressing shows the pressed image, releasing hides it again and the released one stays clear.
TEST_F(WidgetCoverageTest, TransparentReleasedImageStaysClearThroughPresses) {
    Sprite* icon = Sprite::createWithSpriteFrameName("button_2.png");
    icon->setScale(25);
    icon->setPosition(200, 200);
    scene_->addChild(icon, 1);
    Button* home = Button::create("button_2_down.png", "button_2_down.png");
    home->setScale(25);
    home->setPosition(200, 200);
    home->getRendererNormal()->setOpacity(0);
    int ended = 0;
    home->addTouchEventListener([&](Ref*, Button::TouchEventType type) {
        if (type == Button::TouchEventType::Ended) ++ended;
    });
    scene_->addChild(home, 2);
    harness_.step();
    render();
    EXPECT_TRUE(rendertest::near(pixelAt({200, 200}), Rgba{250, 10, 10, 255}));  // the icon
    harness_.touchBegin({200, 200});
    harness_.step();
    render();
    EXPECT_TRUE(rendertest::near(pixelAt({200, 200}), Rgba{10, 250, 10, 255}));  // pressed
    harness_.touchEnd({200, 200});
    harness_.step();
    render();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(home->getRendererNormal()->getOpacity(), 0);
    EXPECT_TRUE(rendertest::near(pixelAt({200, 200}), Rgba{250, 10, 10, 255}));
}

// A countdown title on two lines ("%02dm\n%02ds"), then the plain text again; and a button
// shown after a delay and faded in carries its title's opacity with it.
TEST_F(WidgetCoverageTest, CountdownTitleAndFadingButton) {
    Button* b = button({200, 200});
    b->setTitleFontSize(30);
    b->setTitleText("02m\n05s");
    scene_->addChild(b);
    harness_.step();
    EXPECT_EQ(b->getTitleLabel()->getStringNumLines(), 2);
    EXPECT_EQ(b->getTitleText(), "02m\n05s");
    b->setTitleText("WATCH");
    EXPECT_EQ(b->getTitleLabel()->getStringNumLines(), 1);

    b->setVisible(false);
    b->setOpacity(0);
    b->runAction(Sequence::create(DelayTime::create(1.0f), Show::create(), FadeIn::create(0.5f)));
    harness_.advance(0.9);
    EXPECT_FALSE(b->isVisible());
    harness_.advance(0.35);
    EXPECT_TRUE(b->isVisible());
    EXPECT_GT(b->getTitleLabel()->getDisplayedOpacity(), 60);
    EXPECT_LT(b->getTitleLabel()->getDisplayedOpacity(), 200);
    harness_.advance(0.3);
    EXPECT_EQ(b->getTitleLabel()->getDisplayedOpacity(), 255);
    EXPECT_EQ(b->getRendererNormal()->getDisplayedOpacity(), 255);
}

// Tutorial masks: a dark rectangle per cell drawn at the draw node's opacity (0: the cell shows,
// 200: darkened), faded between the two.
TEST_F(WidgetCoverageTest, MaskOpacityDarkensTheCellAndFades) {
    DrawNode* mask = DrawNode::create(2);
    mask->drawSolidRect(Vec2(100, 100), Vec2(300, 300),
                        Color4F(34 / 255.f, 22 / 255.f, 69 / 255.f, 1));
    mask->setOpacity(0);
    scene_->addChild(mask);
    harness_.step();
    render();
    const Rgba clear = pixelAt({20, 20});
    EXPECT_TRUE(rendertest::near(pixelAt({200, 200}), clear));
    mask->runAction(FadeTo::create(0.5f, 200));
    harness_.advance(0.6);
    render();
    // 200 / 255 of the mask colour over the clear colour.
    auto mix = [](int mc, int bc) { return (mc * 200 + bc * 55) / 255; };
    EXPECT_TRUE(rendertest::near(
        pixelAt({200, 200}),
        Rgba{static_cast<uint8_t>(mix(34, clear.r)), static_cast<uint8_t>(mix(22, clear.g)),
             static_cast<uint8_t>(mix(69, clear.b)), 255}));
    EXPECT_TRUE(rendertest::near(pixelAt({20, 20}), clear));
}

// A spinner bar: a white rectangle from (-5, 30) to (5, 60) turned by 90 degrees (clockwise)
// around its node at (200, 200) lies to the right of the centre.
TEST_F(WidgetCoverageTest, TurnedSpinnerBarLiesWhereTheTurnPutsIt) {
    // A black backdrop so the white bar shows.
    Panel* back = Panel::create();
    back->setContentSize(Size(400, 400));
    back->setBackgroundEnabled(true);
    back->setBackgroundColor(Color3B(0, 0, 0), 255);
    scene_->addChild(back, -1);
    DrawNode* bar = DrawNode::create();
    bar->drawSolidRect(Vec2(-5, 30), Vec2(5, 60), Color4F(1, 1, 1, 1));
    bar->setPosition(200, 200);
    bar->setRotation(90);
    scene_->addChild(bar);
    harness_.step();
    render();
    EXPECT_GT(pixelAt({245, 200}).r, 200);  // turned to the right
    EXPECT_LT(pixelAt({200, 245}).r, 40);   // no longer above
    EXPECT_LT(pixelAt({155, 200}).r, 40);
}

// Numbered effect frames are probed until a name is missing; the animation plays over its
// total time on a sprite started from the first frame, which then removes itself.
TEST_F(WidgetCoverageTest, ProbedFramesPlayOnceAndTheSpriteRemovesItself) {
    std::vector<SpriteFrame*> frames;
    for (int i = 1;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "fx_%02d.png", i);
        SpriteFrame* f = SpriteFrameCache::getInstance()->findSpriteFrame(name);
        if (!f) break;
        frames.push_back(f);
    }
    ASSERT_EQ(frames.size(), 3u);
    Sprite* s = Sprite::createWithSpriteFrameName("fx_01.png");
    scene_->addChild(s);
    s->runAction(Sequence::create(
        Spawn::create(Animate::create(Animation::createWithSpriteFrames(frames, 0.9f / 3)),
                      ScaleTo::create(0.3f, 4.0f)),
        RemoveSelf::create()));
    harness_.advance(0.5);
    EXPECT_TRUE(s->isFrameDisplayed(frames[1]));
    EXPECT_FLOAT_EQ(s->getScale(), 4.0f);
    EXPECT_EQ(s->getParent(), scene_);
    harness_.advance(0.5);
    EXPECT_EQ(harness_.findAllByType<Sprite>().size(), 0u);
}

}  // namespace
