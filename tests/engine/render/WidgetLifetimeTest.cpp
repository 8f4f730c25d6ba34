// Widgets that take touches (buttons, menus, panels, scroll views) register a listener while
// they are in the running scene and let it go when they leave or die; the sprites in them hold
// their textures and frames only while they live. Entering and leaving a scene a hundred times
// (replaced, pushed over, popped, left with a finger still down) must bring the dispatcher's
// listener count and every texture and frame count back to where they started.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/Button.h"
#include "engine/render/Menu.h"
#include "engine/render/Panel.h"
#include "engine/render/ScrollView.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

using namespace engine;
using rendertest::Rgba;

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Listeners one widget scene registers: two buttons, a menu, a panel, a scroll view, and the
// button and menu inside the scroll view.
constexpr std::size_t kWidgetListeners = 7;

class WidgetLifetimeTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        ASSERT_TRUE(rendertest::savePng(dir_.file("atlas.png"), 4, 4, [](int, int) {
            return Rgba{200, 200, 200, 255};
        }));
        ASSERT_TRUE(rendertest::savePng(dir_.file("plain.png"), 8, 8, [](int, int) {
            return Rgba{20, 120, 220, 255};
        }));
        ASSERT_TRUE(rendertest::writeAtlas(dir_.file("ui.plist"), "atlas.png", 4, 4,
                                           {{"b.png", 0, 0, 2, 2, false, 0, 0, 2, 2},
                                            {"b_down.png", 2, 0, 2, 2, false, 0, 0, 2, 2},
                                            {"b_off.png", 0, 2, 2, 2, false, 0, 0, 2, 2}}));
        ASSERT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir_.file("ui.plist")),
                  3);
        ASSERT_NE(TextureCache::getInstance()->addImage(dir_.file("plain.png")), nullptr);
        harness_.step();  // the fixture's own scene is settled before anything is counted
    }

    // What the widgets hold: the two textures and the three frames.
    [[nodiscard]] std::vector<unsigned> counts() const {
        std::vector<unsigned> out;
        auto* textures = TextureCache::getInstance();
        for (const char* file : {"atlas.png", "plain.png"}) {
            Texture* t = textures->getTextureForKey(dir_.file(file));
            out.push_back(t ? t->getReferenceCount() : 0u);
        }
        for (const char* name : {"b.png", "b_down.png", "b_off.png"}) {
            SpriteFrame* f = SpriteFrameCache::getInstance()->findSpriteFrame(name);
            out.push_back(f ? f->getReferenceCount() : 0u);
        }
        return out;
    }
    [[nodiscard]] static std::size_t listeners() {
        return Director::getInstance()->getEventDispatcher()->getListenerCount();
    }

    // A screen of every touch-taking widget, from frames and from a file, with titles.
    Scene* widgetScene(int& taps) const {
        const std::string plain = dir_.file("plain.png");
        Scene* scene = Scene::create();
        Button* framed = Button::create("b.png", "b_down.png", "b_off.png");
        framed->setTitleText("Play");
        framed->setTitleFontName(kFont);
        framed->setScale(20);
        framed->setPosition(100, 300);
        framed->addClickEventListener([&taps](Ref*) { ++taps; });
        scene->addChild(framed);
        Button* filed = Button::create(plain, plain, "", Button::ImageSource::File);
        filed->setPosition(300, 300);
        scene->addChild(filed);

        Sprite* normal = Sprite::createWithSpriteFrameName("b.png");
        Sprite* pressed = Sprite::createWithSpriteFrameName("b_down.png");
        auto* item = MenuItemSprite::create(normal, pressed, [&taps](Ref*) { ++taps; });
        item->setContentSize(Size(60, 40));
        item->setPosition(100, 200);
        auto* text = MenuItemLabel::create("Settings", kFont, 20);
        text->setPosition(300, 200);
        scene->addChild(Menu::create(item, text));

        Panel* dim = Panel::create();
        dim->setContentSize(Size(400, 60));
        dim->setBackgroundColor(Color3B::kBlack, 128);
        dim->setBackgroundEnabled(true);
        dim->setTouchEnabled(true);
        dim->addChild(Sprite::create(plain));
        scene->addChild(dim, -1);

        ScrollView* view = ScrollView::create();
        view->setContentSize(Size(400, 100));
        view->setPosition(0, 80);
        view->setInnerContainerSize(Size(400, 400));
        Button* inside = Button::create("b.png", "b_down.png");
        inside->setPosition(50, 50);
        view->getInnerContainer()->addChild(inside);
        auto* scrolled = MenuItemSprite::create(Sprite::createWithSpriteFrameName("b.png"),
                                                Sprite::createWithSpriteFrameName("b_down.png"));
        scrolled->setPosition(200, 50);
        view->getInnerContainer()->addChild(Menu::create(scrolled));
        scene->addChild(view);
        return scene;
    }
};

TEST_F(WidgetLifetimeTest, AHundredVisitsLeaveNoListenerNorReferenceBehind) {
    auto* director = Director::getInstance();
    const RefPtr<Scene> home = scene_;  // kept while the widget screens replace it
    const std::size_t baseListeners = listeners();
    const std::vector<unsigned> baseCounts = counts();
    int taps = 0;
    for (int round = 0; round < 100; ++round) {
        Scene* screen = widgetScene(taps);
        harness_.runScene(screen);
        ASSERT_EQ(listeners(), baseListeners + kWidgetListeners) << "round " << round;
        for (std::size_t i = 0; i < baseCounts.size(); ++i)
            ASSERT_GT(counts()[i], baseCounts[i]) << "round " << round << ", count " << i;
        harness_.tap({100, 300});  // the framed button
        switch (round % 4) {
            case 0:  // a popup-like screen pushed over it, then popped
                director->pushScene(widgetScene(taps));
                harness_.step();
                ASSERT_EQ(listeners(), baseListeners + kWidgetListeners);  // only the top one
                director->popScene();
                harness_.step();
                ASSERT_EQ(listeners(), baseListeners + kWidgetListeners);
                break;
            case 1:  // left while a finger holds the button down
                harness_.touchBegin({100, 300});
                break;
            case 2:  // left while a finger drags in the scroll view
                harness_.touchBegin({200, 120});
                harness_.touchMove({200, 160});
                break;
            default:
                break;
        }
        director->replaceScene(home);
        harness_.step();  // the widget screen goes at the end of this frame
        harness_.touchEnd({100, 300});
        harness_.step();
        ASSERT_EQ(listeners(), baseListeners) << "round " << round;
        ASSERT_EQ(counts(), baseCounts) << "round " << round;
    }
    EXPECT_EQ(taps, 100);
    EXPECT_EQ(director->getEventDispatcher()->getActiveTouchCount(), 0u);
}

}  // namespace
