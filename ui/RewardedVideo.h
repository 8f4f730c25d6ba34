#pragma once

#include <functional>

namespace vantile {

// The one place the screens of the map ask for a rewarded video: the lives
// popup for a life, the wheel for another spin. The video flow itself (the
// waiting scene and the ad service) is installed here by start-up as one hook
// per purpose; until then every request logs one "ADS:" line and answers
// "not watched" at once, so the screens work and count down as they would
// after an unwatched video. Main thread only.
class RewardedVideo {
public:
    enum class Purpose { Lives, Lottery };

    // Called once with whether the video was watched to the end.
    using Done = std::function<void(bool watched)>;
    // Shows a video and calls `done` once when it is over.
    using Hook = std::function<void(Done done)>;

    // Installs (or, with an empty hook, removes) the flow of one purpose.
    static void setHook(Purpose purpose, Hook hook);
    // Whether a flow is installed for the purpose.
    [[nodiscard]] static bool hasHook(Purpose purpose);

    // Asks for a video of that purpose; `done` hears the outcome.
    static void show(Purpose purpose, Done done);
};

}  // namespace vantile
