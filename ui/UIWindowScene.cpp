/*
 * Supplies the parts that screens are put together from: backgrounds, windows and standard
 * buttons. Each builder scales and places its part, adds it to the scene on a fixed layer and
 * returns it. Backgrounds lie on layer -1, windows on 2 and most buttons on 3, so the order in
 * which a screen calls the builders does not decide what covers what. Taps are passed on to
 * virtual callbacks, which lets a screen choose what its buttons do.
 */
#include "ui/UIWindowScene.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "board/Level.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "profile/Config.h"
#include "ui/Audio.h"
#include "ui/UIButton.h"
#include "ui/UICaches.h"
#include "ui/UILabel.h"
#include "ui/detail/Window.h"

namespace vantile {

namespace {

// The place kept in a single cache, worked out on first use; kept only once the
// frame exists (its atlas may be loaded later).
template <typename Compute>
engine::Vec2 cached(std::optional<engine::Vec2>& slot, const char* frame, Compute compute) {
    // Once the slot is filled compute is not run again, so scenes built later get the same place.
    if (slot) return *slot;
    const engine::Vec2 place = compute();
    if (engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame)) slot = place;
    return place;
}

}  // namespace

engine::Sprite* UIWindowScene::initBackground() {
    return initBackgroundByPath("map/map.jpg", 255);
}

engine::Sprite* UIWindowScene::initBackgroundByLevel(int level) {
    std::string planet;
    // Levels count from 0: with 50 levels in the list, 0 to 49 are accepted, while -1 and 50 are
    // logged and go on without a planet name.
    if (level >= 0 && level < static_cast<int>(Level::list.size())) {
        planet = Level::list[level].background;
    } else {
        engine::log(engine::LogLevel::Warn, "UI: no level %d for a background", level);
    }
    return initBackgroundByPlanet(planet);
}

engine::Sprite* UIWindowScene::initBackgroundByPlanet(const std::string& planet) {
    std::string file;
    if (const Config* config = Config::get()) {
        // A planet that is not in the config is not reported here; the path built below then has
        // no file name.
        if (auto it = config->backgrounds.find(planet); it != config->backgrounds.end())
            file = it->second;
    }
    char path[1024];
    // A path too long for the buffer is cut at 1023 characters instead of running past its end.
    std::snprintf(path, sizeof path, "backgrounds/%s", file.c_str());
    // About half opacity, so a planet picture is fainter than the map picture, which is drawn at
    // 255.
    return initBackgroundByPath(path, 127);
}

engine::Sprite* UIWindowScene::initBackgroundByPath(const std::string& path, int opacity) {
    engine::Sprite* sprite = engine::Sprite::create(path);
    // A picture that cannot be created adds nothing to the scene, and the caller gets null.
    if (!sprite) return nullptr;
    sprite->setPosition(kDesignCentre);
    sprite->setScale(getContentScaleFactor());
    // Clamped before the cast, because the cast alone would wrap: 300 becomes 255 here, not 44,
    // and -5 becomes 0.
    sprite->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0, 255)));
    addChild(sprite, -1);
    return sprite;
}

UILabel* UIWindowScene::initWindow(const Lang::Item& title) {
    return initWindow(title.text, static_cast<float>(title.size));
}

UILabel* UIWindowScene::initWindow(const std::string& title, float size) {
    return detail::addWindowWithTitle(*this, this, title, size);
}

engine::Sprite* UIWindowScene::initSmallWindow() {
    engine::Sprite* sprite = createSprite("window_small.png");
    sprite->setPosition(kDesignCentre);
    sprite->setScale(getContentScaleFactor());
    addChild(sprite, 2);
    return sprite;
}

engine::Sprite* UIWindowScene::initLargeWindow() {
    engine::Sprite* sprite = createSprite("window_large.png");
    sprite->setPosition(kDesignCentre);
    sprite->setScale(getContentScaleFactor());
    addChild(sprite, 2);
    return sprite;
}

