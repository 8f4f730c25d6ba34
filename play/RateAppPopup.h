#pragma once

#include "ui/Popup.h"

namespace engine {
class Node;
}

namespace vantile {

struct PlayRoutes;

class UIButton;

// The rate-app popup, shown by the win popup's next button after some won levels: it asks
// whether the player would rate the app. "Yes" asks the app's activity to open the store
// page; "yes" and "no" both go on to the scene before the next level, the close button goes
// to the map. Answering leaves the prompt counter as the win popup set it.
//
// The store page is opened only by the activity's "rateApp" method (its address comes from
// the app's own setting); the popup passes it nothing.
//
// Node names: the popup "rate_app_popup", its buttons "rate_app_yes", "rate_app_no" and
// "rate_app_close".
class RateAppPopup : public Popup {
public:
    // A new popup after level index `level` was won (`unused` has no effect). The caller adds
    // it with addToScene. Autoreleased; null when it cannot be built.
    static RateAppPopup* create(engine::Node* scene, const PlayRoutes& routes, int level,
                                int unused);

    // "rate_app" screen view, the level's title, the question, the two buttons.
    virtual bool initWithScene(engine::Node* scene, const PlayRoutes& routes, int level,
                               int unused);
    // "rate_app_yes", the activity's "rateApp", then on to the next level.
    virtual void yes();
    // "rate_app_no", then on to the next level.
    virtual void no();
    // To the map, focused on the next level with this one completed.
    void back() override;

    [[nodiscard]] int level() const { return level_; }

    static constexpr const char* kName = "rate_app_popup";
    // The activity's method that opens the store page, and its signature.
    static constexpr const char* kRateMethod = "rateApp";

    bool init(engine::Node* scene, const PlayRoutes& routes, int level, int unused) {
        return initWithScene(scene, routes, level, unused);
    }

protected:
    using Popup::init;

private:
    const PlayRoutes* routes_ = nullptr;  // the play's
    // The in-game music stops and the scene before the next level replaces the running
    // scene (the map after the last level).
    void goOn();

    int level_ = 0;
    bool closing_ = false;  // a button was answered: later presses do nothing
};

}  // namespace vantile
