#pragma once
// GameScene: the scene in which one level is played.
//
// It owns a copy of the level, the board with its animated views (GameBoard), the heads-up
// display and the booster bar, the touch and keyboard handling, the goals and score (through
// PlayRules), the win celebration, the tutorials and the hint, and the record of the play
// (ReplayRecorder). Everything runs on the main thread and is driven by engine actions: a
// touch starts a move, every board animation counts up when it starts and down when it ends,
// and the animation that brings the count back to zero runs the settle chain (down, match,
// walk, grow) and, once nothing is left to do, done(), which decides what follows: go on,
// reshuffle, warn about few moves, lose, or win.
//
// The scene's parts are split over files along their seams:
//   GameScene.cpp          set-up, the board's reports, the move cycle and its decisions,
//                          extra moves, home, the result, the record of the play
//   GameSceneHud.cpp       the heads-up display and the booster bar (initUI)
//   GameSceneInput.cpp     touches, keys and every input the player can give
//   GameSceneParty.cpp     goals and score (collect, bumbScore, praise) and the celebration
//   GameSceneTutorial.cpp  the swap and booster tutorials and the hint
//
// The popups of a level come through the play routes the scene is made with (PlayRoutes.h).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Level.h"
#include "board/PowerUp.h"
#include "board_view/BoardScene.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedKeyListener.h"
#include "engine/core/ScopedTouchListener.h"
#include "play/KeyboardCursor.h"
#include "play/MoveCycle.h"
#include "play/PlayRules.h"
#include "play/Praise.h"
#include "play/Replay.h"
#include "play/ReplayRecorder.h"
#include "play/StrokeRules.h"
#include "ui/UIWindowScene.h"

namespace engine {
class DrawNode;
class EventKeyboard;
class EventListenerTouchOneByOne;
class Label;
class Menu;
class MenuItem;
class MenuItemLabel;
class MenuItemSprite;
class Node;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine

namespace vantile {

struct PlayRoutes;

class GameBoard;
class UIButton;
class UILabel;

class GameScene : public UIWindowScene, public BoardScene {
public:
    // How a play is set up beyond its level.
    struct PlayOptions {
        // The seed of the engine's shared generator for this play; none: drawn from it.
        std::optional<uint32_t> engineSeed;
        // Whether the play is written into the replays folder when it ends.
        bool writeReplay = true;
    };

    // Where a play stands. The scene keeps one of these (never Settling: that is Idle with
    // board animations running, which the count of them tells) and changes it only through
    // enterState, which knows the ways from one to the next:
    //   Idle -> Lost (no move left) -> Idle (moves given back)
    //   Idle -> WonWaiting (goals met) -> Celebrating (the wait is over) -> Ended
    enum class State {
        Idle,         // input open
        Settling,     // animations running
        Lost,         // the lose popup is up (input held closed)
        WonWaiting,   // the win is waiting for the celebration's three seconds
        Celebrating,  // the moves left are cashed in
        Ended,        // the win popup was asked for
    };

    // The scene of level index `level` (0-based; an index past the list plays the level at
    // index modulo the count, while Level::current keeps the index), autoreleased; null
    // when the scene cannot be set up.
    // The scene keeps `routes` (which outlive it) for its popups and the scenes it leads to.
    static GameScene* createScene(const PlayRoutes& routes, int level);
    static GameScene* createScene(const PlayRoutes& routes, int level, const PlayOptions& options);

    ~GameScene() override;

    // The routes of the play: its popups take them from here.
    [[nodiscard]] const PlayRoutes& routes() const { return *routes_; }

    // --- Set-up (called by createScene, in this order) ------------------------------------
    virtual bool init(const PlayRoutes& routes, int level, const PlayOptions& options);
    // The heads-up display and booster bar (GameSceneHud.cpp), for the 1-based level number.
    virtual void initUI(int levelNumber);
    // The board and the first list of valid swaps.
    virtual void initBoard();
    // Input: the counters, the hint timer and the touch listener.
    virtual void initEvents();
    // Arms the hint timer: every 7 s two pieces of a valid swap nudge towards each other
    // while the board is idle (GameSceneTutorial.cpp).
    virtual void hint();
    // Sends "report_game" ("win" or "lose" as the result).
    virtual void reportResult(const std::string& result);

    // --- What the board reports (BoardScene) ---------------------------------------------
    engine::Node* boardNode() override { return this; }
    void countUp() override;
    void countDown(Settle from) override;
    // A collected (removed) or cracked item: goals, points, praise, the celebration's start.
    void collect(int kind, bool removed) override;
    // The goal icon of a kind that is still wanted, else null.
    engine::Node* toCollect(int kind) override;

