/*
 * Takes a play's popup routes: each show method calls its function when one is set and otherwise
 * logs the popup's name. The test matters because calling an empty std::function throws.
 */
#include "play/PlayRoutes.h"

#include <utility>

#include "engine/core/Log.h"

namespace vantile {

namespace {
void missing(const char* name) {
    engine::log(engine::LogLevel::Info, "PLAY: no %s popup yet", name);
}
}  // namespace

void PlayRoutes::showLose(GameScene& scene) const {
    if (lose) return lose(scene);
    missing("lose");
}

void PlayRoutes::showWin(GameScene& scene, int level, int score) const {
    if (win) return win(scene, level, score);
    missing("win");
}

void PlayRoutes::showQuit(GameScene& scene) const {
    if (quit) return quit(scene);
    missing("quit");
}

void PlayRoutes::showTooManyShuffles(GameScene& scene) const {
    if (tooManyShuffles) return tooManyShuffles(scene);
    missing("too-many-shuffles");
}

void PlayRoutes::showBoosters(GameScene& scene, int slot, std::function<void()> reward) const {
    // Without a route, reward is dropped uncalled, so nothing is granted here.
    if (boosters) return boosters(scene, slot, std::move(reward));
    missing("boosters");
}

}  // namespace vantile
