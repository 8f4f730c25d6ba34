#pragma once

#include <functional>

#include "ui/Popup.h"

namespace engine {
class Node;
}

namespace vantile {

struct PlayRoutes;

// The win popup, shown by the game scene when its celebration is over (the result and the
// best score are stored by then): the level's number in the title, the level's mascot
// happy over its shadow, the stars of the play coming in one after the other with their
// sounds, the score, and the next-level button. Next goes on through the scene between two
// levels (or to the map after the last level); after levels 9, 17, 31 and 57 it asks for the
// rate-app popup first, once per threshold. The close button goes to the map.
//
// Node names (for scripts): the popup "win_popup", its buttons "win_next" and "win_close";
// the mascot "win_mascot", the stars "win_star_1".."win_star_3", the score "win_score".
class WinPopup : public Popup {
public:
    // The popup of the play of level index `level` that scored `score`, for the scene, not
    // shown (the caller adds it with addToScene). Counts one more level for the interstitial
    // policy. Autoreleased; null when it cannot be built.
    static WinPopup* create(engine::Node* scene, const PlayRoutes& routes, int level, int score);

    // The title, the interstitial count, the large area, the next button and the content.
    virtual bool initWithScene(engine::Node* scene, const PlayRoutes& routes, int level, int score);
    // The mascot and its shadow, the star frame, the stars and the score.
    virtual void initContent();
    // "win_play_next"; the rate-app popup after the levels that ask for it, else the scene
    // between levels for the next level, or the map after the last level.
    virtual void next();
    // "win_go_to_map", then the map centred on the next level.
    void back() override;

    [[nodiscard]] int getLevel() const { return level_; }
    [[nodiscard]] int getScore() const { return score_; }

    // The rate prompts the player must have seen after winning level index `level` before
    // next goes on: 1, 2, 3, 4 after level indexes 8, 16, 30, 56; 0 after any other.
    [[nodiscard]] static int rateThreshold(int level);

    // What createAutoreleased calls.
    bool init(engine::Node* scene, const PlayRoutes& routes, int level, int score) {
        return initWithScene(scene, routes, level, score);
    }

    static constexpr float kScoreSize = 150.0f;

protected:
    using Popup::init;

private:
    const PlayRoutes* routes_ = nullptr;  // the play's
    // The star of index i (0..2) coming in after `delay` seconds with its sound.
    void addStar(int i, float delay);

    engine::Node* scene_ = nullptr;  // the scene that shows the popup
    int level_ = 0;                  // 0-based level index
    int score_ = 0;                  // the play's score
    bool leaving_ = false;           // a button has chosen where to go
};

}  // namespace vantile
