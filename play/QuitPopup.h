#pragma once

#include "ui/Popup.h"

namespace engine {
class Node;
}

namespace vantile {

struct PlayRoutes;

class UIButton;

// The quit popup, shown by the game scene's home button while a level is played: the
// level's mascot looking bored, a life with "-1" under it (the life the play took when it
// started is not given back), and one button to the map. Its close button lets the play
// go on; the popup does not hold the scene's input (its dimming layer swallows touches only
// while it is shown).
//
// Node names: the popup "quit_popup", its buttons "quit_to_map" and "quit_close".
class QuitPopup : public Popup {
public:
    // A new popup for level index `level` over the play on `scene` (not shown: the caller adds it
    // with addToScene). Autoreleased; null when it cannot be built.
    static QuitPopup* create(engine::Node* scene, const PlayRoutes& routes, int level);

    // The level's title, the map button, the mascot, the life and its "-1".
    virtual bool initWithScene(engine::Node* scene, const PlayRoutes& routes, int level);
    // "quit_confirmed" (level number), the in-game music stops and the map (focused on the
    // level, nothing completed) replaces the play. Nothing is reported and the life stays
    // spent.
    virtual void toMap();
    // "quit_dont" (level number); the popup goes and the play goes on ("game" screen view).
    void back() override;

    [[nodiscard]] int level() const { return level_; }
    [[nodiscard]] UIButton* toMapButton() const { return toMapButton_; }

    static constexpr const char* kName = "quit_popup";

    bool init(engine::Node* scene, const PlayRoutes& routes, int level) {
        return initWithScene(scene, routes, level);
    }

protected:
    using Popup::init;

private:
    const PlayRoutes* routes_ = nullptr;  // the play's
    int level_ = 0;
    UIButton* toMapButton_ = nullptr;
    bool closing_ = false;  // a button was answered: later presses do nothing
};

}  // namespace vantile
