// Escape as every screen's back key, and keys under a popup or the stand-in advertisement: a
// table of screens (home button, close button, both, hidden, neither) and what Escape does
// on each; the popup on top closes as its close button would, and nothing below it hears any
// key; a repeated Escape counts once; a scene that takes Escape itself keeps it; the ad
// lets no key through. Escape never ends the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/KeyRouter.h"
#include "app/Screen.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Scene.h"
#include "engine/core/ScopedKeyListener.h"
#include "engine/testing/Harness.h"
#include "ui/Popup.h"
#include "ui/UIWindowScene.h"

namespace vantile {
namespace {

using engine::KeyCode;

// A windowed screen whose buttons are plain nodes of the toolkit's names, counting its
// callbacks; its own key listener logs what reaches the scene.
class CountingScene : public UIWindowScene {
public:
    static CountingScene* create(bool home, bool close) {
        auto* scene = new CountingScene();
        scene->init();
        scene->autorelease();
        if (home) scene->addChild(engine::Node::create(), 2, "button_home");
        if (close) scene->addChild(engine::Node::create(), 3, "button_x");
        scene->keys_.start(scene)->onKeyPressed = [scene](KeyCode key, engine::EventKeyboard* e) {
            scene->heard.emplace_back(engine::keyName(key));
            if (scene->takesEscape && key == KeyCode::Escape) e->stopPropagation();
        };
        return scene;
    }
    void homeButtonCallback() override { ++homes; }
    void backButtonCallback() override { ++backs; }

    int homes = 0;
    int backs = 0;
    bool takesEscape = false;
    std::vector<std::string> heard;

private:
    engine::ScopedKeyListener keys_;
};

// A popup with only its dimming layer; its close button's handler counts and closes it.
class CountingPopup : public Popup {
public:
    static CountingPopup* create(int* backs) {
        auto* popup = new CountingPopup();
        popup->engine::Node::init();
        popup->initApla();
        popup->backs_ = backs;
        popup->autorelease();
        return popup;
    }
    void back() override {
        ++*backs_;
        removeFromScene();
    }

private:
    int* backs_ = nullptr;
};

class KeyRouterTest : public ::testing::Test {
protected:
    void SetUp() override { router_.start(); }
    CountingScene* show(bool home, bool close) {
        CountingScene* scene = CountingScene::create(home, close);
        harness_.runScene(scene);
        return scene;
    }
    void press(KeyCode key) { harness_.pressKey(key); }

    engine::testing::Harness harness_{engine::Size(398, 704), kDesignResolutionSize};
    bool covered_ = false;
    KeyRouter router_{[this] { return covered_; }};
};

TEST_F(KeyRouterTest, EscapeDoesWhatTheScreensHomeOrCloseButtonDoes) {
    struct Case {
        const char* name;
        bool home, close;
        bool hideHome, hideClose;
        int homes, backs;
    };
    const Case cases[] = {
        {"home button", true, false, false, false, 1, 0},
        {"close button", false, true, false, false, 0, 1},
        {"both: the home button", true, true, false, false, 1, 0},
        {"home hidden: the close button", true, true, true, false, 0, 1},
        {"both hidden", true, true, true, true, 0, 0},
        {"neither (the map, the splash)", false, false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingScene* scene = show(c.home, c.close);
        if (c.hideHome) scene->getChildByName("button_home")->setVisible(false);
        if (c.hideClose) scene->getChildByName("button_x")->setVisible(false);
        press(KeyCode::Escape);
        EXPECT_EQ(scene->homes, c.homes);
        EXPECT_EQ(scene->backs, c.backs);
        EXPECT_EQ(scene->heard, std::vector<std::string>{"escape"}) << "the scene heard it first";
        // Other keys are nobody's back key; a held Escape counts once.
        press(KeyCode::Space);
        harness_.keyDown(KeyCode::Escape, true);
        EXPECT_EQ(scene->homes, c.homes);
        EXPECT_EQ(scene->backs, c.backs);
        EXPECT_FALSE(engine::Director::getInstance()->isQuitRequested());
    }
    // A scene that is no windowed screen at all.
    harness_.runScene(engine::Scene::create());
    press(KeyCode::Escape);
    EXPECT_FALSE(engine::Director::getInstance()->isQuitRequested());
}

TEST_F(KeyRouterTest, ASceneThatTakesEscapeItselfKeepsIt) {
    CountingScene* scene = show(true, true);
    scene->takesEscape = true;
    press(KeyCode::Escape);
    EXPECT_EQ(scene->homes, 0);
    EXPECT_EQ(scene->backs, 0);
    EXPECT_EQ(scene->heard, std::vector<std::string>{"escape"});
}

TEST_F(KeyRouterTest, EscapeClosesThePopupOnTopAndNoKeyReachesWhatItCovers) {
    CountingScene* scene = show(true, false);
    int lowerBacks = 0, upperBacks = 0;
    CountingPopup::create(&lowerBacks)->addToScene(scene);
    CountingPopup::create(&upperBacks)->addToScene(scene);
    harness_.advance(0.3);
    for (KeyCode key : {KeyCode::Left, KeyCode::Space, KeyCode::Return, KeyCode::Digit1})
        press(key);
    EXPECT_TRUE(scene->heard.empty()) << "the dimming layer covers the keys too";
    EXPECT_EQ(upperBacks + lowerBacks, 0);

    press(KeyCode::Escape);
    EXPECT_EQ(upperBacks, 1);
    EXPECT_EQ(lowerBacks, 0);
    // The upper one slides out; the next Escape is the lower one's, then the screen's.
    harness_.keyDown(KeyCode::Escape, true);
    EXPECT_EQ(lowerBacks, 0) << "a held Escape counts once";
    press(KeyCode::Escape);
    EXPECT_EQ(upperBacks, 1);
    EXPECT_EQ(lowerBacks, 1);
    EXPECT_EQ(scene->homes, 0);
    EXPECT_TRUE(scene->heard.empty());
    press(KeyCode::Escape);
    EXPECT_EQ(scene->homes, 1);
    EXPECT_EQ(scene->heard, std::vector<std::string>{"escape"});
    harness_.advance(0.5);
    EXPECT_EQ(KeyRouter::shownPopup(scene), nullptr);
}

TEST_F(KeyRouterTest, NoKeyGetsPastTheAdvertisement) {
    CountingScene* scene = show(true, true);
    int backs = 0;
    CountingPopup::create(&backs)->addToScene(scene);
    covered_ = true;
    for (KeyCode key : {KeyCode::Escape, KeyCode::Left, KeyCode::Return}) press(key);
    EXPECT_EQ(backs, 0);
    EXPECT_EQ(scene->homes + scene->backs, 0);
    EXPECT_TRUE(scene->heard.empty());
    covered_ = false;
    press(KeyCode::Escape);
    EXPECT_EQ(backs, 1);
}

TEST_F(KeyRouterTest, StoppedOrGoneTheRouterTakesNoKey) {
    CountingScene* scene = show(true, false);
    router_.stop();
    press(KeyCode::Escape);
    EXPECT_EQ(scene->homes, 0);
    router_.start();
    router_.start();  // started twice: still one pair of listeners
    press(KeyCode::Escape);
    EXPECT_EQ(scene->homes, 1);
    {
        KeyRouter other([] { return false; });
        other.start();
        press(KeyCode::Escape);
        EXPECT_EQ(scene->homes, 3) << "each router answers";
    }
    press(KeyCode::Escape);
    EXPECT_EQ(scene->homes, 4) << "the one that went left nothing behind";
}

}  // namespace
}  // namespace vantile
