// journey-plan: works out the finger strokes of one level of the journey script by playing
// the level through the real game scene in the headless harness, and prints them as script
// lines: `swap X1 Y1 X2 Y2` (which waits for the board to rest, then strokes from the centre of
// one cell to the centre of the other).
//
//   journey-plan LEVEL win|lose
//
// The board's pieces depend only on the level file and the swaps made, never on the frame
// timing or the engine's seed, so the strokes found here play the same way in the program.
// win: the tutorial's swaps first, then at each move the swap that collects most towards the
// open goals on a copy of the live board (which draws the same pieces the live one will).
// lose: the swap that collects least, until the moves run out.
// The level that unlocks the boosters opens with their tutorial: the rocket's button is tapped
// and the rocket put on the cell the tutorial's hand presses, printed as two `tap X Y` lines
// (design points) before the swaps.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "board/BoardTools.h"
#include "board/GenBoard.h"
#include "board/Level.h"
#include "board_view/GameBoard.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/Menu.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "platform/Activity.h"
#include "platform/Analytics.h"
#include "play/GameScene.h"
#include "play/PlayRoutes.h"
#include "profile/Config.h"
#include "profile/Context.h"
#include "tools/levelsim/Bot.h"
#include "ui/EngineLevelFiles.h"
#include "ui/ScreenRoutes.h"
#include "ui/UICaches.h"

namespace {

// The plays take no route: a popup they ask for shows nothing.
const vantile::PlayRoutes& noRoutes() {
    static const vantile::ScreenRoutes screens;
    static const vantile::PlayRoutes routes(screens);
    return routes;
}

using vantile::Candidate;
using vantile::Coords;
using vantile::GameScene;

constexpr double kFrame = 1.0 / 60;
constexpr double kStrokeSeconds = 0.1;  // as the script's swap strokes
// The cell the booster tutorial's hand presses after the rocket's button.
const Coords kBoosterTutorialCell{4, 6};

// What a swap collects towards the open goals on a settled copy of the live board.
int gain(const GameScene& scene, const Candidate& move) {
    std::map<int, int> open;
    for (const auto& [kind, count] : scene.rules()->goals())
        if (count > 0) open[kind] = count;
    vantile::GenBoard copy(&scene.level());
    vantile::copyBoard(*scene.board(), copy);
    copy.swap(move.first, move.second);
    vantile::settleChain(copy, true);
    int total = 0;
    for (const auto& [kind, count] : open)
        if (kind >= 0 && kind < vantile::kGenKinds) total += std::min(copy.collected[kind], count);
    return total;
}

// Frames until the board rests (two idle frames in a row); the seconds it took.
double settle(engine::testing::Harness& h, const GameScene& scene) {
    int idle = 0;
    double t = 0;
    for (; t < 60.0; t += kFrame) {
        h.step();
        if (scene.pendingActions() == 0 && scene.state() == GameScene::State::Idle) {
            if (++idle >= 2) break;
        } else if (scene.state() != GameScene::State::Idle &&
                   scene.state() != GameScene::State::Settling) {
            break;
        } else {
            idle = 0;
        }
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::string(argv[2]) != "win" && std::string(argv[2]) != "lose")) {
        std::fprintf(stderr, "usage: journey-plan LEVEL win|lose\n");
        return 2;
    }
    const int number = std::atoi(argv[1]);
    const bool toWin = std::string(argv[2]) == "win";

    engine::setLogToStderr(false);
    engine::testing::Harness h({450, 796}, {1592, 2816});
    engine::testing::TempDir dir("vantile-plan");
    engine::Director::getInstance()->setContentScaleFactor(1024.0f / 2816.0f);
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    platform::Analytics::instance().setOutputFile("");
    vantile::Config::load("config.plist");
    vantile::Context* context = vantile::Context::getInstance();
    context->reset();
    context->load();
    context->soundOn = false;
    context->musicOn = false;
    vantile::EngineLevelFiles files;
    vantile::Level::loadAll(files, -1);
    if (number < 1 || number > static_cast<int>(vantile::Level::list.size())) {
        std::fprintf(stderr, "journey-plan: no level %d\n", number);
        return 2;
    }
    vantile::Level::current = number - 1;

