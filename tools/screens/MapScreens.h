#pragma once
// The gallery's pictures of the level map and the screens around it: each builds the
// profile and the level list it shows, then the scene.

namespace engine {
class Scene;
}

namespace vantile::screens {

// The map of a new player (the packaged levels, level 1 current).
engine::Scene* mapStart();
// The middle of a 202-level map: 100 levels won, the daily buttons, a badge waiting.
engine::Scene* mapMiddle();
// The top of a 202-level map with every level won: "COMING SOON...".
engine::Scene* mapTop();
// Back on the map after winning level 5: its stars coming in.
engine::Scene* mapLevelWon();
// The wheel with the free spin of the day.
engine::Scene* lotteryFreeSpin();
// The wheel after its spin: the prize and the claim button.
engine::Scene* lotteryPrize();
// The wheel with the free spin used: the watch-video button ready.
engine::Scene* lotteryWatchAd();
// The wheel with the video's cool-down counting down.
engine::Scene* lotteryCooldown();
// The trophy room with a badge to claim and none collected yet.
engine::Scene* trophyClaim();
// The trophy room with four badges collected and the next one in progress.
engine::Scene* trophyProgress();
// The trophy room during a claim: the badge flying, the boosters on their way.
engine::Scene* trophyClaiming();
// The lives popup over the map with lives left, the video ready.
engine::Scene* livesPopup();
// The lives popup without lives, the video's cool-down counting down.
engine::Scene* livesPopupEmpty();
// The daily gift waiting for its tap.
engine::Scene* giftWaiting();
// The daily gift opened: the prize and the way to the map.
engine::Scene* giftOpened();
// The settings popup over the map.
engine::Scene* settingsPopup();
// The credits.
engine::Scene* credits();

}  // namespace vantile::screens
