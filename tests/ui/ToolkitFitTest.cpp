// Frame fitting and its caches: a frame gives its place once and the design centre when
// fitted again, so every operation keeps the first place; buttons and the two close-button
// variants agree whichever asks first; a frame missing from the atlases never crashes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiTestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "ui/Popup.h"
#include "ui/UIButton.h"
#include "ui/UIElement.h"
#include "ui/UILabel.h"
#include "ui/UIWindowScene.h"

namespace vantile {

namespace {

using engine::Size;
using engine::Vec2;

// A windowed scene that counts its callbacks.
class WindowScene : public UIWindowScene {
public:
    void backButtonCallback() override { ++backs; }
    void homeButtonCallback() override { ++homes; }
    void buttonMiddleCallback() override { ++middles; }
    void buttonBottomCallback() override { ++bottoms; }
    int backs = 0, homes = 0, middles = 0, bottoms = 0;
};

class SamplePopup : public Popup {
public:
    void back() override { ++backs; }
    int backs = 0;
};

class FitTest : public uitest::UiTest {
protected:
    UIElement element_;  // the mix-in alone is enough for the frame operations
};

TEST_F(FitTest, FittingGivesThePlaceOnceThenTheCentre) {
    engine::SpriteFrame* frame = addFrame("star.png", Size(80, 40), Vec2(100, -200));
    EXPECT_EQ(element_.fitFrame("star.png"), Vec2(896, 1208));
    // The frame is now drawn centred on its place: no offset, its own size untrimmed.
    EXPECT_EQ(frame->getOffsetInPixels(), Vec2(0, 0));
    EXPECT_EQ(frame->getOffset(), Vec2(0, 0));
    EXPECT_EQ(frame->getOriginalSizeInPixels(), Size(80, 40));
    EXPECT_EQ(frame->getOriginalSize(), Size(160, 80));  // points at the scale of 0.5
    // Which is why nobody may fit it twice.
    EXPECT_EQ(element_.fitFrame("star.png"), kDesignCentre);
    EXPECT_EQ(element_.fitFrame(static_cast<engine::SpriteFrame*>(nullptr)), kDesignCentre);
}

TEST_F(FitTest, TheFrameCacheKeepsTheFirstPlaceThroughARefit) {
    addFrame("star.png", Size(80, 40), Vec2(100, -200));
    EXPECT_EQ(element_.getFrameOffset("star.png"), Vec2(896, 1208));
    EXPECT_EQ(element_.fitFrame("star.png"), kDesignCentre);  // refitted behind its back
    EXPECT_EQ(element_.getFrameOffset("star.png"), Vec2(896, 1208));
    Vec2 position;
    engine::Sprite* sprite = element_.createSprite("star.png", position);
    EXPECT_EQ(position, Vec2(896, 1208));
    EXPECT_EQ(sprite->getContentSize(), Size(160, 80));  // the trimmed image, centred
}

TEST_F(FitTest, SpriteWithOffsetStandsOnItsPlaceScaled) {
    addFrame("star.png", Size(80, 40), Vec2(-300, 500));
    engine::Sprite* sprite = element_.createSpriteWithOffset("star.png");
    EXPECT_EQ(sprite->getPosition(), Vec2(496, 1908));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(sprite->getScale(), uitest::kScale);
    // 80 pixels at 0.5 pixels per point, scaled back by 0.5: 80 design points on screen.
    EXPECT_FLOAT_EQ(sprite->getBoundingBox().size.width, 80);
    // A second sprite of the same frame lands on the same place.
    EXPECT_EQ(element_.createSpriteWithOffset("star.png")->getPosition(), Vec2(496, 1908));
}

TEST_F(FitTest, ButtonsOfOneNameShareTheirPlace) {
    engine::SpriteFrame* normal = addFrame("button_1.png", Size(100, 40), Vec2(-50, -700));
    engine::SpriteFrame* pressed = addFrame("button_1_down.png", Size(100, 40), Vec2(-50, -700));
    int taps = 0;
    UIButton* first = element_.createButton("button_1", {60, "Go"}, [&taps] { ++taps; });
    UIButton* second = element_.createButton("button_1", {60, "Go"}, [&taps] { ++taps; });
    EXPECT_EQ(first->getPosition(), Vec2(746, 708));
    EXPECT_EQ(second->getPosition(), Vec2(746, 708));
    EXPECT_EQ(first->getName(), "button_1");
    // Both images were fitted, once.
    EXPECT_EQ(normal->getOffsetInPixels(), Vec2(0, 0));
    EXPECT_EQ(pressed->getOffsetInPixels(), Vec2(0, 0));
    EXPECT_EQ(pressed->getOriginalSizeInPixels(), Size(100, 40));
    // Titled at the content scale factor: the title at 60 / 0.5 on a button scaled by 0.5.
    EXPECT_FLOAT_EQ(first->getScale(), uitest::kScale);
    EXPECT_FLOAT_EQ(first->getTitleFontSize(), 120);
    EXPECT_EQ(first->getTitleText(), "Go");
}

// Two operations that fit the same frames, asked in either order, must agree on the place:
// neither may be handed the centre left behind by the other's fitting.
struct OrderCase {
    const char* name;
    std::function<Vec2(uitest::UiTest&)> first;
    std::function<Vec2(uitest::UiTest&)> second;
};

class FitOrder : public FitTest, public ::testing::WithParamInterface<OrderCase> {};

Vec2 sceneBack(uitest::UiTest&) {
    auto* scene = createAutoreleased<WindowScene>();
    return scene->initBackButton()->getPosition();
}
Vec2 popupBack(uitest::UiTest&) {
    auto* popup = createAutoreleased<SamplePopup>(Lang::Item{80, "Title"});
    return popup->getChildByName("button_x")->getPosition();
}
Vec2 middleButton(uitest::UiTest&) {
    auto* scene = createAutoreleased<WindowScene>();
    return scene->initButtonMiddle({60, "OK"})->getPosition();
}
Vec2 middleFrame(uitest::UiTest&) {
    return UIElement().getFrameOffset("button_4.png");
}
Vec2 middlePressedFrame(uitest::UiTest&) {
    return UIElement().getFrameOffset("button_4_down.png");
}

TEST_P(FitOrder, BothGetTheFramesPlace) {
    addFrame("button_x.png", Size(60, 60), Vec2(620, 930));
    addFrame("button_x_down.png", Size(60, 60), Vec2(620, 930));
    addFrame("button_4.png", Size(300, 80), Vec2(0, -890));
    addFrame("button_4_down.png", Size(300, 80), Vec2(0, -890));
    addFrame("window_base.png", Size(200, 200), Vec2(0, -8));
    addFrame("title_txt.png", Size(180, 40), Vec2(0, 920));
    const Vec2 a = GetParam().first(*this);
    const Vec2 b = GetParam().second(*this);
    EXPECT_NE(a, kDesignCentre);
    EXPECT_EQ(a, b);
    // And once more each, from the caches.
    EXPECT_EQ(GetParam().first(*this), a);
    EXPECT_EQ(GetParam().second(*this), b);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitOrder,
    ::testing::Values(OrderCase{"SceneCloseThenPopupClose", sceneBack, popupBack},
                      OrderCase{"PopupCloseThenSceneClose", popupBack, sceneBack},
                      OrderCase{"FrameThenButton", middleFrame, middleButton},
                      OrderCase{"ButtonThenFrame", middleButton, middleFrame},
                      OrderCase{"PressedFrameThenButton", middlePressedFrame, middleButton}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(FitTest, AMissingFrameGivesAnEmptySpriteAndOneLineAtAll) {
    engine::testing::LogCapture log;
    engine::Sprite* sprite = element_.createSpriteWithOffset("nowhere.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPosition(), kDesignCentre);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    EXPECT_NE(element_.createSprite("nowhere.png"), nullptr);
    UIButton* button = element_.createButton("nowhere", {60, "Go"}, [] {});
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPosition(), kDesignCentre);
    auto* scene = createAutoreleased<WindowScene>();
    scene->initHomeButton();
    scene->initBackButton();
    EXPECT_EQ(scene->getFrameGunBooster(), kDesignCentre);
    EXPECT_EQ(log.count("\"nowhere.png\""), 1);
    EXPECT_EQ(log.count("\"nowhere_down.png\""), 1);
    EXPECT_EQ(log.count("\"button_home.png\""), 1);
    EXPECT_EQ(log.count("\"booster_gun.png\""), 1);
}

TEST_F(FitTest, AFrameLoadedLaterStillGetsItsPlace) {
    EXPECT_EQ(element_.getFrameOffset("late.png"), kDesignCentre);
    auto* scene = createAutoreleased<WindowScene>();
    EXPECT_EQ(scene->getFrameBombBooster(), kDesignCentre);
    addFrame("late.png", Size(10, 10), Vec2(4, 8));
    addFrame("booster_bomb.png", Size(10, 10), Vec2(-4, -8));
    EXPECT_EQ(element_.getFrameOffset("late.png"), Vec2(800, 1416));
    EXPECT_EQ(scene->getFrameBombBooster(), Vec2(792, 1400));
}

TEST_F(FitTest, BoosterPlacesAreWorkedOutOnceEach) {
    const char* names[4] = {"booster_rocket.png", "booster_gun.png", "booster_bomb.png",
                            "booster_dynamite.png"};
    for (int i = 0; i < 4; ++i) addFrame(names[i], Size(50, 50), Vec2(-600 + 400 * i, -1100));
    auto* scene = createAutoreleased<WindowScene>();
    const std::function<Vec2()> getters[4] = {[scene] { return scene->getFrameRocketBooster(); },
                                              [scene] { return scene->getFrameGunBooster(); },
                                              [scene] { return scene->getFrameBombBooster(); },
                                              [scene] { return scene->getFrameDynamiteBooster(); }};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const Vec2 expected(196 + 400 * i, 308);
        EXPECT_EQ(getters[i](), expected);
        EXPECT_EQ(scene->fitFrame(names[i]), kDesignCentre);  // it was fitted
        EXPECT_EQ(getters[i](), expected);
    }
}

}  // namespace

}  // namespace vantile
