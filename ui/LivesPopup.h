#pragma once

#include "ui/Popup.h"

namespace engine {
class Node;
}

namespace vantile {

struct ScreenRoutes;

class UIButton;

// The lives popup, over the map: how many lives the player has (in its title),
// a creature (a gorilla at ease while lives are left, a sad cat without), and a
// rewarded video for one more life, counting down while the video's cool-down
// runs. Opened by the map's lives button, and instead of the goals popup when a
// level is tapped without lives. Its second button and its close button close
// it.
class LivesPopup : public Popup {
public:
    // A new popup for the scene (not shown: the caller adds it with
    // addToScene). Autoreleased; null when it cannot be built.
    static LivesPopup* create(engine::Node* scene, const ScreenRoutes& routes);

    // The title with the lives, the watch-video and close buttons, the large
    // area, the creature and the cool-down display.
    virtual bool initWithScene(engine::Node* scene, const ScreenRoutes& routes);
    // The creature and its shadow.
    virtual void initContent();
    // Shows the watch-video title and pulses, or counts the cool-down down
    // ("%02dm %02ds") once a second until it is over.
    virtual void waitForAd();
    // Starts the video for a life, when the button is ready.
    virtual void watchAd();
    // Slides the popup out; the map is on screen again.
    void back() override;

    // Whether the watch-video button may start a video now.
    [[nodiscard]] bool isAdReady() const { return adReady_; }
    [[nodiscard]] UIButton* watchAdButton() const;

    // What createAutoreleased calls.
    bool init(engine::Node* scene, const ScreenRoutes& routes) {
        return initWithScene(scene, routes);
    }

protected:
    using Popup::init;

private:
    // The reward of a watched video: one life, and the life shown over rays.
    void rewardLife();

    const ScreenRoutes* routes_ = nullptr;  // the map's, for the video
    bool adReady_ = false;
    bool closing_ = false;
};

}  // namespace vantile
