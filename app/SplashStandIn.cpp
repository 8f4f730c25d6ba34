/*
 * Builds a splash scene that polls two conditions and swaps its loading text for a button once
 * both hold. Setup runs the first check itself, so the button can be there before the scene is
 * ever shown. Otherwise each check schedules the next, and the chain ends when the button appears.
 */
#include "app/SplashStandIn.h"

#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/Sprite.h"
#include "profile/Context.h"
#include "services/Consent.h"

namespace vantile {
namespace {
constexpr const char* kFont = "fonts/dimbo.ttf";
const engine::Vec2 kCentre{796.0f, 1408.0f};
}  // namespace

SplashStandIn* SplashStandIn::createScene() {
    auto* scene = new SplashStandIn();
    // The scene joins the autorelease pool only after a successful init, so a failed one is
    // deleted directly here.
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool SplashStandIn::init() {
    if (!Scene::init()) return false;
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    if (auto* bg = engine::Sprite::create("backgrounds/splash_screen_bg.jpg")) {
        bg->setPosition(kCentre);
        bg->setScale(scale);
        addChild(bg, 0);
    }
    status_ = engine::Label::createWithTTF("loading...", kFont, 90);
    status_->setName(kStatusName);
    status_->setPosition(engine::Vec2(796.0f, 560.0f));
    addChild(status_, 2);
    // Must come after the label is stored in status_, since showButton() may run within this call
    // and writes to it.
    updateProgress();
    return true;
}

void SplashStandIn::updateProgress() {
    bool consentDone = false, canRequestAds = false;
    int consentError = 0;
    std::string message;
    getConsentInfo(consentDone, canRequestAds, consentError, message);
    // Called on every pass, even while consent is pending. Of the consent results only consentDone
    // is tested, and there is no limit on the number of passes.
    const bool remoteReady = Context::getInstance()->loadRemoteConfig();
    if (remoteReady && consentDone) {
        showButton();
        return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                       engine::CallFunc::create([this] { updateProgress(); }),
                                       nullptr));
}

void SplashStandIn::showButton() {
    if (buttonShown_) return;
    buttonShown_ = true;
    status_->setString("");
    auto* item =
        engine::MenuItemLabel::create("PLAY", kFont, 180, [this](engine::Ref*) { play(); });
    item->setName(kPlayButtonName);
    item->getLabel()->enableShadow(engine::Color4B(0, 0, 0, 160), engine::Size(6, -6), 0);
    auto* menu = engine::Menu::create(item);
    // With the menu at the origin, the item's position below reads in scene coordinates.
    menu->setPosition(engine::Vec2::kZero);
    item->setPosition(engine::Vec2(796.0f, 820.0f));
    addChild(menu, 100);
    engine::log("APP: splash ready");
}

void SplashStandIn::play() {
    engine::log("APP: play pressed");
    status_->setString("the map comes next");
}

}  // namespace vantile
