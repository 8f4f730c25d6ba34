/*
 * Shows one picture and waits for one touch, whose release pops the scene.
 */
#include "ui/UIWindowCreditsScene.h"

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "services/Analytics.h"

namespace vantile {

UIWindowCreditsScene* UIWindowCreditsScene::createScene() {
    return createAutoreleased<UIWindowCreditsScene>();
}

bool UIWindowCreditsScene::init() {
    if (!UIWindowScene::init()) return false;
    screenView("credits");
    initBackgroundByPath("backgrounds/credits_v1.jpg", 255);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; without it the release would not reach onTouchEnded.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        auto* director = engine::Director::getInstance();
        // A release that comes while another scene is running is ignored, so this scene cannot pop
        // one that is not its own.
        if (director->getRunningScene() != this) return;
        screenView("settings");
        director->popScene();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
    return true;
}

}  // namespace vantile