    // --- The move cycle ---------------------------------------------------------------------
    // The board has settled: decide what follows (MoveCycle.h).
    virtual void done();
    // Moves given back after a lost play (the lose popup, after a rewarded video).
    virtual void backInGame(int moves);
    // The home button: the quit popup while the level is played, else nothing.
    void homeButtonCallback() override;
    // The play is over for good: the scene goes (replaced, popped, or the director reset) or
    // the lose popup takes a way out. A lost play reports its result ("lose") and every play
    // not won writes its record (lost, or left) now; a won play did both when its celebration
    // ended. Once per play; later calls do nothing. A scene pushed over the play (a rewarded
    // video) and popped again does not end it.
    void endPlay();

    // --- Goals, score and celebration (GameSceneParty.cpp) -------------------------------------
    // Adds points; shows the stars whose thresholds the score has just passed.
    virtual void bumbScore(int points);
    // The last goal item was collected: confetti, banner, mascot, peeking items.
    virtual void partyStart();
    // One step of cashing in the moves left, and finally the win popup.
    virtual void partyEnd();

    // --- Tutorials (GameSceneTutorial.cpp) --------------------------------------------------
    virtual void placeTutorialDescr(int step);
    virtual void placeTutorialBoosterDescr(int step);

    // --- Inputs (GameSceneInput.cpp). The touch handler and the keys end in these; replays
    // call them directly. Each returns whether the input was accepted (and recorded). -------
    // A stroke from a to b (neighbours).
    bool trySwap(const Coords& from, const Coords& to);
    // A tap on the booster button of slot 0..3 (rocket, gun, bomb, dynamite).
    bool tapBooster(int slot);
    // The armed booster on a cell, or (no cell) touched off the board: put down.
    bool applyBooster(std::optional<Coords> cell);
    // The tutorials' skip items.
    bool skipTutorial();
    bool skipBoosterTutorial();
    // A booster earned through its plus button (slot 0..3).
    bool grantBooster(int slot);
    // A key of keyboard play. The scene's keyboard listener calls it for the keys named in
    // PlayWiring.h (playKeyNamed); a key the keyboard repeats while held only moves the cursor.
    void onKey(PlayKey key);
    // The touch handler's decision for a finished stroke (start and end in design points); a
    // touch that did not move is a tap on its cell (tapCell).
    void handleStroke(const engine::Vec2& start, const engine::Vec2& end);
    // Tap-then-tap play: the first tap selects the piece (the cursor's frame), a tap on a
    // neighbour of the selected piece asks for that swap (trySwap), a tap on it puts it down,
    // a tap elsewhere selects anew. Nothing (beside the board) puts a selection down.
    void tapCell(const std::optional<Coords>& cell);

    // --- For popups, replays, tests and tools -----------------------------------------------
    [[nodiscard]] State state() const;
    [[nodiscard]] bool canTakeInput(ReplayInputKind kind) const;
    [[nodiscard]] const Level& level() const { return level_; }
    [[nodiscard]] int levelIndex() const { return levelIndex_; }
    [[nodiscard]] GameBoard* board() const { return board_.get(); }
    [[nodiscard]] const CandidateList& candidates() const { return candidates_; }
    [[nodiscard]] int pendingActions() const { return pendingActions_; }
    [[nodiscard]] int score() const { return rules_ ? rules_->score() : 0; }
    [[nodiscard]] int movesLeft() const { return level_.moves; }
    [[nodiscard]] int movesMade() const { return movesMade_; }
    [[nodiscard]] int shuffles() const { return shuffles_; }
    [[nodiscard]] int losses() const { return losses_; }
    // Until the level is won.
    [[nodiscard]] bool playing() const { return state_ == State::Idle || state_ == State::Lost; }
    // From the end of the win's wait on (the celebration cashes the moves in, then the win
    // popup): input is ignored.
    [[nodiscard]] bool celebrating() const {
        return state_ == State::Celebrating || state_ == State::Ended;
    }
    [[nodiscard]] double celebrationStart() const { return celebrationStart_; }
    [[nodiscard]] bool movesWarned() const { return movesWarned_; }
    [[nodiscard]] PowerUp armedBooster() const { return armedBooster_; }
    [[nodiscard]] int tutorialStep() const { return tutorialStep_; }
    [[nodiscard]] int boosterTutorialStep() const { return boosterTutorialStep_; }
    [[nodiscard]] int boosterTutorialSteps() const { return boosterTutorialSteps_; }
    [[nodiscard]] const std::map<std::string, int>& boostersUsed() const { return boostersUsed_; }
    [[nodiscard]] const PlayRules* rules() const { return rules_.get(); }
    // Seconds of play since the scene's first frame (the clock of the record).
    [[nodiscard]] double playTime() const { return playTime_; }
    // What the play has come to so far (as a record's outcome says it).
    [[nodiscard]] ReplayOutcome outcome() const;
    // What the record says of the play if it ends now as `end`: outcome() with that end, and
    // no stars unless won (a play that goes between its win and the celebration's end is
    // left, with the score it had).
    [[nodiscard]] ReplayOutcome outcomeAs(PlayEnd end) const;
    [[nodiscard]] const ReplayRecorder& recorder() const { return recorder_; }
    [[nodiscard]] uint32_t engineSeed() const { return engineSeed_; }
    // Where a finger swaps two cells: from the centre of one to the centre of the other.
    [[nodiscard]] engine::Vec2 cellPoint(const Coords& cell) const;

