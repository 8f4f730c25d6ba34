#pragma once

namespace engine {
class Scene;
}

namespace vantile::screens {

// The advertisement scenes of the gallery, each over the advertising stand-in with the
// outcomes that bring it to the state shown (a new service per picture, moved to the
// engine's clock every frame as the program moves it).

// The rewarded video's waiting scene while the ad loads.
engine::Scene* createRewardVideoWaiting();
// ... after the load failed with "no ad to show".
engine::Scene* createRewardVideoFailed();
// ... after an ad closed without the reward.
engine::Scene* createRewardVideoNoReward();
// The screen that asked for a video, after the reward popped the waiting scene and called
// it back with true.
engine::Scene* createRewardVideoSuccess();
// The scene between levels: the "edu" tip alone (no ad due before level index 17).
engine::Scene* createInterstitialEdu();
// ... with the spinner while the interstitial loads.
engine::Scene* createInterstitialWaiting();
// ... once the interstitial failed (no ad to show), before the goals popup.
engine::Scene* createInterstitialFailed();

}  // namespace vantile::screens
