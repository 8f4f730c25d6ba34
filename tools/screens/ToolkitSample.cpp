/*
 * Builds a window scene and lays a two-button popup over it. The scene's init runs the base init
 * and loads the sprite frames before it creates the window parts and boosters, and opens the popup
 * last, on top of the finished scene. The popup's buttons have empty callbacks, so pressing them
 * runs no game logic.
 */
#include "tools/screens/ToolkitSample.h"

#include "engine/render/Sprite.h"
#include "profile/Context.h"
#include "ui/Popup.h"
#include "ui/Pulsing.h"
#include "ui/UILabel.h"
#include "ui/UIWindowScene.h"

namespace vantile::screens {

namespace {

class SamplePopup : public Popup {
public:
    static SamplePopup* create() {
        auto* popup = new SamplePopup();
        if (!popup->initWithScene()) {
            // The popup is not autoreleased yet, so a failed one has to be deleted by hand.
            delete popup;
            return nullptr;
        }
        popup->autorelease();
        return popup;
    }
    bool initWithScene() {
        Context* context = Context::getInstance();
        // The title takes the lives cap, not the player's current count, so it does not change
        // with the profile.
        if (!Popup::init(context->getLangItemf(Lang::LivesWindowTitle, Context::kLivesCap)))
            return false;
        initButton(Window1of2Button, context->getLangItem(Lang::LivesWatchAd), [] {});
        initButton(Window2of2Button, context->getLangItem(Lang::LivesDontWatchAd), [] {});
        pulsing(this, Window1of2Button, 1.05f);
        return true;
    }
    void back() override { removeFromScene(); }
};

class SampleScene : public UIWindowScene {
public:
    bool init() override {
        if (!UIWindowScene::init()) return false;
        initSpriteFrames();
        Context* context = Context::getInstance();
        initBackground();
        initWindow(context->getLangItem(Lang::SettingsWindowTitle));
        initHomeButton();
        initButtonMiddle(context->getLangItem(Lang::GoalsPlay));
        initButtonBottom(context->getLangItem(Lang::LotteryClaim));
        // Matched by index with the frame names below, so both arrays must keep the same order.
        const engine::Vec2 places[4] = {getFrameRocketBooster(), getFrameGunBooster(),
                                        getFrameBombBooster(), getFrameDynamiteBooster()};
        const char* frames[4] = {"booster_rocket.png", "booster_gun.png", "booster_bomb.png",
                                 "booster_dynamite.png"};
        for (int i = 0; i < 4; ++i) {
            engine::Sprite* booster = createSprite(frames[i]);
            booster->setPosition(places[i]);
            booster->setScale(getContentScaleFactor());
            addChild(booster, 2);
            UILabel* count = UILabel::create(3, 80);
            // The height comes from the first booster, so all four counts stand on one line even
            // if the places differ in height.
            count->setPosition(engine::Vec2(places[i].x, places[0].y - 100));
            addChild(count, 3);
        }
        // A popup that cannot be built is left out, and the scene still counts as built.
        if (SamplePopup* popup = SamplePopup::create()) popup->addToScene(this);
        return true;
    }
};

}  // namespace

engine::Scene* createToolkitSample() {
    return createAutoreleased<SampleScene>();
}

}  // namespace vantile::screens
