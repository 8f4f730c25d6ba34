// Whole plays on the virtual clock through strokes on the real scene: level 1's tutorial to
// the win, a play lost on its last move and given moves back, a last move that meets the
// goals with no move left (and the celebration's wait), the six-shuffle rule, the few-moves
// pulse, the home button before and after the win, a play left through the home button.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board_view/GameBoard.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Sanitized.h"
#include "play/ReplayStore.h"
#include "profile/Scores.h"
#include "tests/play/PlayFixture.h"
#include "ui/UILabel.h"

namespace playtest {
namespace {

using vantile::Candidate;
using vantile::Context;
using vantile::Coords;
using vantile::GameScene;
using vantile::Level;
using vantile::PlayEnd;
using State = GameScene::State;

class GameScenePlayTest : public PlayTest {
protected:
    // The report_game events sent, with their "success" value.
    static std::vector<int64_t> reports() {
        std::vector<int64_t> out;
        for (const auto& event : platform::Analytics::instance().sent())
            if (event.name == "report_game")
                out.push_back(std::get<int64_t>(*event.find("success")));
        return out;
    }
    // Steps until the scene is in the state, at most `limit` seconds; true when it got there.
    bool runUntil(State state, double limit = 30) {
        for (double t = 0; t < limit; t += 1.0 / 60) {
            if (scene()->state() == state) return true;
            harness_.step();
        }
        return scene()->state() == state;
    }
};

TEST_F(GameScenePlayTest, LevelOnesTutorialIsPlayedToTheWin) {
    GameScene* play = start(0);
    const Level& level = Level::list[0];
    ASSERT_EQ(level.tutorialMoves.size(), 1u);
    const Level::TutorialMove m = level.tutorialMoves[0];
    const Coords a{m.x1, m.y1};
    const Coords b{m.x2, m.y2};

    // The board is dark but for the step's cells.
    int enabled = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            if (!play->board()->at(x, y).enabled) continue;
            ++enabled;
            ASSERT_NE(play->tutorialMask({x, y}), nullptr);
            const bool open = level.tutorialCells[0].count({x, y}) != 0;
            EXPECT_EQ(play->tutorialMask({x, y})->getOpacity(), open ? 0 : 200) << x << "," << y;
        }
    EXPECT_EQ(play->tutorialMaskCount(), static_cast<std::size_t>(enabled));
    ASSERT_NE(play->tutorialText(), nullptr);
    EXPECT_EQ(harness_.textOf(play->tutorialText()),
              Context::getInstance()->getLangItem("tutorial_level_1_step_1").text);

    // Any other valid swap is refused during the step.
    auto other =
        std::find_if(play->candidates().begin(), play->candidates().end(), [&](const Candidate& c) {
            return !((c.first == a && c.second == b) || (c.first == b && c.second == a));
        });
    ASSERT_NE(other, play->candidates().end());
    EXPECT_FALSE(playSwap(other->first, other->second));
    EXPECT_EQ(play->movesMade(), 0);
    EXPECT_EQ(play->movesLeft(), level.moves);

    // The tutorial's swap, stroked the other way round, is taken and ends the tutorial.
    ASSERT_TRUE(playSwap(b, a));
    EXPECT_EQ(play->tutorialStep(), 1);
    EXPECT_EQ(play->tutorialText(), nullptr);
    EXPECT_EQ(play->tutorialPanel(), nullptr);
    EXPECT_EQ(play->tutorialSkip(), nullptr);
    harness_.advance(0.6);
    EXPECT_EQ(play->tutorialMaskCount(), 0u);

