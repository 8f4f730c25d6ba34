// Input on the real scene: boosters armed, disarmed and applied; strokes that must do
// nothing (outside the board, without movement, during animations, with two fingers); the
// tutorials' skip items; keyboard play; the game going to the background mid-cascade.
#include <gtest/gtest.h>

#include <string>

#include "board/testing/Fixture.h"
#include "board_view/GameBoard.h"
#include "board_view/Geometry.h"
#include "engine/core/Director.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Menu.h"
#include "play/Boosters.h"
#include "tests/play/PlayFixture.h"
#include "ui/UILabel.h"

namespace playtest {
namespace {

using vantile::Context;
using vantile::Coords;
using vantile::GameScene;
using vantile::PlayKey;
using vantile::PowerUp;
using State = GameScene::State;

// Adds one way to start a level with the boosters unlocked; the tests that need none call start()
// directly. The harness, the popup counters and helpers such as settle() and bestMove() come from
// PlayTest.
class GameSceneInputTest : public PlayTest {
protected:
    GameScene* startWithBoosters(int index) {
        // Unlocking has to come before start(): a scene started with boosters off gives the
        // booster keys no button to press, as the last check of the booster key test shows.
        Context::getInstance()->activateBoosters(true);
        return start(index);
    }
};

TEST_F(GameSceneInputTest, ABoosterIsArmedAndAppliedToATappedCell) {
    GameScene* play = startWithBoosters(4);
    // Read before the booster is touched, so that the comparison after the board settles shows
    // whether the booster cost a move.
    const int moves = play->movesLeft();
    ASSERT_TRUE(harness_.tapNode(play->boosterButton(0)));
    EXPECT_EQ(play->armedBooster(), PowerUp::Veritical);
    ASSERT_NE(play->boosterEffect(), nullptr);
    EXPECT_EQ(play->boosterEffect()->getParent(), play);
    // The use is counted and the event sent at arming, before any cell is chosen. The stock is a
    // separate number that drops at the tap on the cell, here from 3 to 2.
    EXPECT_EQ(play->boostersUsed().at("rocket"), 1);
    EXPECT_EQ(sentCount("use_booster_rocket"), 1);

    harness_.tap(play->cellPoint({4, 4}));
    EXPECT_EQ(play->armedBooster(), PowerUp::None);
    EXPECT_EQ(play->boosterEffect(), nullptr);
    EXPECT_EQ(Context::getInstance()->getBooster("rocket"), 2);
    EXPECT_EQ(harness_.textOf(play->boosterCount(0)), "2");
    // Has to be checked before settle(), which runs the board until nothing is pending.
    EXPECT_GT(play->pendingActions(), 0) << "the rocket goes off";
    ASSERT_TRUE(settle());
    EXPECT_EQ(play->movesLeft(), moves) << "a booster spends no move";
    EXPECT_EQ(play->movesMade(), 0);
    EXPECT_GT(play->score(), 0);
    EXPECT_TRUE(piecesAtRest());
}

TEST_F(GameSceneInputTest, ArmingAgainDisarmsAnotherButtonSwitchesAndOffTheBoardPutsItDown) {
    GameScene* play = startWithBoosters(4);
    harness_.tapNode(play->boosterButton(1));
    ASSERT_EQ(play->armedBooster(), PowerUp::Horizontal);
    harness_.tapNode(play->boosterButton(1));
    EXPECT_EQ(play->armedBooster(), PowerUp::None);
    EXPECT_EQ(play->boosterEffect(), nullptr);

    harness_.tapNode(play->boosterButton(2));
    ASSERT_EQ(play->armedBooster(), PowerUp::Bomb);
    // The reference keeps the effect alive after the scene drops it. With a plain pointer, the
    // getParent() call after the switch could read a freed node.
    const engine::RefPtr<engine::Node> bombEffect = play->boosterEffect();
    ASSERT_NE(bombEffect, nullptr);
    // Pressed while the bomb is still armed, so one tap has to put the bomb down and arm the next
    // booster.
    harness_.tapNode(play->boosterButton(3));
    EXPECT_EQ(play->armedBooster(), PowerUp::Cross);
    EXPECT_EQ(bombEffect->getParent(), nullptr) << "the bomb's effect went with it";
    // Arming counts towards the boosters reported at the end, used or not.
    EXPECT_EQ(play->boostersUsed().at("gun"), 1);
    EXPECT_EQ(play->boostersUsed().at("bomb"), 1);

    // A touch beside the board puts the booster down unused; the next stroke is a swap.
    harness_.tap({20.0f, 1000.0f});
    EXPECT_EQ(play->armedBooster(), PowerUp::None);
    // Still 3 although this booster was armed: putting it down takes nothing from the stock.
    EXPECT_EQ(Context::getInstance()->getBooster("dynamite"), 3);
    EXPECT_EQ(play->boosterEffect(), nullptr);
    const vantile::Candidate move = bestMove();
    EXPECT_TRUE(playSwap(move.first, move.second));

    // A booster with nothing in stock does not arm.
    Context::getInstance()->boosters["gun"] = 0;
    harness_.tapNode(play->boosterButton(1));
    EXPECT_EQ(play->armedBooster(), PowerUp::None);
}

TEST_F(GameSceneInputTest, BoosterButtonsAndTouchesDoNothingWhileTheBoardMoves) {
    GameScene* play = startWithBoosters(4);
    const vantile::Candidate move = bestMove();
    // strokeCells() returns with the swap still animating, which this test needs; playSwap() would
    // let the board come to rest first.
    strokeCells(move.first, move.second);
    // If the board were already at rest, the refusals below would prove nothing.
    ASSERT_GT(play->pendingActions(), 0);
    harness_.tapNode(play->boosterButton(0));
    EXPECT_EQ(play->armedBooster(), PowerUp::None);
    // Read after the first stroke, since that swap counts as a move itself; the second stroke must
    // leave the number as it is.
    const int made = play->movesMade();
    const vantile::Candidate other = play->candidates().back();
    strokeCells(other.first, other.second);
    EXPECT_EQ(play->movesMade(), made);
    settle();
}

TEST_F(GameSceneInputTest, StrokesThatAreNoMovesDoNothing) {
    GameScene* play = start(4);
    const vantile::Candidate move = bestMove();
    const engine::Vec2 from = play->cellPoint(move.first);
    const engine::Vec2 to = play->cellPoint(move.second);
    // Outside the board, even ending on it.
    harness_.stroke({from.x, 100.0f}, to, 0.1);
    harness_.stroke({10.0f, from.y}, from, 0.1);
    // A touch that does not move selects, and a tap on a cell that is no neighbour selects
    // anew (no swap); one beside the board puts the selection down.
    harness_.tap(from);
    harness_.tap({from.x, 100.0f});
    // Two fingers: neither stroke counts.
    harness_.touchBegin(from, 0);
    harness_.step();
    harness_.touchBegin({800, 2000}, 1);
    harness_.touchMove(to, 0);
    harness_.step();
    harness_.touchEnd({800, 2000}, 1);
    harness_.touchEnd(to, 0);
    harness_.step();
    EXPECT_EQ(play->movesMade(), 0);
    EXPECT_EQ(play->pendingActions(), 0);
    // And the board still takes the move afterwards.
    EXPECT_TRUE(playSwap(move.first, move.second));
}

// Tap-then-tap: the first tap selects (the cursor's frame at that cell), a tap on a piece
// that is not its neighbour selects anew, a tap on the selected piece's neighbour swaps them
// as the stroke would; a tap on the selected piece puts it down.
TEST_F(GameSceneInputTest, ATapThenATapOnANeighbourSwaps) {
    GameScene* play = start(4);
    ASSERT_TRUE(settle());
    const vantile::Candidate move = bestMove();
    const Coords far{move.first.x <= 4 ? move.first.x + 3 : move.first.x - 3, move.first.y};
    ASSERT_TRUE(play->board()->at(far).enabled);

    harness_.tap(play->cellPoint(far));
    ASSERT_NE(play->keyboard(), nullptr) << "the first tap shows the cursor";
    EXPECT_TRUE(play->keyboard()->holding());
    EXPECT_EQ(play->keyboard()->cell(), far);
    harness_.tap(play->cellPoint(move.first));  // not a neighbour of `far`: selects anew
    EXPECT_EQ(play->movesMade(), 0);
    EXPECT_EQ(play->keyboard()->cell(), move.first);
    EXPECT_TRUE(play->keyboard()->holding());
    harness_.tap(play->cellPoint(move.first));  // the selected piece again: put down
    EXPECT_FALSE(play->keyboard()->holding());
    EXPECT_EQ(play->movesMade(), 0);

    harness_.tap(play->cellPoint(move.first));
    harness_.tap(play->cellPoint(move.second));
    EXPECT_EQ(play->movesMade(), 1) << "the second tap swapped";
    EXPECT_FALSE(play->keyboard()->holding());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(piecesAtRest());
    // Strokes work as before.
    const vantile::Candidate next = bestMove();
    EXPECT_TRUE(playSwap(next.first, next.second));
}

TEST_F(GameSceneInputTest, ARefusedSwapBouncesBackWithoutSpendingAMove) {
    GameScene* play = start(4);
    // Two neighbours whose swap makes no match.
    Coords a{-1, -1};
    // A negative x means that no pair has been found yet; both loops test it and stop at the first
    // hit.
    Coords b{-1, -1};
    // x stops at 7 because the partner is the cell to the right: the last pairs are (7, y) with
    // (8, y), and x = 8 would reach outside the 9 by 9 board. Vertical pairs are not tried.
    for (int x = 0; x < 8 && a.x < 0; ++x)
        for (int y = 0; y < 9 && a.x < 0; ++y) {
            const Coords p{x, y};
            const Coords q{x + 1, y};
            const auto& cp = play->board()->at(p);
            const auto& cq = play->board()->at(q);
            // Both cells must be enabled, hold a piece and carry no blocker, so that the missing
            // match is what gets the swap refused.
            if (!cp.enabled || !cq.enabled || cp.object == nullptr || cq.object == nullptr ||
                cp.blocker != nullptr || cq.blocker != nullptr)
                continue;
            bool candidate = false;
            // A candidate may name the pair in either order, so both are compared. For p = (3, 4)
            // and q = (4, 4), an entry from (4, 4) to (3, 4) rules the pair out too.
            for (const auto& c : play->candidates())
                candidate |= (c.first == p && c.second == q) || (c.first == q && c.second == p);
            if (!candidate) {
                a = p;
                b = q;
            }
        }
    // Stops the test if every pair was ruled out, before the -1 cells are used for a stroke.
    ASSERT_GE(a.x, 0);
    strokeCells(a, b);
    EXPECT_EQ(play->pendingActions(), 2) << "both pieces go and come back";
    ASSERT_TRUE(settle());
    EXPECT_EQ(play->movesMade(), 0);
    EXPECT_EQ(play->state(), State::Idle);
    EXPECT_TRUE(piecesAtRest());
}

TEST_F(GameSceneInputTest, SkippingTheTutorialOpensEveryValidSwap) {
    GameScene* play = start(0);
    const auto& tutorial = vantile::Level::list[0].tutorialMoves[0];
    vantile::Candidate other{};
    // Keeps the last candidate that does not touch the first cell of the tutorial's move, so the
    // swap played at the end cannot be the one the tutorial asks for.
    for (const auto& c : play->candidates())
        if (!(c.first == Coords{tutorial.x1, tutorial.y1} ||
              c.second == Coords{tutorial.x1, tutorial.y1}))
            other = c;
    ASSERT_TRUE(harness_.tapNode(play->tutorialSkip()));
    EXPECT_EQ(play->tutorialStep(), 1);
    EXPECT_EQ(play->tutorialSkip(), nullptr);
    // The step is over at once, but the masks get 0.6 s to go before they are counted.
    harness_.advance(0.6);
    EXPECT_EQ(play->tutorialMaskCount(), 0u);
    EXPECT_TRUE(playSwap(other.first, other.second));
}

TEST_F(GameSceneInputTest, TheBoosterTutorialEndsWhenItsBoosterIsApplied) {
    // Boosters are not activated here, yet this level must still offer its first booster button.
    GameScene* play = start(6);
    ASSERT_TRUE(harness_.tapNode(play->boosterButton(0)));
    EXPECT_EQ(play->armedBooster(), PowerUp::Veritical);
    // The booster touch is taken anywhere on the board.
    harness_.tap(play->cellPoint({8, 0}));
    EXPECT_EQ(play->boosterTutorialStep(), GameScene::kBoosterTutorialOver);
    EXPECT_EQ(play->boosterTutorialSkip(), nullptr);
    for (int slot = 0; slot < 4; ++slot) EXPECT_TRUE(play->boosterButton(slot)->isVisible());
    ASSERT_TRUE(settle());
    // Chosen after settle(), because the booster has changed the board and with it the valid
    // swaps.
    const vantile::Candidate move = bestMove();
    EXPECT_TRUE(playSwap(move.first, move.second)) << "swaps are taken again";
}

TEST_F(GameSceneInputTest, TheKeyboardMovesACursorPicksUpAPieceAndSwapsIt) {
    GameScene* play = start(4);
    const vantile::Candidate move = bestMove();
    play->onKey(PlayKey::Left);  // the cursor shows
    ASSERT_NE(play->keyboardCursor(), nullptr);
    // Walk the cursor to the move's first cell.
    while (play->keyboard()->cell().x > move.first.x) play->onKey(PlayKey::Left);
    while (play->keyboard()->cell().x < move.first.x) play->onKey(PlayKey::Right);
    while (play->keyboard()->cell().y > move.first.y) play->onKey(PlayKey::Down);
    while (play->keyboard()->cell().y < move.first.y) play->onKey(PlayKey::Up);
    // Picking up from any other cell would make the direction worked out below wrong.
    ASSERT_EQ(play->keyboard()->cell(), move.first);
    EXPECT_EQ(play->keyboardCursor()->getPosition(), vantile::cellCentre(move.first));
    play->onKey(PlayKey::Pick);
    EXPECT_TRUE(play->keyboard()->holding());
    // y grows upwards, so a move from (3, 4) to (3, 5) has equal x, fails both x tests and gives
    // Up.
    const PlayKey towards = move.second.x > move.first.x   ? PlayKey::Right
                            : move.second.x < move.first.x ? PlayKey::Left
                            : move.second.y > move.first.y ? PlayKey::Up
                                                           : PlayKey::Down;
    play->onKey(towards);
    // The move is counted as soon as the arrow is pressed, before the board settles.
    EXPECT_EQ(play->movesMade(), 1);
    EXPECT_FALSE(play->keyboard()->holding());
    ASSERT_TRUE(settle());

    // Escape is the home button.
    play->onKey(PlayKey::Home);
    EXPECT_EQ(popups_.quit, 1);
}

TEST_F(GameSceneInputTest, BoosterKeysArmAndTheApplyKeyUsesTheBoosterAtTheCursor) {
    GameScene* play = startWithBoosters(4);
    play->onKey(PlayKey::Booster3);
    EXPECT_EQ(play->armedBooster(), PowerUp::Bomb);
    // No arrow was pressed before, so the booster has to work from wherever the cursor starts.
    play->onKey(PlayKey::Apply);
    EXPECT_EQ(play->armedBooster(), PowerUp::None);
    EXPECT_EQ(Context::getInstance()->getBooster("bomb"), 2);
    ASSERT_TRUE(settle());
    // Before boosters unlock the keys find no button to press.
    Context::getInstance()->activateBoosters(false);
    // A new scene is started after the switch, so that it is built with boosters locked.
    play = start(4);
    play->onKey(PlayKey::Booster1);
    EXPECT_EQ(play->armedBooster(), PowerUp::None);
}

// The same move played twice from the same start: once straight through, once with the game
// in the background for a minute in the middle of the cascade. Both end on the same board.
TEST_F(GameSceneInputTest, TheGameGoesToTheBackgroundMidCascadeAndFinishesTheSameCascade) {
    GameScene::PlayOptions options;
    // The fixed seed gives both plays the same pieces and refills; without it the two boards could
    // not be compared.
    options.engineSeed = 77;
    GameScene* play = start(4, options);
    const vantile::Candidate move = bestMove();
    ASSERT_TRUE(playSwap(move.first, move.second));
    // The dump and the score are kept as values because the next start() replaces the scene they
    // are read from.
    const std::string straight = vantile::dumpBoard(*play->board());
    const int score = play->score();

    play = start(4, options);
    // Stroked rather than played with playSwap(), which would finish the cascade before it could
    // be interrupted.
    strokeCells(move.first, move.second);
    harness_.advance(0.2);
    ASSERT_GT(play->pendingActions(), 0) << "mid-cascade";
    engine::Director* director = engine::Director::getInstance();
    // Taken just before the pause, so the minute that follows must add nothing to it.
    const double playTime = play->playTime();
    director->enterBackground();
    harness_.advance(60.0);
    EXPECT_DOUBLE_EQ(play->playTime(), playTime) << "nothing moves in the background";
    director->enterForeground();
    ASSERT_TRUE(settle());
    EXPECT_EQ(vantile::dumpBoard(*play->board()), straight);
    EXPECT_EQ(play->score(), score);
    EXPECT_EQ(play->state(), State::Idle);
    EXPECT_TRUE(piecesAtRest());
}

}  // namespace
}  // namespace playtest
