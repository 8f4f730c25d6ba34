// The screens of the gallery, one line each: a later screen joins by adding its line here
// (and its target to the tool's dependencies in CMakeLists.txt).
#include "engine/render/SpriteFrameCache.h"
#include "platform/Activity.h"
#include "tools/screens/Gallery.h"
#include "tools/screens/ToolkitSample.h"
#include "ui/IntroScene.h"
#include "ui/TermsScene.h"

namespace vantile::screens {

namespace {

// Each splash starts its loading from the beginning.
engine::Scene* freshSplash() {
    IntroScene::resetLoading();
    return IntroScene::createScene();
}

// A consent process that never finishes.
engine::Scene* splashWaitingForConsent() {
    platform::Activity::instance().define("checkedConsent", platform::Activity::kBoolSig,
                                          platform::Activity::BoolMethod([] { return false; }));
    return freshSplash();
}

// The terms come after the splash, which has loaded the atlases by then.
engine::Scene* termsAfterTheSplash() {
    for (const char* atlas : IntroScene::kPreloadList)
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    return TermsScene::createScene();
}

}  // namespace

const std::vector<ScreenEntry>& screens() {
    static const std::vector<ScreenEntry> kScreens = {
        {"splash_loading", "splash, half of the atlases loaded", 1.0, freshSplash},
        {"splash", "splash with its play button", 3.0, freshSplash},
        {"splash_consent_wait", "splash on a full bar, consent never answered", 5.0,
         splashWaitingForConsent},
        {"terms", "privacy terms", 1.0, termsAfterTheSplash},
        {"toolkit", "toolkit parts: window, title, buttons, boosters, a popup over them", 1.5,
         createToolkitSample},
    };
    return kScreens;
}

}  // namespace vantile::screens
