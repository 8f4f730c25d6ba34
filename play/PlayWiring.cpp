/*
 * Finds the play on screen and translates key names into PlayKey values. Both answers can be
 * empty: another kind of scene, or none, gives null, and a name outside the table gives no key.
 */
#include "play/PlayWiring.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "play/GameScene.h"

namespace vantile {

GameScene* runningGameScene() {
    return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
}

std::optional<PlayKey> playKeyNamed(std::string_view name) {
    struct Entry {
        std::string_view name;
        PlayKey key;
    };
    static constexpr Entry kKeys[] = {
        {"left", PlayKey::Left},   {"right", PlayKey::Right}, {"up", PlayKey::Up},
        {"down", PlayKey::Down},   {"space", PlayKey::Pick},  {"return", PlayKey::Apply},
        {"escape", PlayKey::Home}, {"1", PlayKey::Booster1},  {"2", PlayKey::Booster2},
        {"3", PlayKey::Booster3},  {"4", PlayKey::Booster4},
    };
    // Names must match exactly, so "Left" finds nothing.
    for (const Entry& entry : kKeys)
        if (entry.name == name) return entry.key;
    return std::nullopt;
}

}  // namespace vantile