    // Nodes of the display (null when the play has none).
    [[nodiscard]] UILabel* movesLabel() const { return movesLabel_; }
    [[nodiscard]] UILabel* scoreLabel() const { return scoreLabel_; }
    [[nodiscard]] engine::Node* star(int i) const { return stars_[i]; }
    [[nodiscard]] UILabel* goalLabel(int kind) const;
    // The place (of the configured goal places, two rows of kGoalsPerRow) of goal `index` of
    // `goals`: in order, except that a bottom row with fewer than kGoalsPerRow goals leaves its
    // first place, at the score bar's end, empty.
    [[nodiscard]] static std::size_t goalPlace(std::size_t index, std::size_t goals,
                                               std::size_t places);
    static constexpr std::size_t kGoalsPerRow = 3;
    [[nodiscard]] engine::Node* goalIcon(int kind) const;
    [[nodiscard]] engine::SkeletonAnimation* mascot() const { return mascot_; }
    [[nodiscard]] engine::MenuItemSprite* boosterButton(int slot) const;
    [[nodiscard]] UILabel* boosterCount(int slot) const;
    [[nodiscard]] engine::Node* boosterBadge(int slot) const;
    [[nodiscard]] UIButton* plusButton(int slot) const;
    [[nodiscard]] engine::Node* boosterEffect() const { return boosterEffect_; }
    [[nodiscard]] engine::Label* tutorialText() const { return tutorialText_; }
    [[nodiscard]] engine::Node* tutorialHand() const { return tutorialHand_; }
    [[nodiscard]] engine::DrawNode* tutorialPanel() const { return tutorialPanel_; }
    [[nodiscard]] engine::MenuItemLabel* tutorialSkip() const { return tutorialSkip_; }
    [[nodiscard]] engine::DrawNode* tutorialMask(const Coords& cell) const;
    [[nodiscard]] std::size_t tutorialMaskCount() const { return tutorialMasks_.size(); }
    [[nodiscard]] engine::Node* boosterTutorialHand() const { return boosterTutorialHand_; }
    [[nodiscard]] engine::MenuItemLabel* boosterTutorialSkip() const {
        return boosterTutorialSkip_;
    }
    [[nodiscard]] engine::DrawNode* keyboardCursor() const { return cursorNode_; }
    [[nodiscard]] const KeyboardCursor* keyboard() const { return keyboard_.get(); }

    // The mascot's animation names.
    static constexpr const char* kMascotIdle = "idle";
    static constexpr const char* kMascotBored = "bored";
    static constexpr const char* kMascotHappy = "happy";
    static constexpr const char* kMascotWin = "win";
    // The booster tutorial's step once it is over.
    static constexpr int kBoosterTutorialOver = 1000000;
    // Seconds between hint checks.
    static constexpr float kHintPeriod = 7.0f;

    // Made only through createScene (public for createAutoreleased).
    GameScene() = default;

protected:
    using engine::Scene::init;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    // The director's last call to a scene that goes for good (never for one pushed under
    // another): ends the play.
    void cleanup() override;

private:
    const PlayRoutes* routes_ = nullptr;  // the program's (or a test's), set first by init
    friend class GameSceneTestAccess;

