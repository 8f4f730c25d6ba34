#pragma once

#include "ui/Popup.h"

namespace engine {
class Node;
}

namespace vantile {

struct PlayRoutes;

// The too-many-shuffles popup, shown when the board of a play had to be reshuffled seven
// times in a row: the level's mascot looking sad, "keep trying" (the play goes on; the board
// keeps reshuffling underneath, the popup holds no input), and either "play again" (a new
// play of the level, which takes another life) or, without lives, "no more lives" (to the
// map). Its close button lets the play go on.
//
// Node names: the popup "too_many_shuffles_popup", its buttons "shuffle_keep_trying",
// "shuffle_play_again" or "shuffle_no_more_lives", and "shuffle_close".
class TooManyShufflePopup : public Popup {
public:
    // A new popup for level index `level` over the play on `scene`; the caller adds it with
    // addToScene. Autoreleased; null when it cannot be built.
    static TooManyShufflePopup* create(engine::Node* scene, const PlayRoutes& routes, int level);

    // "too_many_shuffle" screen view, the level's title, the mascot, the two buttons (the
    // second chosen by the lives left now).
    virtual bool initWithScene(engine::Node* scene, const PlayRoutes& routes, int level);
    // The popup goes; the play goes on ("game" screen view).
    virtual void keepTrying();
    // A new play of the level replaces this one.
    virtual void playAgain();
    // The in-game music stops and the map (focused on the level) replaces the play.
    virtual void noMoreLives();
    // As keepTrying.
    void back() override;

    [[nodiscard]] int level() const { return level_; }

    static constexpr const char* kName = "too_many_shuffles_popup";

    bool init(engine::Node* scene, const PlayRoutes& routes, int level) {
        return initWithScene(scene, routes, level);
    }

protected:
    using Popup::init;

private:
    const PlayRoutes* routes_ = nullptr;  // the play's
    int level_ = 0;
    bool closing_ = false;  // a button was answered: later presses do nothing
};

}  // namespace vantile
