#pragma once
// The splash and terms tests' world: the game's generated art and level files, an activity
// whose consent answers a test sets, no remote configuration service unless a test gives one,
// and marker scenes standing in for the daily gift, the first level and the map, registered
// in the scene routes.

#include <string>

#include "UiTestSupport.h"
#include "board/Level.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "platform/RemoteConfig.h"
#include "tests/world/ScreensWorld.h"
#include "ui/Audio.h"
#include "ui/IntroScene.h"
#include "ui/ScreenRoutes.h"
#include "ui/TermsScene.h"
#include "ui/UIScene.h"

namespace uitest {

class SplashTest : public UiTest {
protected:
    // What the activity answers about consent, and how often it was asked.
    struct Consent {
        bool done = true;
        bool ads = true;
        int code = 0;
        int polls = 0;
    };

    void SetUp() override {
        UiTest::SetUp();
        auto& activity = platform::Activity::instance();
        activity.define("checkedConsent", platform::Activity::kBoolSig,
                        platform::Activity::BoolMethod([this] {
                            ++consent_.polls;
                            return consent_.done;
                        }));
        activity.define("canRequestAds", platform::Activity::kBoolSig,
                        platform::Activity::BoolMethod([this] { return consent_.ads; }));
        activity.define("consentErrorCode", platform::Activity::kIntSig,
                        platform::Activity::IntMethod([this] { return consent_.code; }));
        routes_.terms = [this] { return vantile::TermsScene::createScene(routes_); };
        auto marked = [](const char* name) {
            return [marker = std::string(name)] {
                auto* scene = vantile::createAutoreleased<vantile::UIScene>();
                scene->setName(marker);
                return static_cast<engine::Scene*>(scene);
            };
        };
        routes_.dailyGift = marked("gift");
        routes_.levelPlay = marked("level");
        routes_.map = marked("map");
    }
    void TearDown() override {
        globalRemoteConfig = nullptr;
        engine::AudioEngine::end();
        UiTest::TearDown();
    }

    // What the splash leaves loaded for the screens after it.
    static void loadSplashAtlases() {
        for (const char* atlas : vantile::IntroScene::kPreloadList)
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    }
    vantile::IntroScene* startSplash() {
        vantile::IntroScene* splash = vantile::IntroScene::createScene(routes_);
        harness_.runScene(splash);
        return splash;
    }
    // Moves virtual time to t seconds after the test's harness started.
    void advanceTo(double t) {
        const double now = harness_.clock().elapsed();
        if (t > now) harness_.advance(t - now);
    }
    engine::Node* playButton() const {
        return harness_.findByName(vantile::IntroScene::kPlayButtonName);
    }
    // The name of the running scene ("terms" for the terms screen).
    std::string running() const {
        engine::Scene* scene = harness_.runningScene();
        if (dynamic_cast<vantile::TermsScene*>(scene)) return "terms";
        if (dynamic_cast<vantile::IntroScene*>(scene)) return "splash";
        return scene ? scene->getName() : "";
    }
    // Runs the splash until its play button shows and taps it.
    void playFromANewSplash() {
        startSplash();
        harness_.advance(3.0);
        ASSERT_NE(playButton(), nullptr);
        harness_.tapNode(playButton());
        harness_.step();
    }

    Consent consent_;
    // The splash's routes: the real terms screen, and marked stand-ins for the other three.
    vantile::ScreenRoutes routes_;
};

}  // namespace uitest