    // --- GameScene.cpp ---
    void initTouchListener();
    void initKeyListener();
    void setUpTutorial();
    void runSettleChain(Settle from);
    // The one place the play's state changes; a way the play cannot take is logged and
    // refused. Returns whether the state is now `next`.
    bool enterState(State next);
    void lose();
    void win();
    void startMovesPulse();
    void refreshGoalLabels();
    void record(ReplayInput input);
    void finishRecord(PlayEnd end, double endTime);
    // --- GameSceneHud.cpp ---
    // What the play offers of the boosters, decided (and, for the unlock, written to the
    // profile) before any view is built.
    struct BoosterAccess {
        bool wasActivated = false;     // boosters were unlocked before this play
        bool boosterTutorial = false;  // this play unlocks them and teaches them
        bool plusButtons = false;      // a boosters video may be offered now
    };
    BoosterAccess unlockBoosters(int levelNumber);
    void initCounters();
    void initGoals(int levelNumber);
    void initLevelBackground();
    void initDecorations();
    void initMascot();
    void initSwapTutorial();
    void initPlusButtons();
    void initMenu();
    void initBoosterBar(bool activated, bool boosterTutorial);
    void initBoosterTutorial();
    void showBooster(int slot, bool visible);
    void armBoosterEffect(int slot);
    // Calls onBoosterApplied once and resets it to doing nothing.
    void callBoosterApplied();
    void openBoostersPopup(int slot);
    // --- GameSceneInput.cpp ---
    void onKeyPressed(engine::KeyCode code, engine::EventKeyboard* event);
    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void refuseSwap(const Coords& from, const Coords& to);
    void advanceTutorial();
    void endSwapTutorial();
    // The hint's nudge of the piece at a cell, and putting nudged pieces back.
    void nudge(const Coords& cell, const engine::Vec2& by);
    void stopHintNudges();
    void endBoosterTutorial();
    void showCursor();
    // The keyboard cursor, made at the cell of the first tap on the board; false when there
    // is none yet and the tap is on no board cell.
    bool cursorFor(const std::optional<Coords>& cell);
    // --- GameSceneParty.cpp ---
    void showPraiseWord();
    void markGoalDone(int kind);
    void cheerMascot();
    void revealStars(int mask);
    void dropCelebrationBombs(const BoosterList& bombs);
    // --- GameSceneTutorial.cpp ---
    void hintCheck();

    // The level and its board.
    Level level_;         // this play's copy: the move limit and goal counts change
    int levelIndex_ = 0;  // as given (may be past the list)
    std::unique_ptr<GameBoard> board_;
    CandidateList candidates_;
    std::unique_ptr<PlayRules> rules_;  // goals and score
    BoardGeometry geometry_;

    // The display.
    UILabel* movesLabel_ = nullptr;
    UILabel* scoreLabel_ = nullptr;
    std::array<engine::Node*, 3> stars_{};
    std::map<int, UILabel*> goalLabels_;
    std::map<int, engine::Node*> goalIcons_;
    engine::SkeletonAnimation* mascot_ = nullptr;

    // The move cycle.
    int pendingActions_ = 0;  // board animations running; input only at 0
    int movesMade_ = 0;
    bool boosterApplied_ = false;  // a booster was used since the board last settled
    int shuffles_ = 0;             // reshuffles in a row without a valid swap
    State state_ = State::Idle;    // never Settling (see State)
    double celebrationStart_ = 0;  // engine time the celebration began
    bool movesWarned_ = false;
    int losses_ = 0;
    int movesAtWin_ = 0;  // moves left when the goals were met
    bool inSettleChain_ = false;
    PraiseWindow praise_;

    // Boosters.
    PowerUp armedBooster_ = PowerUp::None;
    std::map<std::string, int> boostersUsed_;  // name -> times armed
    std::function<void()> onBoosterApplied_;
    std::array<engine::MenuItemSprite*, 4> boosterButtons_{};
    std::array<UILabel*, 4> boosterCounts_{};
    std::array<engine::Node*, 4> boosterBadges_{};
    std::array<UIButton*, 4> plusButtons_{};
    engine::Node* boosterEffect_ = nullptr;  // the arming effect shown
    engine::Menu* menu_ = nullptr;

    // Tutorials.
    int tutorialStep_ = 0;
    std::vector<Level::TutorialMove> tutorialMoves_;
    std::vector<std::set<std::pair<int, int>>> tutorialCells_;
    std::map<std::pair<int, int>, engine::DrawNode*> tutorialMasks_;
    engine::MenuItemLabel* tutorialSkip_ = nullptr;
    engine::DrawNode* tutorialPanel_ = nullptr;
    engine::Label* tutorialText_ = nullptr;
    engine::Node* tutorialHand_ = nullptr;
    int boosterTutorialStep_ = 0;
    int boosterTutorialSteps_ = 0;
    engine::Label* boosterTutorialText_ = nullptr;
    engine::DrawNode* boosterTutorialPanel_ = nullptr;
    engine::Node* boosterTutorialHand_ = nullptr;
    engine::MenuItemLabel* boosterTutorialSkip_ = nullptr;

    // Input.
    engine::ScopedTouchListener touch_;
    int activeTouch_ = -1;     // id of the finger on the board, -1 when none
    bool multiTouch_ = false;  // another finger came down during this stroke
    engine::ScopedKeyListener keys_;
    std::unique_ptr<KeyboardCursor> keyboard_;
    engine::DrawNode* cursorNode_ = nullptr;
    std::vector<Coords> nudged_;  // cells whose pieces the last hint nudged

    // The record of the play.
    ReplayRecorder recorder_;
    uint32_t engineSeed_ = 0;
    double playTime_ = 0;
    double lostAt_ = 0;       // the play's clock at the last loss
    bool entered_ = false;    // the scene was on screen at least once
    bool playEnded_ = false;  // endPlay() ran
};

}  // namespace vantile
