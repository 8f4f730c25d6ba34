#pragma once
// The gallery's pictures of the popups that frame a play: the goals popup (over the map and
// between two levels), the win popup with one, two and three stars, and the lose popup (the
// first loss with its video offer, the loss after the extra moves were spent, a loss without
// a life left). Each builds the profile and the play it shows, then the scene.

namespace engine {
class Scene;
}

namespace vantile::screens {

// The goals popup of level 8 over the map, the level won before with two stars.
engine::Scene* goalsPopup();
// The goals popup of levels 150 and 130 (four and five goals) over the map.
engine::Scene* goalsPopupFourGoals();
engine::Scene* goalsPopupFiveGoals();
// The win popup of levels 150 and 130 (four and five goals) over its play.
engine::Scene* winPopupFourGoals();
engine::Scene* winPopupFiveGoals();
// The goals popup of level 6 over the scene between levels, three seconds in.
engine::Scene* goalsPopupBetweenLevels();
// The win popup of level 8 over its play, with a score worth one, two or three stars.
engine::Scene* winPopupOneStar();
engine::Scene* winPopupTwoStars();
engine::Scene* winPopupThreeStars();
// The lose popup of level 8: the first loss (the video offer and play again).
engine::Scene* losePopup();
// The lose popup of level 8 after the seven extra moves were spent: no offer left.
engine::Scene* losePopupMovesUsed();
// The lose popup of level 8 without a life left: the no-more-lives button.
engine::Scene* losePopupNoLives();

}  // namespace vantile::screens