    engine::RefPtr<GameScene> scene = GameScene::createScene(noRoutes(), number - 1);
    if (!scene) return 1;
    h.runScene(scene);
    settle(h, *scene);

    std::printf("# level %d, %s: %d moves\n", number, toWin ? "won" : "lost", scene->movesLeft());
    if (scene->boosterTutorialStep() < scene->boosterTutorialSteps()) {
        // The booster tutorial: the rocket's button, then the board where the hand shows.
        const engine::MenuItemSprite* rocket = scene->boosterButton(0);
        if (rocket == nullptr) {
            std::fprintf(stderr, "journey-plan: the booster tutorial has no rocket button\n");
            return 1;
        }
        const engine::Rect box = rocket->getWorldBoundingBox();
        const engine::Vec2 button{std::round(box.getMidX()), std::round(box.getMidY())};
        const engine::Vec2 cell = scene->cellPoint(kBoosterTutorialCell);
        const engine::Vec2 target{std::round(cell.x), std::round(cell.y)};
        h.tap(button);
        h.tap(target);
        settle(h, *scene);
        if (scene->boosterTutorialStep() < scene->boosterTutorialSteps()) {
            std::fprintf(stderr, "journey-plan: the booster tutorial did not take the taps\n");
            return 1;
        }
        std::printf("# the booster tutorial: the rocket, put on cell %d %d\n",
                    kBoosterTutorialCell.x, kBoosterTutorialCell.y);
        std::printf("tap %.0f %.0f\ntap %.0f %.0f\n", button.x, button.y, target.x, target.y);
    }
    int moves = 0;
    while (scene->state() == GameScene::State::Idle && scene->movesLeft() > 0) {
        Candidate move;
        const auto& tutorial = scene->level().tutorialMoves;
        const bool inTutorial = scene->tutorialStep() < static_cast<int>(tutorial.size());
        if (inTutorial) {
            const auto& m = tutorial[scene->tutorialStep()];
            move = {Coords{m.x1, m.y1}, Coords{m.x2, m.y2}};
        } else {
            if (scene->candidates().empty()) break;
            int best = toWin ? -1 : 1 << 30;
            for (const Candidate& c : scene->candidates()) {
                const int g = gain(*scene, c);
                if (toWin ? g > best : g < best) {
                    best = g;
                    move = c;
                }
            }
        }
        const engine::Vec2 a = scene->cellPoint(move.first);
        const engine::Vec2 b = scene->cellPoint(move.second);
        const int before = scene->movesMade();
        h.stroke(a, b, kStrokeSeconds);
        settle(h, *scene);
        if (scene->movesMade() != before + 1) {
            std::fprintf(stderr, "journey-plan: the swap %d,%d - %d,%d was refused\n", move.first.x,
                         move.first.y, move.second.x, move.second.y);
            return 1;
        }
        ++moves;
        // The script's swap waits for the board to rest before it strokes, as the player would.
        std::printf("swap %d %d %d %d\n", move.first.x, move.first.y, move.second.x, move.second.y);
    }
    // The end of the play: the win's celebration, or the loss.
    for (double t = 0; t < 60.0 && scene->state() != GameScene::State::Ended &&
                       scene->state() != GameScene::State::Lost;
         t += kFrame)
        h.step();
    const bool won = scene->state() == GameScene::State::Ended;
    const bool lost = scene->state() == GameScene::State::Lost;
    std::printf("# %d moves, score %d, %s\n", moves, scene->score(),
                won ? "won" : (lost ? "lost" : "unfinished"));
    std::fprintf(stderr, "journey-plan: level %d %s after %d moves, score %d\n", number,
                 won ? "won" : (lost ? "lost" : "unfinished"), moves, scene->score());
    scene = nullptr;
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance().clear();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    return (toWin ? won : lost) ? 0 : 1;
}
