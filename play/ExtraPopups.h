#pragma once
// The quit, too-many-shuffles and boosters popups of a play, as its routes show them
// (PlayRoutes.h), and the rate-app popup the win popup opens. A popup of a kind already shown
// on the scene is not shown twice (a second home key, a second run of shuffles).

#include <functional>

namespace engine {
class Node;
}

namespace vantile {

class GameScene;
struct PlayRoutes;

void showQuitPopup(GameScene& scene);
void showTooManyShufflesPopup(GameScene& scene);
// The boosters popup of booster slot `slot`; `reward` grants the booster.
void showBoostersPopup(GameScene& scene, int slot, std::function<void()> reward);

// Shows the rate-app popup over `scene` after level index `level` was won; its buttons lead
// on with `routes`.
void showRateAppPopup(const PlayRoutes& routes, engine::Node* scene, int level);

}  // namespace vantile
