/*
 * Renders three still pictures of one fixed level without a window. The harness, the offscreen
 * backend and the parsed level are shared, while each picture gets a new scene, TestBoardScene and
 * GameBoard, so what one picture plays cannot carry over to the next. Virtual time is stepped by
 * the harness, which puts each shot at a chosen moment of the animation.
 */
#include "board_view/testing/Gallery.h"

#include <functional>
#include <map>
#include <sstream>
#include <utility>

#include "board/Level.h"
#include "board_view/GameBoard.h"
#include "board_view/Geometry.h"
#include "board_view/testing/TestBoardScene.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/Sprite.h"
#include "engine/testing/Harness.h"
#include "profile/Config.h"

namespace vantile {

std::string galleryLevelText() {
    // Plain pieces in a pattern without any run of three or 2 by 2 block, then the
    // special cells on top.
    std::map<std::pair<int, int>, std::string> special = {
        {{0, 0}, "."},        {{8, 0}, "."},        {{4, 4}, "10"},       {{2, 2}, "3/b"},
        {{6, 2}, "1/h"},      {{2, 6}, "4/v"},      {{6, 7}, "5/x"},      {{0, 8}, "22#2/4"},
        {{8, 8}, "25"},       {{0, 4}, "55"},       {{8, 5}, "23/3"},     {{1, 0}, "2/34"},
        {{2, 0}, "4/35#2"},   {{3, 1}, "5/31/41a"}, {{4, 1}, "1/31/41a"}, {{5, 1}, "3/31/41a"},
        {{3, 0}, "2/31/41a"}, {{4, 0}, "4/31/41a"}, {{5, 0}, "1/31/41a"}, {{6, 6}, "15"},
        {{3, 8}, "51"},       {{7, 3}, "24#3"},     {{1, 6}, "21/2"},
    };
    // Rows are written from y = 8 down to y = 0, so the first line of the grid is the top row,
    // while the keys of `special` count y from the bottom.
    std::ostringstream grid;
    for (int y = 8; y >= 0; --y) {
        for (int x = 0; x < 9; ++x) {
            auto s = special.find({x, y});
            if (s != special.end()) {
                grid << s->second;
            } else {
                // Neighbours in a row differ by 1 and neighbours in a column by 2, modulo 5, so
                // two equal plain pieces never touch side by side. Row 0 would run 1 2 3 4 5 1 and
                // row 1 3 4 5 1 2.
                grid << (x + 2 * y) % 5 + 1;
            }
            grid << (x < 8 ? " " : "\n");
        }
    }
    // The pairs 51 1, 41 1 and 22 3 are the same kinds and counts that picture() passes to
    // setGoal, so change both together.
    return "2024 20 astronaut mars\n"
           "5 1 1 2 1 3 1 4 1 5 1\n"
           "3 51 1 41 1 22 3\n" +
           grid.str() + "0\n";
}

namespace {

// One picture: a fresh board of the gallery level on the planet's background, `play`
// run on it, then `seconds` of virtual time, drawn into `file`.
bool picture(engine::testing::Harness& harness, engine::HeadlessBackend& backend,
             const Level& level, const std::function<void(GameBoard&)>& play, double seconds,
             const std::string& file) {
    engine::Scene* scene = engine::Scene::create();
    if (engine::Sprite* bg = engine::Sprite::create("backgrounds/background_mars.jpg")) {
        bg->setPosition(796, 1408);
        scene->addChild(bg, -100);
    }
    harness.runScene(scene);
    TestBoardScene view(scene);
    view.setGoal(51, 1, engine::Vec2(400, 2500));
    view.setGoal(22, 3, engine::Vec2(800, 2500));
    view.setGoal(41, 1, engine::Vec2(1200, 2500));
    bool ok = false;
    {
        // The view is attached only once the board is built and detached before the board is
        // destroyed at the end of this block, because the view keeps a plain pointer to it.
        GameBoard board(view, level);
        view.attach(&board);
        // Gives the new board a quarter second of frames before `play` acts on it; `seconds`
        // counts from the play onwards.
        harness.advance(0.25);
        play(board);
        harness.advance(seconds);
        backend.renderFrame();
        ok = backend.saveScreenshot(file);
        view.attach(nullptr);
    }
    return ok;
}

}  // namespace

std::vector<std::string> writeBoardGallery(const std::string& dir) {
    std::vector<std::string> written;
    engine::testing::Harness harness({450, 796}, {1592, 2816});
    engine::HeadlessBackend backend(450, 796);
    if (!backend.isValid()) return written;
    if (Config::get() == nullptr) Config::load("config.plist");
    const Level level(galleryLevelText(), "");
    // The offsets are globals that place the cells, so they are set before the first board is
    // built. Y_OFF comes from the configuration, which must be loaded by then.
    X_OFF = boardOffsetX(level.enableSize().first);
    Y_OFF = Config::get()->boardOffsetY;

    const std::string rest = dir + "/board_rest.png";
    // A picture that cannot be saved is left out of the result, and the next ones are still tried.
    if (picture(
            harness, backend, level, [](GameBoard&) {}, 0.5, rest))
        written.push_back(rest);

    const std::string cascade = dir + "/board_cascade.png";
    if (picture(
            harness, backend, level,
            [](GameBoard& board) {
                // Both cells hold plain pieces: (4, 6) gives (4 + 12) % 5 + 1 = 2 and (1, 3) gives
                // 3.
                board.boosters({{{4, 6}, PowerUp::Bomb}, {{1, 3}, PowerUp::Horizontal}});
            },
            0.5, cascade))
        written.push_back(cascade);

    const std::string magic = dir + "/board_magic.png";
    if (picture(
            harness, backend, level,
            [](GameBoard& board) {
                board.swap({4, 4}, {5, 4});
            },
            0.6, magic))
        written.push_back(magic);
    return written;
}

}  // namespace vantile
