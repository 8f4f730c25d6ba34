#pragma once
// The quit, too-many-shuffles and boosters popups of a play, put into the play's table of
// popups (PlayPopups.h), and the rate-app popup the win popup opens.

namespace engine {
class Node;
}

namespace vantile {

// Fills PlayPopups::get().quit, .tooManyShuffles and .boosters. A popup of a kind already
// shown on the scene is not shown twice (a second home key, a second run of shuffles).
void registerPlayExtraPopups();

// Shows the rate-app popup over `scene` after level index `level` was won.
void showRateAppPopup(engine::Node* scene, int level);

}  // namespace vantile
