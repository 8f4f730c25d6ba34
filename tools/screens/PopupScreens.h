#pragma once
// The gallery's pictures of the popups shown over a play: the quit popup, the
// too-many-shuffles popup, the boosters popup (video ready, cool-down, reward) and the
// rate-app popup. Each builds a play of level 8 and shows its popup 0.2 s in.

namespace engine {
class Scene;
}

namespace vantile::screens {

// The quit popup: the life the play costs.
engine::Scene* quitPopup();
// The too-many-shuffles popup with lives left (play again).
engine::Scene* tooManyShufflesPopup();
// The too-many-shuffles popup without lives (no more lives).
engine::Scene* tooManyShufflesNoLives();
// The boosters popup of the gun, the video ready.
engine::Scene* boostersPopup();
// The boosters popup of the bomb while the video's cool-down runs.
engine::Scene* boostersPopupCooldown();
// The boosters popup of the dynamite after its video paid: the booster over the rays.
engine::Scene* boostersPopupReward();
// The rate-app popup after level 9.
engine::Scene* rateAppPopup();

}  // namespace vantile::screens