    playOut();
    ASSERT_TRUE(runUntil(State::Ended, 20)) << "goals left " << play->rules()->toCollect();
    EXPECT_FALSE(play->playing());
    harness_.advance(0.6);
    EXPECT_EQ(popups_.win, 1);
    EXPECT_EQ(popups_.winScore, play->score());
    EXPECT_EQ(play->movesLeft(), 0) << "every move left is cashed in";
    EXPECT_EQ(reports(), std::vector<int64_t>{1});
    EXPECT_EQ(sentCount("level_up"), 1);
    Context* context = Context::getInstance();
    EXPECT_EQ(context->getScore(0), play->score());
    EXPECT_EQ(context->getLives(), 5) << "a won play gives its life back";
    EXPECT_TRUE(play->recorder().finished());
    EXPECT_EQ(play->recorder().record().outcome.end, PlayEnd::Won);
    EXPECT_EQ(play->recorder().record().outcome.stars, vantile::getScoreStars(1, play->score()));
}

TEST_F(GameScenePlayTest, APlayIsLostOnItsLastMoveAndGoesOnWithMovesGivenBack) {
    levelAt(4).moves = 2;
    GameScene* play = start(4);
    playOut(2);
    ASSERT_TRUE(runUntil(State::Lost));
    EXPECT_EQ(play->movesLeft(), 0);
    EXPECT_EQ(popups_.lose, 1);
    EXPECT_EQ(play->losses(), 1);
    // The result and the record wait for the lose popup's way out: the play may go on.
    EXPECT_EQ(reports(), std::vector<int64_t>{});
    EXPECT_EQ(sentCount("level_up"), 0);
    EXPECT_EQ(Context::getInstance()->getLives(), 4) << "a lost play keeps its life spent";
    EXPECT_EQ(play->outcome().end, PlayEnd::Lost);
    EXPECT_FALSE(play->recorder().finished());
    EXPECT_EQ(play->movesWarned(), true);

    // Input stays closed while the popup is up.
    const Candidate move = play->candidates().front();
    EXPECT_FALSE(play->trySwap(move.first, move.second));
    harness_.advance(2);
    EXPECT_EQ(play->state(), State::Lost);

    // The rewarded video's seven moves reopen it; the pulse keeps running.
    play->backInGame(7);
    EXPECT_EQ(play->state(), State::Idle);
    EXPECT_EQ(play->movesLeft(), 7);
    EXPECT_EQ(harness_.textOf(play->movesLabel()), "7");
    EXPECT_EQ(play->losses(), 1);
    EXPECT_NE(play->movesLabel()->getNumberOfRunningActions(), 0u);
    const Candidate next = play->candidates().front();
    EXPECT_TRUE(playSwap(next.first, next.second));
    EXPECT_EQ(play->movesLeft(), 6);

    // Left now, the play that was lost once and went on reports nothing and is recorded as
    // left, with the moves given back among its inputs.
    const engine::RefPtr<GameScene> keep = play;
    harness_.runScene(engine::Scene::create());
    EXPECT_EQ(reports(), std::vector<int64_t>{});
    EXPECT_EQ(play->recorder().writes(), 1);
    EXPECT_EQ(play->recorder().record().outcome.end, PlayEnd::Left);
    EXPECT_EQ(play->recorder().record().outcome.movesLeft, 6);
    const auto& inputs = play->recorder().record().inputs;
    EXPECT_EQ(std::count_if(inputs.begin(), inputs.end(),
                            [](const vantile::ReplayInput& i) {
                                return i.kind == vantile::ReplayInputKind::ExtraMoves &&
                                       i.count == 7;
                            }),
              1);
}

// A level of one goal that the first move meets, with a single move: the play is won with
// no move left, after the celebration has shown for 3.1 s.
TEST_F(GameScenePlayTest, ALastMoveThatMeetsTheGoalsWinsAndTheWinWaitsForTheCelebration) {
    GameScene* probe = start(4);
    Candidate chosen{};
    int kind = 0;
    for (const Candidate& c : probe->candidates()) {
        for (const auto& [k, n] : collectedBy(c))
            if (k >= 1 && k <= 6 && n >= 3) {
                chosen = c;
                kind = k;
            }
        if (kind != 0) break;
    }
    ASSERT_NE(kind, 0) << "no first move of level 5 collects three pieces of a kind";
    const uint64_t random = probe->board()->getRandom();
    levelAt(4).goals = {{kind, 3}};
    levelAt(4).moves = 1;

    GameScene* play = start(4);
    ASSERT_EQ(play->board()->getRandom(), random);
    EXPECT_EQ(play->state(), State::Idle);
    strokeCells(chosen.first, chosen.second);
    double began = 0;
    for (int i = 0; i < 600 && play->celebrationStart() == 0; ++i) harness_.step();
    began = play->celebrationStart();
    ASSERT_GT(began, 0) << "the collection that met the goal starts the celebration";
    EXPECT_EQ(play->movesLeft(), 0);

    // The board settles well before 3 s: the win waits until 3.1 s after the start.
    ASSERT_TRUE(runUntil(State::WonWaiting, 3.0));
    EXPECT_LT(engine::now() - began, 3.0);
    while (play->state() == State::WonWaiting) harness_.step();
    EXPECT_NEAR(engine::now() - began, 3.1, 1.0 / 60 + 1e-6);
    // With no move left the result is reported at once and the popup follows after 0.5 s.
    EXPECT_EQ(play->state(), State::Ended);
    EXPECT_EQ(reports(), std::vector<int64_t>{1});
    EXPECT_EQ(popups_.win, 0);
    harness_.advance(0.45);
    EXPECT_EQ(popups_.win, 0);
    harness_.advance(0.1);
    EXPECT_EQ(popups_.win, 1);
    EXPECT_EQ(play->recorder().record().outcome.movesLeft, 0);

    // The home button does nothing once the level is won.
    play->homeButtonCallback();
    EXPECT_EQ(popups_.quit, 0);
}

// A board whose cells have no neighbours never has a valid swap: it is reshuffled before the
// first move and after every settle; the seventh reshuffle in a row shows the popup.
TEST_F(GameScenePlayTest, TheSeventhReshuffleInARowShowsTheTooManyShufflesPopup) {
    putLevel(0, levelText(9, 20, "1 1 2 1 3 1 4 1 5 1", "1 10",
                          {"1 . 2 . 3 . 4 . 5", ". 2 . 3 . 4 . 5 .", "3 . 4 . 5 . 1 . 2",
                           ". 4 . 5 . 1 . 2 .", "5 . 1 . 2 . 3 . 4", ". 1 . 2 . 3 . 4 .",
                           "2 . 3 . 4 . 5 . 1", ". 3 . 4 . 5 . 1 .", "4 . 5 . 1 . 2 . 3"}));
    engine::testing::LogCapture capture;
    GameScene* play = start(0);
    EXPECT_EQ(capture.count("without a valid swap"), 1);
    std::vector<int> runs;  // the count after each reshuffle, and -1 where the popup came
    int last = 0;
    int popups = 0;
    for (int frame = 0; frame < 60 * 20 && runs.size() < 14; ++frame) {
        harness_.step();
        if (popups_.tooManyShuffles != popups) {
            popups = popups_.tooManyShuffles;
            runs.push_back(-1);
        }
        if (play->shuffles() != last) {
            last = play->shuffles();
            runs.push_back(last);
        }
    }
    // The shuffle before the first move is not counted; then 1..6, the popup with the
    // seventh, which counts as the first of a new run.
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, -1, 1, 2, 3, 4, 5, 6, -1};
    runs.resize(std::min(runs.size(), expected.size()));
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(play->movesMade(), 0);
}

