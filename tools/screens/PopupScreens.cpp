/*
 * Shows popups over a repeatable play of one level. Each builder gives playShowing a callback;
 * playShowing creates the play and schedules the callback on it, so the builder returns before its
 * popup exists. State set before playShowing is there when the play is created, while state set
 * inside the callback changes only once the play is running. The reward picture also installs a
 * global ad service, which the engine's scheduler moves forward each frame.
 */
#include "tools/screens/PopupScreens.h"

#include <functional>
#include <memory>
#include <string>

#include "app/FirstScene.h"
#include "board/Level.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "platform/Ads.h"
#include "platform/AdsSetting.h"
#include "play/BoostersPopup.h"
#include "play/ExtraPopups.h"
#include "play/GameScene.h"
#include "play/QuitPopup.h"
#include "play/TooManyShufflePopup.h"
#include "profile/Config.h"
#include "profile/Context.h"
#include "tools/screens/Gallery.h"
#include "ui/EngineLevelFiles.h"

namespace vantile::screens {

namespace {

constexpr int kLevel = 7;  // level 8: a full board, no tutorial

// A play of level 8 with boosters unlocked that runs `show` 0.2 s in.
GameScene* playShowing(std::function<void(GameScene*)> show) {
    if (Config::get() == nullptr) Config::load("config.plist");
    if (!Level::loaded()) {
        EngineLevelFiles files;
        Level::loadAll(files, -1);
    }
    Context::getInstance()->activateBoosters(true);
    GameScene::PlayOptions options;
    // A fixed seed gives the same board on each run, so pictures can be compared between runs.
    options.engineSeed = 20240601;
    options.writeReplay = false;
    GameScene* scene = GameScene::createScene(galleryRoutes().play, kLevel, options);
    if (scene == nullptr) return nullptr;
    // `show` is captured by copy because it runs after this function has returned.
    scene->scheduleOnce([scene, show](float) { show(scene); }, 0.2f, "gallery");
    return scene;
}

// The advertising stand-in with these outcomes, moved to the engine's clock every frame;
// the ads it shows run their time unseen.
void startAds(const std::string& adsJson) {
    static std::unique_ptr<platform::AdService> service;
    // Only the address matters: it is the key under which the frame callback is scheduled and
    // removed.
    static const int kPumpTarget = 0;
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // The old callback and the global pointer go first, because assigning `service` destroys the
    // previous AdService and neither may still reach it.
    scheduler->unscheduleUpdate(&kPumpTarget);
    globalAdService = nullptr;
    service = std::make_unique<platform::AdService>(platform::AdsSetting::fromJson(adsJson),
                                                    engine::now());
    globalAdService = service.get();
    scheduler->scheduleUpdate(
        [](float) {
            // The callback stays scheduled after this picture, so it has to cope with the global
            // pointer having been cleared.
            if (globalAdService == nullptr) return;
            globalAdService->advanceTo(engine::now());
            // Takes presentations until none is waiting, so an ad does not stay queued for a
            // screen that would draw it.
            while (globalAdService->takePresentation()) {
            }
        },
        &kPumpTarget, 0, false);
}

BoostersPopup* showBoosters(GameScene* scene, int slot, const char* name) {
    // `slot` and `name` must describe the same booster, since one is granted and the other shown;
    // the callers pair 1 with gun, 2 with bomb and 3 with dynamite.
    BoostersPopup* popup =
        BoostersPopup::create(scene, name, [scene, slot] { scene->grantBooster(slot); });
    if (popup != nullptr) popup->addToScene(scene);
    return popup;
}

}  // namespace

engine::Scene* quitPopup() {
    return playShowing([](GameScene* scene) {
        if (QuitPopup* popup = QuitPopup::create(scene, galleryRoutes().play, kLevel))
            popup->addToScene(scene);
    });
}

engine::Scene* tooManyShufflesPopup() {
    return playShowing([](GameScene* scene) {
        if (auto* popup = TooManyShufflePopup::create(scene, galleryRoutes().play, kLevel))
            popup->addToScene(scene);
    });
}

engine::Scene* tooManyShufflesNoLives() {
    Context::getInstance()->lives = 1;  // the play takes the last one
    Context::getInstance()->lastLivesUpdated = engine::now();
    return tooManyShufflesPopup();
}

engine::Scene* boostersPopup() {
    return playShowing([](GameScene* scene) { showBoosters(scene, 1, "gun"); });
}

engine::Scene* boostersPopupCooldown() {
    Context* context = Context::getInstance();
    return playShowing([context](GameScene* scene) {
        context->adBoostersCount = Context::kAdBoostersPerWindow;
        // Set when the popup is about to show, 0.2 s in. The picture at 1.5 s comes 1.3 s later,
        // with about 1233.2 s left.
        context->adBoostersAfter = engine::now() + 1234.5;
        showBoosters(scene, 2, "bomb");
    });
}

engine::Scene* boostersPopupReward() {
    // The ad service must be in place before the popup asks for a video.
    startAds(R"({"boosters": {"open": 1}})");
    return playShowing([](GameScene* scene) {
        BoostersPopup* popup = showBoosters(scene, 3, "dynamite");
        if (popup == nullptr) return;
        // The player taps the button once the popup has come down.
        popup->scheduleOnce([popup](float) { popup->watchAd(); }, 1.0f, "gallery_tap");
    });
}

engine::Scene* rateAppPopup() {
    // 8 is the 0-based index of level 9, while the play underneath is still level 8.
    return playShowing([](GameScene* scene) { showRateAppPopup(galleryRoutes().play, scene, 8); });
}

}  // namespace vantile::screens
