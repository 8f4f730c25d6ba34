#pragma once

#include <functional>

namespace vantile {

// What the screens of the map ask of a rewarded video: the lives popup for a life, the wheel
// for another spin. The video flow itself (the waiting scene and the ad service) is a route
// of the screens (ScreenRoutes::livesVideo, ::lotteryVideo) that the program fills at
// start-up; a screen without it answers "not watched" at once (ScreenRoutes::showVideo).
struct RewardedVideo {
    enum class Purpose { Lives, Lottery };

    // Called once with whether the video was watched to the end.
    using Done = std::function<void(bool watched)>;
    // Shows a video and calls `done` once when it is over.
    using Hook = std::function<void(Done done)>;
};

}  // namespace vantile
