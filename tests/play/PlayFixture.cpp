/*
 * Drives one real play frame by frame with synthetic strokes, while the popups it would open only
 * count their calls. SetUp loads the levels and fills the routes from which start() builds the
 * scene; most helpers then read that scene through scene_, so they need a started play. playOut()
 * repeats bestMove() and playSwap(), which strokes and then waits in settle(). collectedBy() works
 * out a move on a copied board, so the live one stays as it was.
 */
#include "tests/play/PlayFixture.h"

#include <sstream>

#include "board/BoardTools.h"
#include "board/GenBoard.h"
#include "board_view/GameBoard.h"
#include "board_view/GameObject.h"
#include "board_view/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "platform/Activity.h"
#include "tools/levelsim/Bot.h"
#include "ui/EngineLevelFiles.h"

namespace playtest {

using vantile::Context;
using vantile::GameScene;
using vantile::Level;

void PlayTest::SetUp() {
    engine::setLogToStderr(false);
    engine::Director::getInstance()->setContentScaleFactor(kScale);
    // Set before the context loads, so that the profile lives in the test's temporary folder.
    engine::FileUtils::getInstance()->setWritablePath(dir_.path());
    vantile::Config::load("config.plist");
    Context* context = Context::getInstance();
    context->load();
    // No sound device is needed.
    context->soundOn = false;
    context->musicOn = false;
    vantile::EngineLevelFiles files;
    Level::loadAll(files, -1);
    // A failure here returns from SetUp with the routes below unfilled, so a derived SetUp must
    // check HasFatalFailure() before it goes on.
    ASSERT_GE(Level::list.size(), 12u) << "the packaged levels are missing";

    vantile::PlayRoutes& p = routes_;
    p.lose = [this](GameScene&) { ++popups_.lose; };
    p.win = [this](GameScene&, int, int score) {
        ++popups_.win;
        popups_.winScore = score;
    };
    p.quit = [this](GameScene&) { ++popups_.quit; };
    p.tooManyShuffles = [this](GameScene&) { ++popups_.tooManyShuffles; };
    p.boosters = [this](GameScene&, int, std::function<void()> reward) {
        ++popups_.boosters;
        // Kept, not run: the test decides whether and when the reward is granted.
        popups_.lastReward = std::move(reward);
    };
}

void PlayTest::TearDown() {
    // The fixture's reference goes first, then the director's and the pool's, so the scene can be
    // destroyed while the members it was built on still exist.
    scene_ = nullptr;
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance().clear();
}

GameScene* PlayTest::start(int index, const GameScene::PlayOptions& options) {
    scene_ = GameScene::createScene(routes_, index, options);
    if (scene_) harness_.runScene(scene_);
    return scene_;
}

void PlayTest::leave() {
    scene_ = nullptr;
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance().clear();
}

bool PlayTest::settle(double limit) {
    int idle = 0;
    // Time is counted as 1/60 s a frame whatever the director's interval, so a limit of 30 allows
    // about 1800 frames.
    for (double t = 0; t < limit; t += 1.0 / 60) {
        harness_.step();
        if (scene_->pendingActions() == 0) {
            // The idle frames must be consecutive: busy, idle, busy, idle, idle ends on the fifth
            // frame.
            if (++idle >= 2) return true;
        } else {
            idle = 0;
        }
    }
    return false;
}

void PlayTest::strokeCells(const vantile::Coords& from, const vantile::Coords& to) {
    harness_.stroke(scene_->cellPoint(from), scene_->cellPoint(to), 0.1);
}

bool PlayTest::playSwap(const vantile::Coords& from, const vantile::Coords& to) {
    const int before = scene_->movesMade();
    strokeCells(from, to);
    settle();
    return scene_->movesMade() == before + 1;
}

vantile::Candidate PlayTest::bestMove() const {
    std::map<int, int> open;
    for (const auto& [kind, count] : scene_->rules()->goals())
        if (count > 0) open[kind] = count;
    const vantile::CandidateList& candidates = scene_->candidates();
    // Needs at least one candidate; playOut() checks that before it calls.
    vantile::Candidate best = candidates.front();
    int bestScore = -1;
    for (const vantile::Candidate& move : candidates) {
        const int s = vantile::Bot::scoreMove(*scene_->board(), scene_->level(), open, move, 12345);
        // Strictly greater, so the earliest of equals wins: scores 4, 7, 7 pick the second move.
        if (s > bestScore) {
            bestScore = s;
            best = move;
        }
    }
    return best;
}

std::map<int, int> PlayTest::collectedBy(const vantile::Candidate& move) const {
    vantile::GenBoard copy(&scene_->level());
    vantile::copyBoard(*scene_->board(), copy);
    copy.swap(move.first, move.second);
    vantile::settleChain(copy, true);
    std::map<int, int> out;
    for (int kind = 0; kind < vantile::kGenKinds; ++kind)
        if (copy.collected[kind] != 0) out[kind] = copy.collected[kind];
    return out;
}

int PlayTest::playOut(int maxMoves) {
    int played = 0;
    while (played < maxMoves && scene_->state() == GameScene::State::Idle &&
           scene_->movesLeft() > 0 && !scene_->candidates().empty()) {
        const vantile::Candidate move = bestMove();
        // A swap that spends no move ends the loop, as played would not rise and the same move
        // could be picked without end.
        if (!playSwap(move.first, move.second)) break;
        ++played;
    }
    return played;
}

void PlayTest::putLevel(int index, const std::string& text) {
    // Index 20 in a list of 12 grows it to 21, with default levels in between.
    if (static_cast<int>(Level::list.size()) <= index) Level::list.resize(index + 1);
    Level::list[index] = Level(text, "0123456789abcdef0123456789abcdef");
}

bool PlayTest::piecesAtRest() const {
    bool ok = true;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            auto* piece = dynamic_cast<vantile::GameObject*>(scene_->board()->at(x, y).object);
            // Cells without a piece or a picture count as at rest.
            if (piece == nullptr || piece->node() == nullptr) continue;
            const engine::Node* node = piece->node();
            if (node->getPosition().distance(vantile::cellCentre({x, y})) > 0.5f ||
                node->getRotation() != 0 || node->getNumberOfRunningActions() != 0) {
                ADD_FAILURE() << "the piece at " << x << "," << y << " is not at rest";
                ok = false;
            }
        }
    return ok;
}

std::vector<std::string> PlayTest::sentNames() {
    std::vector<std::string> names;
    for (const auto& event : platform::Analytics::instance().sent()) names.push_back(event.name);
    return names;
}

int PlayTest::sentCount(const std::string& name) {
    int n = 0;
    for (const auto& event : platform::Analytics::instance().sent()) n += event.name == name;
    return n;
}

std::string levelText(int seed, int moves, const std::string& spawn, const std::string& goals,
                      const std::vector<std::string>& rows) {
    // Puts the number of pairs in front: "1 10 2 5" has four words and becomes "2 1 10 2 5", and
    // an empty text becomes "0".
    auto counted = [](const std::string& pairs) {
        std::istringstream in(pairs);
        int n = 0;
        for (std::string word; in >> word;) ++n;
        return std::to_string(n / 2) + (pairs.empty() ? "" : " " + pairs);
    };
    std::string text = std::to_string(seed) + " " + std::to_string(moves) + " astronaut moon\n";
    text += counted(spawn) + "\n" + counted(goals) + "\n";
    for (const std::string& row : rows) text += row + "\n";
    return text + "0\n";
}

}  // namespace playtest
