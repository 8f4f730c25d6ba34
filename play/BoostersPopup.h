#pragma once

#include <functional>
#include <string>

#include "ui/Popup.h"

namespace engine {
class Node;
}

namespace vantile {

class UIButton;

// The boosters popup, opened by a booster's plus button during a play: the booster's
// picture and one button that shows a rewarded video for one booster. While the boosters
// video is under its cool-down the button counts the time down ("%02dm %02ds", once a
// second) and starts nothing; when the video pays, the reward callback grants the booster,
// the booster beats three times over turning rays and the popup closes itself.
//
// A reward is granted at most once, and only while the popup is still on its scene when the
// video answers: a player who has left the play by then gets nothing. While the reward is
// shown (and while a video is on screen) the buttons do nothing.
//
// Node names: the popup "boosters_popup", its buttons "boosters_watch_ad" and
// "boosters_close".
class BoostersPopup : public Popup {
public:
    using Reward = std::function<void()>;

    // A new popup for booster `name` ("rocket", "gun", "bomb", "dynamite"; another name gets
    // the general title) whose video earns `reward`. The caller adds it with addToScene.
    // Autoreleased; null when it cannot be built.
    static BoostersPopup* create(engine::Node* scene, const std::string& name, Reward reward);

    // The booster's title, "booster_<name>" screen view, the watch-video button (or its
    // countdown), the large area, the booster's picture and its shadow.
    virtual bool initWithScene(engine::Node* scene, const std::string& name, Reward reward);
    // The watch-video title when a boosters video may be shown now; otherwise the countdown,
    // refreshed by calling itself again a second later.
    virtual void updateWaitForAdBoosters();
    // When the buttons are usable and a video may be shown: the in-game music stops, the
    // video's cool-down counts this one, and the boosters video starts.
    virtual void watchAd();
    // When the buttons are usable: the popup goes ("game" screen view).
    void back() override;

    [[nodiscard]] const std::string& booster() const { return booster_; }
    [[nodiscard]] bool isInteractive() const { return interactive_; }
    [[nodiscard]] bool isVideoReady() const { return videoReady_; }
    // A video was asked for and has not answered yet.
    [[nodiscard]] bool isWaitingForVideo() const { return waiting_; }
    [[nodiscard]] UIButton* watchAdButton() const { return watchAdButton_; }

    static constexpr const char* kName = "boosters_popup";
    // The tag of the countdown's repeated call on the button.
    static constexpr int kCountdownTag = 0xb005;

    bool init(engine::Node* scene, const std::string& name, Reward reward) {
        return initWithScene(scene, name, std::move(reward));
    }

protected:
    using Popup::init;

private:
    // What the video answered, `seconds` after it was asked for.
    void videoDone(bool watched, double seconds);
    // The rays and the booster's three beats, then the popup closes.
    void showReward();

    std::string booster_;
    Reward reward_;
    bool interactive_ = true;
    bool videoReady_ = true;
    bool waiting_ = false;   // a video is on screen
    bool rewarded_ = false;  // the reward was granted
    UIButton* watchAdButton_ = nullptr;
};

}  // namespace vantile
