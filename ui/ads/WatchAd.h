#pragma once

#include <functional>

namespace vantile {

// The rewarded videos the screens offer. Each wrapper forms the ad unit identifier of its
// purpose from the services setting, pushes a new RewardVideoScene with it over the running
// scene, and hands the callback to it: called once, with true when the player earned the
// reward. The wrappers grant nothing and start no cool-down: the calling screen does both
// (the lives popup starts the lives cool-down before the ad, the lose popup counts a moves
// ad in its callback whatever the result, and so on). While a rewarded video is on screen a
// second request is answered false at once. Main thread.
//
// The signature is the map's rewarded-video route (RewardedVideo::Hook), so start-up puts
// them on the screens' routes as they are (ScreenRoutes::livesVideo = watchAdLives).
using WatchAdCallback = std::function<void(bool rewarded)>;

// One life (lives popup).
void watchAdLives(WatchAdCallback callback);
// Another spin of the daily lottery.
void watchAdLottery(WatchAdCallback callback);
// Seven more moves (lose popup).
void watchAdMoves(WatchAdCallback callback);
// A booster (boosters popup).
void watchAdBoosters(WatchAdCallback callback);

}  // namespace vantile
