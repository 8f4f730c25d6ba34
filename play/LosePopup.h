#pragma once

#include "ui/Popup.h"

namespace engine {
class Node;
}

namespace vantile {

struct PlayRoutes;

class GameScene;
class StartScene;
class UIButton;

// The lose popup, shown by the game scene when a play runs out of moves (the scene keeps its
// input closed meanwhile): the level's number in the title, the level's mascot sad over its
// shadow, and up to two buttons. The first loss of a play, with no cool-down running, offers
// seven more moves for a rewarded video; the second button plays the level again, or, without
// a life left, leads to the map and its lives popup. The close button goes to the map.
//
// A video that is watched gives the seven moves back to the same play (GameScene::backInGame)
// and the popup goes; one that is not keeps the popup, and after the second such attempt the
// offer is gone. Every attempt counts for the moves video's cool-down, when the video flow
// answers. A reward comes at most once, and never after the player left the play.
//
// Every way out (play again, no lives, close) ends the lost play first (GameScene::endPlay:
// its "lose" result and its record), so that a play continued after a video reports and
// records only its real end.
//
// Node names (for scripts): the popup "lose_popup", its buttons "lose_watch_ad",
// "lose_play_again" or "lose_no_lives", and "lose_close"; the mascot "lose_mascot".
class LosePopup : public Popup {
public:
    // The popup for the scene, level index `level` and the play it was lost in, not shown
    // (the caller adds it with addToScene). Autoreleased; null when it cannot be built.
    static LosePopup* create(engine::Node* scene, const PlayRoutes& routes, int level,
                             GameScene* game);

    // The title, the large area, the mascot, the offer and the second button, and the
    // screen view of the second button ("lose_play_again" or "lose_no_more_lives").
    virtual bool initWithScene(engine::Node* scene, const PlayRoutes& routes, int level,
                               GameScene* game);
    // The mascot and its shadow.
    virtual void initContent();
    // "lose_go_to_ad" and the rewarded video for moves; its answer decides (see above).
    virtual void watchAd();
    // "lose_go_again", then a new play of the level (which takes another life).
    virtual void playAgain();
    // "lose_no_lives", then the map of the level with its lives popup open.
    virtual void noLives();
    // "lose_go_to_map", then the map of the level.
    void back() override;

    [[nodiscard]] int getLevel() const { return level_; }
    [[nodiscard]] GameScene* getGame() const { return game_; }
    [[nodiscard]] int getVideoAttempts() const { return videoAttempts_; }
    // Whether a video was asked for and has not answered yet.
    [[nodiscard]] bool isWaitingForVideo() const { return waitingForVideo_; }
    // The extra-moves button (null when the play does not offer it).
    [[nodiscard]] UIButton* watchAdButton() const { return watchAdButton_; }

    // The moves a watched video gives back.
    static constexpr int kExtraMoves = 7;

    // What createAutoreleased calls.
    bool init(engine::Node* scene, const PlayRoutes& routes, int level, GameScene* game) {
        return initWithScene(scene, routes, level, game);
    }

protected:
    using Popup::init;

private:
    const PlayRoutes* routes_ = nullptr;  // the play's
    // The video flow's answer (once per attempt).
    void videoDone(bool watched, double startedAt);
    // Stops the in-game music and replaces the running scene by the map of the level.
    StartScene* leaveForMap();

    int level_ = 0;                      // 0-based level index
    GameScene* game_ = nullptr;          // the play (the scene that shows the popup)
    int videoAttempts_ = 0;              // videos asked for from this popup
    UIButton* watchAdButton_ = nullptr;  // owned by the popup
    bool waitingForVideo_ = false;       // a video was asked for and has not answered
    bool leaving_ = false;               // a button has chosen where to go
};

}  // namespace vantile
