// The screens of the gallery, one line each: a later screen joins by adding its line here
// (and its target to the tool's dependencies in CMakeLists.txt).
#include "engine/render/SpriteFrameCache.h"
#include "platform/Activity.h"
#include "tools/screens/AdScreens.h"
#include "tools/screens/BoardScreens.h"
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
        {"board_rest", "board of the gallery level at rest", 0.75, boardAtRest},
        {"board_cascade", "board half a second after a bomb and a line", 0.75, boardInCascade},
        {"board_magic", "board in a magic swap: rays and glows", 0.85, boardInMagicSwap},
        {"reward_video_waiting", "rewarded video: the ad loading", 1.5, createRewardVideoWaiting},
        {"reward_video_failed", "rewarded video: no ad to show", 2.0, createRewardVideoFailed},
        {"reward_video_no_reward", "rewarded video: closed without the reward", 4.0,
         createRewardVideoNoReward},
        {"reward_video_success", "rewarded video: back on the screen that asked, rewarded", 4.5,
         createRewardVideoSuccess},
        {"interstitial_edu", "between levels: the tip alone (no ad due)", 1.5,
         createInterstitialEdu},
        {"interstitial_waiting", "between levels: the interstitial loading", 1.5,
         createInterstitialWaiting},
        {"interstitial_failed", "between levels: the interstitial failed", 2.5,
         createInterstitialFailed},
    };
    return kScreens;
}

}  // namespace vantile::screens
