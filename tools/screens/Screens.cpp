// The screens of the gallery, one line each: a later screen joins by adding its line here
// (and its target to the tool's dependencies).
#include "tools/screens/AdScreens.h"
#include "tools/screens/Gallery.h"
#include "tools/screens/ToolkitSample.h"

namespace vantile::screens {

const std::vector<ScreenEntry>& screens() {
    static const std::vector<ScreenEntry> kScreens = {
        {"toolkit", "toolkit parts: window, title, buttons, boosters, a popup over them", 1.5,
         createToolkitSample},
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
