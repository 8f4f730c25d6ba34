/*
 * Supplies the default flight target and sound playback for scenes that do not override them.
 */
#include "board_view/BoardScene.h"

#include "engine/core/Node.h"
#include "ui/Audio.h"

namespace vantile {

engine::Vec2 BoardScene::whereToFly(engine::Node* icon) {
    // Without an icon the result is a default-constructed point; without a board node it stays in
    // world space.
    if (icon == nullptr) return {};
    const engine::Vec2 world = icon->convertToWorldSpaceAR(engine::Vec2());
    engine::Node* layer = boardNode();
    return layer != nullptr ? layer->convertToNodeSpace(world) : world;
}

void BoardScene::playSound(const std::string& name) {
    Audio::play(name);
}

}  // namespace vantile
