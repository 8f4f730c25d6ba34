/*
 * Puts the play screen into chosen moments and saves a PNG of each. A table pairs every picture
 * with a builder and a virtual time; the builders share one helper that makes the scene, and some
 * schedule a booster or a win on it. The writer walks the table, resets the shared profile,
 * reseeds the random generator, builds the scene, advances it and draws one frame. Configuration
 * and levels are loaded once and reused, while profile and seed are set anew per picture, so no
 * picture depends on those before it.
 */
#include "play/testing/PlayGallery.h"

#include <filesystem>

#include "board/Level.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/testing/Harness.h"
#include "play/GameScene.h"
#include "play/PlayRoutes.h"
#include "profile/Config.h"
#include "profile/Context.h"
#include "ui/EngineLevelFiles.h"
#include "ui/ScreenRoutes.h"

namespace vantile {

namespace {

constexpr int kGalleryLevel = 7;  // level 8: a full board, two kinds of goal

// The gallery's plays take no route: a popup a picture asks for shows nothing.
const PlayRoutes& noRoutes() {
    // kRoutes is built from kScreens, so kScreens comes first; as statics they are destroyed in
    // reverse order, and the returned reference stays valid between scenes.
    static const ScreenRoutes kScreens;
    static const PlayRoutes kRoutes(kScreens);
    return kRoutes;
}

// `index` counts from 0, so level 8 is index 7. Callers that schedule work check the result for
// nullptr first.
GameScene* galleryScene(int index, bool boosters) {
    if (Config::get() == nullptr) Config::load("config.plist");
    if (!Level::loaded()) {
        EngineLevelFiles files;
        Level::loadAll(files, -1);
    }
    // This acts on the shared Context, not on the new scene; writePlayGallery() resets the profile
    // before each build.
    if (boosters) Context::getInstance()->activateBoosters(true);
    GameScene::PlayOptions options;
    options.engineSeed = 20240601;
    options.writeReplay = false;
    return GameScene::createScene(noRoutes(), index, options);
}

// Every goal item collected at once, as a cascade would.
void meetGoals(GameScene* scene) {
    // Each pass calls collect() once per kind with a count above 0, so the kinds advance in turn.
    // The loop's only exit is toCollect() reaching 0, which collect() has to bring about.
    while (scene->rules()->toCollect() > 0)
        for (const auto& [kind, count] : scene->rules()->goals())
            if (count > 0) scene->collect(kind, true);
}

}  // namespace

engine::Scene* playScreenStart() {
    return galleryScene(kGalleryLevel, true);
}

engine::Scene* playScreenTutorial() {
    return galleryScene(0, false);
}

engine::Scene* playScreenCascade() {
    GameScene* scene = galleryScene(kGalleryLevel, true);
    if (scene == nullptr) return nullptr;
    // Fires at 0.3 s; with the picture at 0.8 s, that leaves 0.5 s of explosion.
    scene->scheduleOnce(
        [scene](float) {
            // The tap goes first because applyBooster() receives only a cell, not which booster to
            // use.
            scene->tapBooster(2);
            scene->applyBooster(Coords{4, 4});
        },
        0.3f, "gallery");
    return scene;
}

engine::Scene* playScreenCelebration() {
    GameScene* scene = galleryScene(kGalleryLevel, false);
    if (scene == nullptr) return nullptr;
    // Goals are met at 0.2 s, so the picture at 2.0 s shows the celebration 1.8 s in.
    scene->scheduleOnce([scene](float) { meetGoals(scene); }, 0.2f, "gallery");
    return scene;
}

engine::Scene* playScreenWin() {
    GameScene* scene = galleryScene(kGalleryLevel, false);
    if (scene == nullptr) return nullptr;
    scene->scheduleOnce(
        [scene](float) {
            meetGoals(scene);
            scene->done();  // the board is at rest: the win
        },
        0.2f, "gallery");
    return scene;
}

// The swap tutorials of levels 9, 10, 11, 21 and 61, the hand on its way.
engine::Scene* playScreenTutorial9() {
    return galleryScene(8, false);
}
engine::Scene* playScreenTutorial10() {
    return galleryScene(9, false);
}
engine::Scene* playScreenTutorial11() {
    return galleryScene(10, false);
}
engine::Scene* playScreenTutorial21() {
    return galleryScene(20, false);
}
engine::Scene* playScreenTutorial61() {
    return galleryScene(60, false);
}

// Levels 150 and 130: four and five goals in the heads-up display.
engine::Scene* playScreenFourGoals() {
    return galleryScene(149, true);
}

engine::Scene* playScreenFiveGoals() {
    return galleryScene(129, true);
}

// Built on the first call and kept. `name` becomes the file name, and `time` includes the delay a
// builder schedules, so changing one means checking the other.
const std::vector<PlayScreen>& playScreens() {
    static const std::vector<PlayScreen> kScreens = {
        {"play_start", "level 8 at its start, boosters unlocked", 1.0, playScreenStart},
        {"play_tutorial", "level 1's swap tutorial", 1.0, playScreenTutorial},
        {"play_cascade", "half a second after a bomb went off", 0.8, playScreenCascade},
        {"play_celebration", "goals met: confetti, banner, peeking items", 2.0,
         playScreenCelebration},
        {"play_win", "won: moves cashed in, bombs gone off", 6.0, playScreenWin},
        {"play_tutorial_9", "level 9's swap tutorial, the hand on its way", 0.5,
         playScreenTutorial9},
        {"play_tutorial_10", "level 10's swap tutorial, the hand on its way", 0.5,
         playScreenTutorial10},
        {"play_tutorial_11", "level 11's swap tutorial (ice)", 0.5, playScreenTutorial11},
        {"play_tutorial_21", "level 21's swap tutorial, the hand on its way", 0.5,
         playScreenTutorial21},
        {"play_tutorial_61", "level 61's swap tutorial (crystal moss)", 0.5, playScreenTutorial61},
        {"play_four_goals", "level 150 at its start: four goals", 1.0, playScreenFourGoals},
        {"play_five_goals", "level 130 at its start: five goals", 1.0, playScreenFiveGoals},
    };
    return kScreens;
}

// The default height of 796 takes the middle art scale, 1024 / 2816, about 0.36. Set the writable
// path before calling: the profile found there is deleted for every picture.
std::vector<std::string> writePlayGallery(const std::string& dir, int width, int height) {
    std::vector<std::string> written;
    for (const PlayScreen& screen : playScreens()) {
        engine::testing::Harness harness({static_cast<float>(width), static_cast<float>(height)},
                                         {1592, 2816});
        // The art's resolution for the frame height, as the game chooses it (1024 points tall
        // art for frames up to 1024 pixels high).
        engine::Director::getInstance()->setContentScaleFactor(height > 1024  ? 2048.0f / 2816.0f
                                                               : height > 480 ? 1024.0f / 2816.0f
                                                                              : 480.0f / 2816.0f);
        // A fresh install's profile for every picture, as the screen gallery prepares it.
        Context* context = Context::getInstance();
        // The file goes before load(), which would otherwise read back what an earlier picture
        // saved. reset() also clears the run state and texts.
        engine::FileUtils::getInstance()->removeFile(Context::filePath());
        context->reset();
        context->load();
        // Set after load(), which turns both back on when no file exists.
        context->soundOn = false;
        context->musicOn = false;
        // Seeded after load(), since that draws a random number for the missing user id.
        engine::setRandomSeed(20240601);
        engine::Scene* scene = screen.build();
        // A scene that cannot be built costs only its own picture, whereas an invalid backend
        // below ends the whole run.
        if (scene == nullptr) continue;
        harness.runScene(scene);
        // Stops one animation interval short of the entry's time: at 1/60 s, 1.0 becomes about
        // 0.983.
        harness.advance(screen.time - engine::Director::getInstance()->getAnimationInterval());
        engine::HeadlessBackend backend(width, height);
        if (!backend.isValid()) return written;
        backend.renderFrame();
        const std::string path = (std::filesystem::path(dir) / screen.name).string() + ".png";
        if (backend.saveScreenshot(path)) written.push_back(path);
    }
    return written;
}

}  // namespace vantile
