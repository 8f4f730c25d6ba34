/*
 * Builds gallery scenes around a real game board: at rest, after two boosters are set off, and
 * after a swap. boardScene() does the shared work: it drops the previous board, loads the
 * configuration if needed, creates level, view and board in that order, and schedules the optional
 * move. The scene does not own the board, so the static holder behind current() keeps it alive
 * until the next scene is built.
 */
#include "tools/screens/BoardScreens.h"

#include <functional>
#include <memory>

#include "board/Level.h"
#include "board_view/GameBoard.h"
#include "board_view/Geometry.h"
#include "board_view/testing/Gallery.h"
#include "board_view/testing/TestBoardScene.h"
#include "engine/core/Actions.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "profile/Config.h"

namespace vantile::screens {

namespace {

// The board shown by the gallery and the scene it reports to. The board goes first: its
// views are children of the scene's nodes.
struct BoardScreen {
    Level level;
    std::unique_ptr<TestBoardScene> view;
    std::unique_ptr<GameBoard> board;
    ~BoardScreen() {
        // The view lets go of the board before the board is freed; the view and the level, which
        // the board was built on, go after it.
        if (view) view->attach(nullptr);
        board.reset();
    }
};

std::unique_ptr<BoardScreen>& current() {
    static std::unique_ptr<BoardScreen> screen;
    return screen;
}

// A scene with the gallery board; `play` runs on it a quarter of a second in.
engine::Scene* boardScene(std::function<void(GameBoard&)> play) {
    // The previous board is torn down before anything new is set up, including the shared offsets
    // below.
    current().reset();
    // Must come before boardOffsetY is read below.
    if (Config::get() == nullptr) Config::load("config.plist");
    engine::Scene* scene = engine::Scene::create();
    if (engine::Sprite* bg = engine::Sprite::create("backgrounds/background_mars.jpg")) {
        bg->setPosition(796, 1408);
        scene->addChild(bg, -100);
    }
    auto screen = std::make_unique<BoardScreen>();
    screen->level = Level(galleryLevelText(), "");
    X_OFF = boardOffsetX(screen->level.enableSize().first);
    Y_OFF = Config::get()->boardOffsetY;
    screen->view = std::make_unique<TestBoardScene>(scene);
    screen->view->setGoal(51, 1, engine::Vec2(400, 2500));
    screen->view->setGoal(22, 3, engine::Vec2(800, 2500));
    screen->view->setGoal(41, 1, engine::Vec2(1200, 2500));
    screen->board = std::make_unique<GameBoard>(*screen->view, screen->level);
    screen->view->attach(screen->board.get());
    // Taken before `screen` is moved away. Moving the holder does not move the board, so the
    // delayed action can use this pointer as long as current() keeps this screen.
    GameBoard* board = screen->board.get();
    if (play) {
        scene->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.25f),
                                     engine::CallFunc::create([board, play] { play(*board); })));
    }
    current() = std::move(screen);
    return scene;
}

}  // namespace

engine::Scene* boardAtRest() {
    // A null function skips the delayed action, so the board stays as it was built.
    return boardScene(nullptr);
}

engine::Scene* boardInCascade() {
    return boardScene([](GameBoard& board) {
        board.boosters({{{4, 6}, PowerUp::Bomb}, {{1, 3}, PowerUp::Horizontal}});
    });
}

engine::Scene* boardInMagicSwap() {
    return boardScene([](GameBoard& board) { board.swap({4, 4}, {5, 4}); });
}

}  // namespace vantile::screens