TEST_F(GameScenePlayTest, TheMovesCounterPulsesFromThreeMovesLeftOn) {
    levelAt(4).moves = 5;
    GameScene* play = start(4);
    ASSERT_EQ(play->state(), State::Idle);
    ASSERT_FALSE(play->candidates().empty());
    ASSERT_EQ(playOut(1), 1);
    EXPECT_FALSE(play->movesWarned()) << "four moves left";
    EXPECT_EQ(play->movesLabel()->getNumberOfRunningActions(), 0u);
    ASSERT_EQ(playOut(1), 1);
    ASSERT_EQ(play->movesLeft(), 3);
    EXPECT_TRUE(play->movesWarned());
    // The pulse scales the counter up to 1.5 and back, over and over.
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
        harness_.step();
        largest = std::max(largest, play->movesLabel()->getScale());
    }
    EXPECT_GT(largest, 1.3f);
    harness_.advance(5);
    EXPECT_NE(play->movesLabel()->getNumberOfRunningActions(), 0u);
}

TEST_F(GameScenePlayTest, APlayLeftThroughTheHomeButtonCostsItsLifeAndReportsNothing) {
    GameScene* play = start(4);
    ASSERT_EQ(playOut(1), 1);
    const int score = play->score();
    play->homeButtonCallback();
    EXPECT_EQ(popups_.quit, 1);
    // The quit popup's confirmation leaves the level for another scene.
    harness_.runScene(engine::Scene::create());
    EXPECT_EQ(Context::getInstance()->getLives(), 4);
    EXPECT_EQ(sentCount("report_game"), 0);
    const std::vector<std::string> replays = vantile::ReplayStore().list();
    ASSERT_EQ(replays.size(), 1u);
    vantile::ReplayRecord record;
    ASSERT_TRUE(vantile::loadReplayFile(vantile::ReplayStore().pathOf(replays[0]), record).ok());
    EXPECT_EQ(record.outcome.end, PlayEnd::Left);
    EXPECT_EQ(record.outcome.score, score);
    EXPECT_EQ(record.level, 5);
    ASSERT_EQ(record.inputs.size(), 2u);
    EXPECT_EQ(record.inputs[0].kind, vantile::ReplayInputKind::Swap);
    EXPECT_EQ(record.inputs[1].kind, vantile::ReplayInputKind::Home);
}

// Every packaged level (a sample under the sanitizers) plays from its first move to its end, won or
// lost, with the animation count always back at zero between moves and never below it.
TEST_F(GameScenePlayTest, EveryPackagedLevelPlaysToItsEnd) {
    Context::getInstance()->activateBoosters(true);
    int won = 0;
    int lost = 0;
    for (int index = 0; index < static_cast<int>(Level::list.size()); ++index) {
        if (!engine::testing::sweepsLevel(index)) continue;
        SCOPED_TRACE("level " + std::to_string(index + 1));
        engine::testing::LogCapture capture;
        GameScene* play = start(index);
        ASSERT_NE(play, nullptr);
        play->skipTutorial();
        if (play->boosterTutorialStep() < play->boosterTutorialSteps()) {
            ASSERT_TRUE(play->tapBooster(0));
            ASSERT_TRUE(play->applyBooster(Coords{4, 4}));
        }
        ASSERT_TRUE(settle());
        playOut(200);
        ASSERT_TRUE(runUntil(State::Ended, 60) || play->state() == State::Lost)
            << "stuck with " << play->movesLeft() << " moves and state "
            << static_cast<int>(play->state());
        (play->state() == State::Ended ? won : lost) += 1;
        EXPECT_EQ(capture.count("never started"), 0);
        EXPECT_EQ(capture.count("without an animation"), 0);
    }
    EXPECT_GT(won, 0);
}

}  // namespace
}  // namespace playtest
