// vantile-board: a packaged level's board on screen, for the people who work on it.
//
//   vantile-board [--level N] [--quit-after SECONDS]
//       A window with level N (default 1). Drag a piece onto a neighbour to swap (a swap
//       that makes no move bounces back); C plays every move ahead and marks it with what it
//       would collect toward the goals, printing the look-ahead to standard output; Escape
//       or closing the window quits.
//   vantile-board --screens DIR
//       Writes the board's gallery pictures (at rest, in a cascade, during a magic swap;
//       450 x 796) into DIR and exits.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "board/Level.h"
#include "board_view/GameBoard.h"
#include "board_view/Geometry.h"
#include "board_view/MoveLookAhead.h"
#include "board_view/testing/Gallery.h"
#include "board_view/testing/TestBoardScene.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Sprite.h"
#include "profile/Config.h"

namespace {

using vantile::Coords;

struct Options {
    int level = 1;
    std::string screens;
    double quitAfter = -1;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        char* end = nullptr;
        if (a == "--level" && v != nullptr) {
            const long n = std::strtol(v, &end, 10);
            if (*end != '\0' || n < 1 || n > 999) return false;
            o.level = static_cast<int>(n);
        } else if (a == "--screens" && v != nullptr) {
            o.screens = v;
        } else if (a == "--quit-after" && v != nullptr) {
            o.quitAfter = std::strtod(v, &end);
            if (*end != '\0' || !(o.quitAfter >= 0) || o.quitAfter > 3600) return false;
        } else {
            return false;
        }
        ++i;
    }
    return true;
}

engine::ApplicationOptions viewerOptions() {
    engine::ApplicationOptions o;
    o.designSize = {1592.0f, 2816.0f};
    o.windowTitle = "vantile board";
    o.dataFolderName = "vantile-board";
    return o;
}

// The cell under a design point, or (-1, -1).
Coords cellAt(const engine::Vec2& p) {
    const int x = static_cast<int>(std::floor((p.x - static_cast<float>(vantile::X_OFF)) /
                                              static_cast<float>(vantile::X_SIZE)));
    const int y = static_cast<int>(std::floor((p.y - static_cast<float>(vantile::Y_OFF)) /
                                              static_cast<float>(vantile::Y_SIZE)));
    const Coords c{x, y};
    return c.inside() ? c : Coords{-1, -1};
}

// The test scene, with the game's sounds.
class SoundingScene : public vantile::TestBoardScene {
public:
    using TestBoardScene::TestBoardScene;
    void playSound(const std::string& name) override { BoardScene::playSound(name); }
};

class Viewer : public engine::Application {
public:
    explicit Viewer(const Options& options) : Application(viewerOptions()), options_(options) {}
    ~Viewer() override {
        if (view_) view_->attach(nullptr);
        board_.reset();
    }
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    bool applicationDidFinishLaunching() override {
        auto* director = engine::Director::getInstance();
        director->setContentScaleFactor(1.0f);
        vantile::Config::load("config.plist");
        const std::string path = vantile::Level::pathOf(options_.level);
        auto* files = engine::FileUtils::getInstance();
        if (!files->isFileExist(path)) {
            std::fprintf(stderr, "vantile-board: no %s\n", path.c_str());
            return false;
        }
        level_ = vantile::Level(files->getStringFromFile(path), files->getFileMD5(path));
        vantile::X_OFF = vantile::boardOffsetX(level_.enableSize().first);
        vantile::Y_OFF = vantile::Config::get()->boardOffsetY;

        engine::Scene* scene = engine::Scene::create();
        if (engine::Sprite* bg =
                engine::Sprite::create("backgrounds/background_" + level_.background + ".jpg")) {
            bg->setPosition(796, 1408);
            scene->addChild(bg, -100);
        }
        view_ = std::make_unique<SoundingScene>(scene);
        board_ = std::make_unique<vantile::GameBoard>(*view_, level_);
        view_->attach(board_.get());
        listen(scene);
        scene->schedule([this](float) { keys(); }, "viewer.keys");
        if (options_.quitAfter >= 0) {
            scene->scheduleOnce([](float) { engine::Director::getInstance()->requestQuit(); },
                                static_cast<float>(options_.quitAfter), "viewer.quit");
        }
        director->runWithScene(scene);
        return true;
    }

private:
    // A stroke from one cell towards a neighbour, in the dominant direction, swaps them
    // when that is a move; any other stroke between two pieces bounces back.
    void listen(engine::Scene* scene) {
        auto* touch = engine::EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        touch->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            if (view_->pending() != 0) return;
            const Coords from = cellAt(t->getStartLocation());
            const engine::Vec2 d = t->getLocation() - t->getStartLocation();
            if (from.x < 0 || d.length() < 40) return;
            Coords to = from;
            if (std::fabs(d.x) > std::fabs(d.y)) {
                to.x += d.x > 0 ? 1 : -1;
            } else {
                to.y += d.y > 0 ? 1 : -1;
            }
            if (!to.inside() || board_->at(from).object == nullptr ||
                board_->at(to).object == nullptr)
                return;
            vantile::CandidateList moves;
            board_->getCandidates(moves);
            const vantile::Candidate asked = from.x < to.x || from.y < to.y
                                                 ? vantile::Candidate{from, to}
                                                 : vantile::Candidate{to, from};
            for (const vantile::Candidate& m : moves) {
                if (m == asked) {
                    board_->swap(from, to);
                    return;
                }
            }
            board_->at(from).object->noSwap(board_->at(to).object);
        };
        engine::Director::getInstance()
            ->getEventDispatcher()
            ->addEventListenerWithSceneGraphPriority(touch, scene);
    }

    // C shows the move look-ahead (once per key press) while the board is at rest.
    void keys() {
        const Uint8* state = SDL_GetKeyboardState(nullptr);
        const bool down = state != nullptr && state[SDL_SCANCODE_C] != 0;
        if (down && !cDown_ && view_->pending() == 0) {
            vantile::CandidateList moves;
            board_->getCandidates(moves);
            vantile::showCandidates(*board_, level_, moves, view_->scene(), std::cout);
            std::cout.flush();
        }
        cDown_ = down;
    }

    Options options_;
    vantile::Level level_;
    std::unique_ptr<SoundingScene> view_;
    std::unique_ptr<vantile::GameBoard> board_;
    bool cDown_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: vantile-board [--level N] [--quit-after SECONDS] | --screens DIR\n");
        return 2;
    }
    if (!o.screens.empty()) {
        std::error_code error;
        std::filesystem::create_directories(o.screens, error);
        const auto files = vantile::writeBoardGallery(o.screens);
        for (const std::string& f : files) std::printf("vantile-board: %s\n", f.c_str());
        return files.size() == 3 ? 0 : 1;
    }
    Viewer viewer(o);
    engine::SdlBackend backend;
    if (!backend.isValid()) {
        std::fprintf(stderr, "vantile-board: no window (try --screens DIR)\n");
        return 1;
    }
    return viewer.run(backend);
}
