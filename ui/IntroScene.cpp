/*
 * Runs the loading phase of the splash and then offers the button into the game. init builds the
 * background, version label and bar, then makes the first updateProgress call itself; from there
 * each step schedules the next through an action on the scene until the atlases are loaded and
 * both remote configuration and consent are ready. finishLoading then clears the bar away, and
 * showButton hands control to the play flow. The atlas counter is shared by all splashes of the
 * process, while the bar and its container belong to one scene.
 */
#include "ui/IntroScene.h"

#include "board/Level.h"
#include "engine/core/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "profile/Context.h"
#include "services/Consent.h"
#include "ui/Audio.h"
#include "ui/EngineLevelFiles.h"
#include "ui/PlayFlow.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"

namespace vantile {

namespace {

int gPreloadIndex = 0;  // entries of the preload list loaded so far, process-wide
// Bounds the counter and divides it for the bar, so it must equal the length of kPreloadList; a
// larger value would read past the end of the array.
constexpr int kPreloadCount = 19;
constexpr float kStep = 0.1f;  // seconds per loading step

}  // namespace

const char* const IntroScene::kPreloadList[19] = {"ui/window_1-0.plist",
                                                  "ui/window_1-1.plist",
                                                  "ui/window_3.plist",
                                                  "items/items.plist",
                                                  "map/map_atlas-0.plist",
                                                  "map/map_atlas-1.plist",
                                                  "map/map_atlas-2.plist",
                                                  "map/map_atlas-3.plist",
                                                  "map/map_atlas-4.plist",
                                                  "map/map_atlas-5.plist",
                                                  "ui/trophy-0.plist",
                                                  "ui/trophy-1.plist",
                                                  "ui/daily_lottery-0.plist",
                                                  "ui/daily_lottery-1.plist",
                                                  "vfx/vfx_magic.plist",
                                                  "ui/ui.plist",
                                                  "ui/txt.plist",
                                                  "ui/tutorials-0.plist",
                                                  "ui/tutorials-1.plist"};

IntroScene* IntroScene::createScene(const ScreenRoutes& routes) {
    return createAutoreleased<IntroScene>(routes);
}

int IntroScene::preloadIndex() {
    return gPreloadIndex;
}

void IntroScene::resetLoading() {
    gPreloadIndex = 0;
    Level::resetLoaded();
}

bool IntroScene::init(const ScreenRoutes& routes) {
    if (!UIWindowScene::init()) return false;
    routes_ = &routes;
    // Level::current is set only together with the load, so a later splash in the same process
    // leaves it as it is.
    if (!Level::loaded()) {
        EngineLevelFiles files;
        Level::loadAll(files, -1);
        Level::current = Context::getInstance()->getLastLevel();
    }
    Audio::preload();

    if (engine::Sprite* background = engine::Sprite::create("backgrounds/splash_screen_bg.jpg")) {
        background->setPosition(kDesignCentre);
        background->setScale(getContentScaleFactor());
        addChild(background);
    }
    UILabel* version = UILabel::create(kVersion, 50);
    version->setPosition(engine::Vec2(200, 50));
    addChild(version);

    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/splash.plist");
    loading_ = engine::Node::create();
    loading_->setPosition(engine::Vec2(0, 0));
    loading_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(loading_, 1);
    loading_->addChild(createSpriteWithOffset("splash_load_bg.png"), 1);
    loading_->addChild(createSpriteWithOffset("splash_load_frame.png"), 3);
    bar_ = createSpriteWithOffset("splash_load.png");
    loading_->addChild(bar_, 2);

    // From here on the bar grows from its left end.
    barFullScale_ = bar_->getScale();
    // The full scale has to be read before this point, because setScaleX leaves the two axes with
    // different scales.
    bar_->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    bar_->setScaleX(barFullScale_ * 0.01f);
    // Anchoring at the left edge moves the picture right by half its width, so the node goes left
    // by half the frame's width. Without the frame the width stays 0 and the bar is not shifted.
    float width = 0;
    if (engine::SpriteFrame* frame = getSpriteFrameByName("splash_load.png"))
        width = frame->getRectInPixels().size.width;
    bar_->setPositionX(bar_->getPositionX() - width / 2.0f);

    // Needs bar_ and loading_ in place: when an earlier splash has loaded the atlases, this first
    // call can go straight to finishLoading.
    updateProgress();
    return true;
}

void IntroScene::updateProgress() {
    // Both sources are asked on every step, so waiting for them overlaps the atlas loading.
    const bool remoteReady = Context::getInstance()->loadRemoteConfig();
    bool consentDone = false, canRequestAds = false;
    int errorCode = 0;
    std::string message;
    getConsentInfo(consentDone, canRequestAds, errorCode, message);

    if (gPreloadIndex < kPreloadCount) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            kPreloadList[gPreloadIndex]);
        ++gPreloadIndex;
    }
    // Tested after the increment, so the step that loads the last atlas can also finish. Returning
    // without scheduling another step ends the chain.
    if (gPreloadIndex >= kPreloadCount && remoteReady && consentDone) {
        reportConsentReady(canRequestAds, errorCode);
        finishLoading();
        return;
    }
    // After the first atlas the share is 1/19, about 0.053, and the bar widens from 0.01 to 0.053
    // of its full scale. With all 19 loaded the share is 1, and further steps only keep the
    // polling going.
    const float share = static_cast<float>(gPreloadIndex) / kPreloadCount;
    runAction(engine::Sequence::create(
        engine::TargetedAction::create(
            bar_, engine::ScaleTo::create(kStep, barFullScale_ * share, barFullScale_)),
        engine::CallFunc::create([this] { updateProgress(); })));
}

void IntroScene::finishLoading() {
    // The sequence runs on the scene, not on the container, because its last step removes the
    // container.
    runAction(engine::Sequence::create(
        engine::TargetedAction::create(bar_, engine::ScaleTo::create(kStep, barFullScale_)),
        engine::TargetedAction::create(loading_, engine::FadeOut::create(0.5f)),
        engine::CallFunc::create([this] {
            loading_->removeFromParent();
            // The bar went with its container, so both pointers are cleared to keep the accessors
            // from returning removed nodes.
            loading_ = nullptr;
            bar_ = nullptr;
            showButton();
        })));
}

void IntroScene::showButton() {
    addChild(createSpriteWithOffset("splash_play.png"), 99);
    const engine::Vec2 position = getFrameOffset("splash_play_button.png");
    (void)getFrameOffset("splash_play_button_down.png");
    UIButton* button =
        UIButton::createWithFrameNames("splash_play_button.png", "splash_play_button_down.png");
    button->setPosition(position);
    button->setTitle(Context::getInstance()->getLangItem(Lang::SplashScreenStart),
                     getContentScaleFactor());
    // Only the release does anything, and the play button makes no sound.
    button->addTouchEventListener(
        [routes = routes_](engine::Ref*, engine::Button::TouchEventType type) {
            // The listener holds the routes pointer and not the scene, so the routes must outlive
            // the button.
            if (type == engine::Button::TouchEventType::Ended) playFromSplash(*routes);
        });
    button->setName(kPlayButtonName);
    addChild(button, 100);
}

void IntroScene::button1of2Callback() {}

void IntroScene::button2of2Callback() {
    playAfterTerms(*routes_);
}

}  // namespace vantile
