#pragma once
// What the program reaches level play through: the game scene running now (for scripted swaps and
// keys), and the names of the keys of keyboard play.
//
// A scripted swap of two cells is a finger stroke from GameScene::cellPoint(a) to
// GameScene::cellPoint(b) on the running game scene; a key press goes to GameScene::onKey.

#include <optional>
#include <string_view>

#include "play/KeyboardCursor.h"

namespace vantile {

class GameScene;

// The director's running scene when it is a game scene, else null.
[[nodiscard]] GameScene* runningGameScene();

// The key of keyboard play for a key name: "left", "right", "up", "down" (the arrows),
// "space" (pick up or put down), "return" (apply the armed booster), "escape" (home),
// "1" to "4" (the booster buttons). Nothing for any other name.
[[nodiscard]] std::optional<PlayKey> playKeyNamed(std::string_view name);

}  // namespace vantile
