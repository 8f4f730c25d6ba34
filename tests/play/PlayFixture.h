#pragma once
// What the game scene's tests share: the headless harness over the game's design space
// (1592 x 2816 points in a 450 x 796 frame), the packaged configuration, texts and level
// files, the player context in a temporary folder, the generated art, popups that only
// count their calls, and helpers that play: strokes between cells, waiting for the board to
// rest, and a look-ahead player that picks the move collecting most towards the open goals.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/Level.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/testing/FreshWorld.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "platform/Analytics.h"
#include "play/GameScene.h"
#include "play/PlayRoutes.h"
#include "profile/Config.h"
#include "profile/Context.h"
#include "tests/world/ScreensWorld.h"
#include "ui/ScreenRoutes.h"

namespace playtest {

inline constexpr engine::Size kFrameSize{450.0f, 796.0f};
inline constexpr engine::Size kDesignSize{1592.0f, 2816.0f};
inline constexpr float kScale = 0.5f;  // content scale factor of the tests

// Counts of the popups the scene asked for.
struct PopupCalls {
    int lose = 0;
    int win = 0;
    int quit = 0;
    int tooManyShuffles = 0;
    int boosters = 0;
    int winScore = -1;
    std::function<void()> lastReward;
};

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts level index `index` and runs its first frame.
    vantile::GameScene* start(int index, const vantile::GameScene::PlayOptions& options = {});
    // Lets the running play go: the director and the fixture drop it, the autorelease pool
    // is emptied.
    void leave();
    // The running play.
    [[nodiscard]] vantile::GameScene* scene() const { return scene_; }

    // Frames until the board is idle (nothing animating) for one frame, at most `limit`
    // seconds. True when it got there.
    bool settle(double limit = 30.0);
    // A finger from the centre of one cell to the centre of the other, over 0.1 s.
    void strokeCells(const vantile::Coords& from, const vantile::Coords& to);
    // Strokes the swap and waits for the board to rest; true when the move was spent.
    bool playSwap(const vantile::Coords& from, const vantile::Coords& to);
    // The candidate that collects most towards the open goals (a look-ahead on a copy).
    [[nodiscard]] vantile::Candidate bestMove() const;
    // What a move would collect, per kind, on a headless copy of the live board that draws
    // the same pieces (the live board's random state).
    [[nodiscard]] std::map<int, int> collectedBy(const vantile::Candidate& move) const;
    // Plays best moves until the level is no longer idle with moves left (won, lost,
    // celebrating); returns the number of moves played.
    int playOut(int maxMoves = 100);

    // A level of the list replaced for the test (restored afterwards).
    vantile::Level& levelAt(int index) { return vantile::Level::list[index]; }
    // Puts a level made from text at `index` (the list grows as needed).
    void putLevel(int index, const std::string& text);

    // Every piece's picture rests at its cell's centre, unturned, at its base scale.
    [[nodiscard]] bool piecesAtRest() const;

    // Names of the analytics events sent so far.
    [[nodiscard]] static std::vector<std::string> sentNames();
    [[nodiscard]] static int sentCount(const std::string& name);

    engine::testing::FreshWorld world_;  // first: made before and undone after the rest
    engine::testing::Harness harness_{kFrameSize, kDesignSize};
    engine::testing::TempDir dir_{"vantile-play"};
    PopupCalls popups_;
    // The routes the fixture's plays take: the popups only count their calls, and no screen
    // is reached unless a test fills one.
    vantile::ScreenRoutes screens_;
    vantile::PlayRoutes routes_{screens_};

private:
    engine::RefPtr<vantile::GameScene> scene_;
};

// A level file text: header, spawn weights (kind weight ...), goals (kind count ...), nine
// grid rows (top first), tutorial "0".
[[nodiscard]] std::string levelText(int seed, int moves, const std::string& spawn,
                                    const std::string& goals, const std::vector<std::string>& rows);

}  // namespace playtest
