#pragma once
// The popups that frame a play, as the routes show them: the goals popup on the map and over
// the scene between two levels (the screens' routes), and the win and lose popups of a game
// scene (its play routes). The program's wiring puts each on its route (app/Routes.h).

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace vantile {

class GameScene;
class Popup;
struct PlayRoutes;

// The goals popup of level index `level` for the map, not shown (the map adds it); null
// when it cannot be built. Its play button starts the level with `routes`.
Popup* mapGoalsPopup(const PlayRoutes& routes, engine::Node* map, int level);
// Shows the goals popup of level index `level` over the scene between two levels.
void showBetweenLevelsGoalsPopup(const PlayRoutes& routes, engine::Scene* scene, int level);
// Shows the win popup of the play with the level index and the score.
void showWinPopup(GameScene& scene, int level, int score);
// Shows the lose popup of the play.
void showLosePopup(GameScene& scene);

}  // namespace vantile
