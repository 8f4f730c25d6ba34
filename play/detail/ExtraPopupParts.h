#pragma once
// Pieces the quit, too-many-shuffles, boosters and rate-app popups share: the level's mascot
// over its shadow, a button renamed for the scripts that tap it, the countdown text, the
// rays and the prize of a reward.

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Sprite;
}

namespace vantile {

class Popup;
class UIButton;

namespace popupparts {

inline constexpr int kMascotZ = 5;
inline constexpr int kShadowZ = 6;

// The mascot of level index `level` (the level's `space` word picks
// "animations/space_<space>_export_small.json" and ".atlas"; an index past the list wraps)
// playing `animation` for ever at the place of "content_pixel.png", anchored at its middle,
// z 5, named "mascot"; then "shadow.png" at its place, z 6. A missing skeleton leaves the
// shadow alone (the skeleton's loader logs it).
void addMascot(Popup& popup, int level, const char* animation);

// Gives a button its stable node name (scripts tap it by that name) and draws the lines of
// its title 10 points closer than the font's own line height (the usual spacing makes two
// lines such as "Watch a video / for a free booster" run into each other); returns it.
UIButton* finishButton(UIButton* button, const std::string& name);

// "%02dm %02ds" of a number of seconds (minutes may pass 99).
[[nodiscard]] std::string countdown(int seconds);

// "trophy_rays.png" centred at `at`, at scale s, turning by 90 degrees a second while
// swelling to s x 1.25 and back (0.5 s each), for ever; named "rays". Not added.
engine::Sprite* createRays(Popup& popup, const engine::Vec2& at, float s);

// "daily_lottery_<prize>.png" centred at `at`, at scale 0.001, named "prize". Not added; the
// caller runs its beats.
engine::Sprite* createPrize(Popup& popup, const std::string& prize, const engine::Vec2& at);

}  // namespace popupparts

}  // namespace vantile
