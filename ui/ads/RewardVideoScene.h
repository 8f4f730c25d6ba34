#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/RewardVideoAd.h"
#include "ui/UIWindowScene.h"

namespace platform {
class AdService;
}

namespace vantile {

class UILabel;

// The full-screen waiting scene of a rewarded video, pushed over the screen that asked for
// it (watchAdLives and the other wrappers). It drives one RewardVideoAd, polled every 0.1 s,
// shows its progress in the status label under a wobbling ufo, and pops itself when the
// reward was earned and the ad dismissed, calling the callback with true. After a failure or
// an ad closed without reward it stays, saying so, until the home button: the scene pops and
// the callback gets false. The callback is called exactly once, and once the player has
// left no reward reaches it: the ad object goes with the press.
class RewardVideoScene : public UIWindowScene {
public:
    // Called once: true when the reward was earned.
    using Callback = std::function<void(bool rewarded)>;

    // A new scene with a new ad for the ad unit (service: the process-wide one by default),
    // autoreleased; null when init fails.
    static RewardVideoScene* create(const std::string& adUnitId, Callback callback,
                                    platform::AdService* service = nullptr);

    // The ufo "map_ufo.png" at (796, 1608), the status label "--" at (796, 1208), the
    // background and the home button, then the first poll.
    virtual bool init(const std::string& adUnitId, Callback callback, platform::AdService* service);
    using UIWindowScene::init;

    // Logs "ad_reward_gma_clicked_go_back", pops the scene and calls back with false.
    void homeButtonCallback() override;
    // One poll of the ad; the label follows its status; a reward pops the scene and calls
    // back with true. Polls again 0.1 s later until the outcome is final.
    virtual void updateState();

    [[nodiscard]] UILabel* getStatusLabel() const { return label_; }
    // The ad it drives (it lets go of the service's ad when the player leaves).
    [[nodiscard]] RewardVideoAd* getAd() const { return ad_.get(); }

    static constexpr const char* kPollKey = "reward_video_poll";
    static constexpr float kPollInterval = 0.1f;

private:
    // Pops the scene (when it is the one on top) and calls the callback once.
    void finish(bool rewarded);

    std::unique_ptr<RewardVideoAd> ad_;
    Callback callback_;
    bool finished_ = false;  // the callback was called
    UILabel* label_ = nullptr;
};

}  // namespace vantile
