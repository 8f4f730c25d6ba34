// Keyboard play through the engine's key events on the real scene: a swap made with the keys
// is the same move as the same swap stroked with a finger; keys are ignored while the board
// moves, like touches; Escape is the home button (the quit flow while the level is played,
// nothing once it is won); a key the keyboard repeats only runs the cursor along; the cursor
// is drawn over the pieces at its cell.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/testing/Fixture.h"
#include "board_view/GameBoard.h"
#include "board_view/GameObject.h"
#include "board_view/Geometry.h"
#include "engine/core/KeyCode.h"
#include "engine/render/DrawNode.h"
#include "tests/play/PlayFixture.h"

namespace playtest {
namespace {

using engine::KeyCode;
using vantile::Candidate;
using vantile::Context;
using vantile::Coords;
using vantile::GameScene;
using vantile::PowerUp;
using vantile::ReplayInput;
using vantile::ReplayInputKind;

class GameSceneKeysTest : public PlayTest {
protected:
    void press(KeyCode key) { harness_.pressKey(key); }
    // Arrow presses until the cursor is on the cell (the first press shows the cursor).
    void walkTo(const Coords& cell) {
        if (scene()->keyboard() == nullptr) press(KeyCode::Left);
        for (int guard = 0; guard < 40 && scene()->keyboard()->cell() != cell; ++guard) {
            const Coords at = scene()->keyboard()->cell();
            press(at.x > cell.x   ? KeyCode::Left
                  : at.x < cell.x ? KeyCode::Right
                  : at.y > cell.y ? KeyCode::Down
                                  : KeyCode::Up);
        }
        ASSERT_EQ(scene()->keyboard()->cell(), cell);
    }
    static KeyCode towards(const Coords& from, const Coords& to) {
        return to.x > from.x   ? KeyCode::Right
               : to.x < from.x ? KeyCode::Left
               : to.y > from.y ? KeyCode::Up
                               : KeyCode::Down;
    }
    // Picks up the piece at `from` and moves it towards `to`.
    void keySwap(const Coords& from, const Coords& to) {
        walkTo(from);
        press(KeyCode::Space);
        press(towards(from, to));
    }
    [[nodiscard]] std::vector<ReplayInput> recordedSwaps() const {
        std::vector<ReplayInput> swaps;
        for (const ReplayInput& input : scene()->recorder().record().inputs)
            if (input.kind == ReplayInputKind::Swap) swaps.push_back(input);
        return swaps;
    }
};

// Two plays from the same start, one stroked and one keyed: the same move is recorded, and
// the board, the score and the moves left come out the same.
TEST_F(GameSceneKeysTest, ASwapByKeysIsTheSameMoveAsTheSameSwapByAStroke) {
    struct Case {
        const char* name;
        int level;
    };
    const Case cases[] = {{"level 1, the tutorial's swap", 0}, {"level 5, its best move", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene::PlayOptions options;
        options.engineSeed = 41;
        GameScene* play = start(c.level, options);
        const auto& tutorial = vantile::Level::list[c.level].tutorialMoves;
        const Candidate move = tutorial.empty() ? bestMove()
                                                : Candidate{{tutorial[0].x1, tutorial[0].y1},
                                                            {tutorial[0].x2, tutorial[0].y2}};
        ASSERT_TRUE(playSwap(move.first, move.second));
        const std::string stroked = vantile::dumpBoard(*play->board());
        const int score = play->score();
        const int moves = play->movesLeft();
        const std::vector<ReplayInput> strokedSwaps = recordedSwaps();

        play = start(c.level, options);
        keySwap(move.first, move.second);
        EXPECT_EQ(play->movesMade(), 1);
        ASSERT_TRUE(settle());
        EXPECT_EQ(vantile::dumpBoard(*play->board()), stroked);
        EXPECT_EQ(play->score(), score);
        EXPECT_EQ(play->movesLeft(), moves);
        const std::vector<ReplayInput> keyedSwaps = recordedSwaps();
        ASSERT_EQ(keyedSwaps.size(), 1u);
        ASSERT_EQ(strokedSwaps.size(), 1u);
        EXPECT_EQ(keyedSwaps[0].a, strokedSwaps[0].a);
        EXPECT_EQ(keyedSwaps[0].b, strokedSwaps[0].b);
        EXPECT_TRUE(piecesAtRest());
    }
}

TEST_F(GameSceneKeysTest, KeysAreIgnoredWhileTheBoardMovesLikeTouches) {
    Context::getInstance()->activateBoosters(true);
    GameScene* play = start(4);
    const Candidate first = bestMove();
    keySwap(first.first, first.second);
    ASSERT_EQ(play->movesMade(), 1);
    ASSERT_GT(play->pendingActions(), 0) << "the board moves";
    const std::size_t inputs = play->recorder().record().inputs.size();

    // The same pieces back, a booster armed and applied: none of it is taken meanwhile.
    press(KeyCode::Space);
    press(towards(first.second, first.first));
    press(KeyCode::Digit3);
    press(KeyCode::Return);
    ASSERT_GT(play->pendingActions(), 0) << "still moving";
    EXPECT_EQ(play->movesMade(), 1);
    EXPECT_EQ(play->armedBooster(), PowerUp::None);
    EXPECT_EQ(Context::getInstance()->getBooster("bomb"), 3);
    EXPECT_EQ(play->recorder().record().inputs.size(), inputs);

    // Once the board rests, the keys are taken again.
    ASSERT_TRUE(settle());
    const Candidate second = bestMove();
    keySwap(second.first, second.second);
    EXPECT_EQ(play->movesMade(), 2);
    ASSERT_TRUE(settle());
    press(KeyCode::Digit3);
    EXPECT_EQ(play->armedBooster(), PowerUp::Bomb);
    press(KeyCode::Return);
    EXPECT_EQ(Context::getInstance()->getBooster("bomb"), 2);
}

TEST_F(GameSceneKeysTest, EscapeIsTheHomeButtonWhileTheLevelIsPlayedAndNothingOnceItIsWon) {
    GameScene* play = start(0);
    press(KeyCode::Escape);
    EXPECT_EQ(popups_.quit, 1) << "the quit flow opens";
    ASSERT_FALSE(play->recorder().record().inputs.empty());
    EXPECT_EQ(play->recorder().record().inputs.back().kind, ReplayInputKind::Home);

    // Won: the home button does nothing any more, and neither does Escape.
    const auto& m = vantile::Level::list[0].tutorialMoves[0];
    ASSERT_TRUE(playSwap({m.x1, m.y1}, {m.x2, m.y2}));
    playOut();
    for (int i = 0; i < 60 * 20 && play->playing(); ++i) harness_.step();
    ASSERT_FALSE(play->playing()) << "level 1 is won";
    const std::size_t inputs = play->recorder().record().inputs.size();
    press(KeyCode::Escape);
    EXPECT_EQ(popups_.quit, 1);
    EXPECT_EQ(play->recorder().record().inputs.size(), inputs);
}

TEST_F(GameSceneKeysTest, AKeyTheKeyboardRepeatsOnlyRunsTheCursorAlong) {
    Context::getInstance()->activateBoosters(true);
    GameScene* play = start(4);
    walkTo({4, 4});
    harness_.keyDown(KeyCode::Left, true);
    harness_.keyDown(KeyCode::Left, true);
    EXPECT_EQ(play->keyboard()->cell(), (Coords{2, 4})) << "a held arrow runs along";

    press(KeyCode::Space);
    harness_.keyDown(KeyCode::Space, true);
    EXPECT_TRUE(play->keyboard()->holding()) << "a repeated pick does not put the piece down";
    harness_.keyDown(KeyCode::Up, true);
    EXPECT_TRUE(play->keyboard()->holding()) << "nor does a repeated arrow swap it";
    EXPECT_EQ(play->movesMade(), 0);
    press(KeyCode::Space);  // put down

    press(KeyCode::Digit1);
    ASSERT_EQ(play->armedBooster(), PowerUp::Veritical);
    harness_.keyDown(KeyCode::Digit1, true);
    EXPECT_EQ(play->armedBooster(), PowerUp::Veritical) << "a repeated booster key keeps it";
    harness_.keyDown(KeyCode::Return, true);
    EXPECT_EQ(Context::getInstance()->getBooster("rocket"), 3) << "nor applies it";
    EXPECT_EQ(play->movesMade(), 0);
}

TEST_F(GameSceneKeysTest, TheCursorIsDrawnOverThePiecesAtItsCellAndShowsAHeldPiece) {
    GameScene* play = start(4);
    EXPECT_EQ(play->keyboardCursor(), nullptr) << "no cursor before the first key";
    // Keys the game has no use for show nothing.
    press(KeyCode::Digit9);
    EXPECT_EQ(play->keyboardCursor(), nullptr);
    walkTo({3, 5});
    engine::DrawNode* cursor = play->keyboardCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->getParent(), play);
    EXPECT_TRUE(cursor->isVisibleInTree());
    EXPECT_EQ(cursor->getPosition(), vantile::cellCentre({3, 5}));
    auto* piece = dynamic_cast<vantile::GameObject*>(play->board()->at({3, 5}).object);
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(piece->node(), nullptr);
    EXPECT_GT(cursor->getLocalZOrder(), piece->node()->getLocalZOrder());

    // In the frame: an untextured outline inside the cell's box, drawn after the piece's
    // picture there; its colour tells a held piece from a free cursor.
    struct Drawn {
        int piece = -1;   // last textured call inside the cell
        int cursor = -1;  // last untextured call inside the cell
        engine::Color4B colour;
    };
    auto drawnAt = [this](const Coords& cell) {
        harness_.step();
        const engine::Vec2 centre = vantile::cellCentre(cell);
        const float half = vantile::X_SIZE / 2.0f + 1.0f;
        Drawn d;
        const auto& calls = harness_.renderer().getCalls();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            bool inside = !calls[i].vertices.empty();
            for (const engine::Vertex& v : calls[i].vertices)
                inside = inside && std::abs(v.position.x - centre.x) <= half &&
                         std::abs(v.position.y - centre.y) <= half;
            if (!inside) continue;
            if (calls[i].texture != nullptr) {
                d.piece = static_cast<int>(i);
            } else {
                d.cursor = static_cast<int>(i);
                d.colour = calls[i].vertices.front().color;
            }
        }
        return d;
    };
    const Drawn free = drawnAt({3, 5});
    ASSERT_GE(free.piece, 0);
    ASSERT_GE(free.cursor, 0);
    EXPECT_GT(free.cursor, free.piece) << "drawn over the piece";
    press(KeyCode::Space);
    const Drawn held = drawnAt({3, 5});
    ASSERT_GE(held.cursor, 0);
    EXPECT_NE(held.colour, free.colour);
    press(KeyCode::Space);
    EXPECT_EQ(drawnAt({3, 5}).colour, free.colour);
    press(KeyCode::Right);
    EXPECT_EQ(drawnAt({3, 5}).cursor, -1) << "the cursor left the cell";
    EXPECT_GE(drawnAt({4, 5}).cursor, 0);
}

}  // namespace
}  // namespace playtest
