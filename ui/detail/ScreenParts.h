#pragma once
// Small pieces the map's screens share: the font size of a text (a missing
// text still gets a readable size), the turning rays behind a prize, and a
// button title changed without touching the button's scale.

#include <string>

#include "engine/core/Math.h"
#include "profile/Lang.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace vantile {

class UIButton;
class UIElement;

namespace screens {

// The item's font size, or 60 when the text is missing from the texts (size 0).
[[nodiscard]] float textSize(const Lang::Item& item);

// The rays "trophy_rays.png" centred at `at`, at scale s, turning by
// `degreesPerSecond` while swelling to s x 1.25 and back, each over 0.5 s,
// for ever. Not added to any parent.
engine::Sprite* createRays(UIElement& ui, const engine::Vec2& at, float s, float degreesPerSecond);

// The prize picture "daily_lottery_<prize>.png" centred at `at`, growing from
// nothing to s x `swell` and back to s (0.5 s each), for ever; `times` > 0
// repeats the swell that many times instead. Not added to any parent.
engine::Sprite* createPrize(UIElement& ui, const std::string& prize, const engine::Vec2& at,
                            float s, float swell, int times = 0);

// Replaces the text of a button's title (its font, size and scale stay).
void setTitleText(UIButton* button, const std::string& text);

// Draws a button's title lines 10 points closer than the font's own line
// height. The titles' usual spacing (-25 points, UIButton::setTitle) makes the
// two lines of a title such as "+1 life / for a video" run into each other in
// the game's fonts.
void openTitleLines(UIButton* button);

}  // namespace screens

}  // namespace vantile