UIButton* UIWindowScene::initBackButton() {
    const engine::Vec2 position =
        cached(UICaches::get().sceneBackButton, "button_x_down.png", [this] {
            // The button takes its place from the pressed image. The normal image is fitted only
            // to clear its offset, so that both are centred on the same point and the button does
            // not jump when pressed.
            const engine::Vec2 place = getFrameOffset("button_x_down.png");
            (void)getFrameOffset("button_x.png");
            return place;
        });
    UIButton* button = UIButton::createWithFrameNames("button_x.png", "button_x_down.png");
    button->setScale(getContentScaleFactor());
    button->setPosition(position);
    // The press only gives the sound; the action waits for the release. Other touch events do
    // nothing.
    button->addTouchEventListener([this](engine::Ref*, engine::Button::TouchEventType type) {
        if (type == engine::Button::TouchEventType::Began) {
            Audio::playButtonDown();
        } else if (type == engine::Button::TouchEventType::Ended) {
            backButtonCallback();
        }
    });
    button->setName("button_x");
    addChild(button, 3);
    return button;
}

UIButton* UIWindowScene::initButtonMiddle(const Lang::Item& title) {
    // The callback is looked up when the button is tapped, so a subclass's override runs, as in
    // UIWindowGiftScene. The lambda holds a plain pointer to the scene, which has the button as
    // its child.
    UIButton* button = createButton(MiddleButton, title, [this] { buttonMiddleCallback(); });
    addChild(button, 3);
    return button;
}

UIButton* UIWindowScene::initButtonBottom(const Lang::Item& title) {
    UIButton* button = createButton(BottomButton, title, [this] { buttonBottomCallback(); });
    addChild(button, 3);
    return button;
}

UIButton* UIWindowScene::initHomeButton() {
    UICaches& caches = UICaches::get();
    // The icon and the pressed image have different places in the mock-up, so each has a cache
    // slot of its own.
    const engine::Vec2 iconPlace = cached(caches.homeIcon, "button_home.png",
                                          [this] { return getFrameOffset("button_home.png"); });
    engine::Sprite* icon = createSprite("button_home.png");
    icon->setPosition(iconPlace);
    icon->setScale(getContentScaleFactor());
    addChild(icon, 1);

    const engine::Vec2 buttonPlace = cached(caches.homeButton, "button_home_down.png", [this] {
        return getFrameOffset("button_home_down.png");
    });
    // The pressed image serves for both states, which gives the button the same size whether it is
    // up or down.
    UIButton* button =
        UIButton::createWithFrameNames("button_home_down.png", "button_home_down.png");
    button->setScale(getContentScaleFactor());
    button->setPosition(buttonPlace);
    // At rest the button on layer 2 is invisible and the icon on layer 1 shows through; a press
    // brings up the pressed image over it. The button still takes touches while transparent.
    button->getNormal()->setOpacity(0);
    button->addTouchEventListener([this](engine::Ref*, engine::Button::TouchEventType type) {
        if (type == engine::Button::TouchEventType::Began) {
            Audio::playButtonDown();
        } else if (type == engine::Button::TouchEventType::Ended) {
            homeButtonCallback();
        }
    });
    button->setName("button_home");
    addChild(button, 2);
    return button;
}

engine::Vec2 UIWindowScene::getFrameRocketBooster() {
    // The first call fits the frame and fills the slot, which then answers for every later scene
    // in the process. The three getters below work the same way, each with its own slot and frame.
    return cached(UICaches::get().rocketBooster, "booster_rocket.png",
                  [this] { return getFrameOffset("booster_rocket.png"); });
}

engine::Vec2 UIWindowScene::getFrameGunBooster() {
    return cached(UICaches::get().gunBooster, "booster_gun.png",
                  [this] { return getFrameOffset("booster_gun.png"); });
}

engine::Vec2 UIWindowScene::getFrameBombBooster() {
    return cached(UICaches::get().bombBooster, "booster_bomb.png",
                  [this] { return getFrameOffset("booster_bomb.png"); });
}

engine::Vec2 UIWindowScene::getFrameDynamiteBooster() {
    return cached(UICaches::get().dynamiteBooster, "booster_dynamite.png",
                  [this] { return getFrameOffset("booster_dynamite.png"); });
}

}  // namespace vantile
