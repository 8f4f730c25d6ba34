/*
 * Keeps the popup callbacks in one function-local static table, built on first use, and forwards
 * each of the scene's requests to its entry. Each entry is tested before the call, because calling
 * an empty std::function throws; an empty one ends in a log line.
 */
#include "play/PlayPopups.h"

#include <utility>

#include "engine/core/Log.h"

namespace vantile {

PlayPopups& PlayPopups::get() {
    static PlayPopups popups;
    return popups;
}

void PlayPopups::clear() {
    get() = PlayPopups{};
}

namespace {
void missing(const char* name) {
    engine::log(engine::LogLevel::Info, "PLAY: no %s popup yet", name);
}
}  // namespace

void PlayPopups::showLose(GameScene& scene) {
    if (get().lose) return get().lose(scene);
    missing("lose");
}

void PlayPopups::showWin(GameScene& scene, int level, int score) {
    if (get().win) return get().win(scene, level, score);
    missing("win");
}

void PlayPopups::showQuit(GameScene& scene) {
    if (get().quit) return get().quit(scene);
    missing("quit");
}

void PlayPopups::showTooManyShuffles(GameScene& scene) {
    if (get().tooManyShuffles) return get().tooManyShuffles(scene);
    missing("too-many-shuffles");
}

void PlayPopups::showBoosters(GameScene& scene, int slot, std::function<void()> reward) {
    // With no handler registered the reward is dropped uncalled, so no booster is granted.
    if (get().boosters) return get().boosters(scene, slot, std::move(reward));
    missing("boosters");
}

}  // namespace vantile
