#pragma once

#include <string>

namespace vantile {

class Context;

// The rules behind the daily wheel, the daily gift and the countdowns of the
// rewarded videos: which prize an angle of the wheel gives, what each prize
// credits, when a daily reward is due (also when the player moves the device's
// clock), and how a cool-down is written on a button.
class Rewards {
public:
    // The wheel turns by a whole number of degrees from 2880 to 3240 (eight
    // turns plus 0 to 360); its final angle less 2880 picks the prize.
    static constexpr int kSpinMin = 2880;
    static constexpr int kSpinMax = 3240;

    // The prize of the wheel for an angle a = rotation - 2880, from 0 to 360:
    // "rocket" up to 30, "three_lives" to 90, "dynamite" to 150, "bomb" to 210,
    // "gun" to 270, "live" to 330, "rocket" again to 360 (each bound belongs to
    // the sector below it). An angle outside 0..360 is taken modulo 360.
    [[nodiscard]] static const char* wheelPrize(int angle);

    // The gift's prize for an index drawn from 0 to 3: "live" for 0 to 2,
    // "three_lives" for 3 (indexes outside are clamped).
    [[nodiscard]] static const char* giftPrize(int index);

    // Lives a prize gives: 1 for "live", 3 for "three_lives", else 0.
    [[nodiscard]] static int livesOf(const std::string& prize);

    // Credits a prize to the player at once (saved): lives for "live" and
    // "three_lives", one booster of that name otherwise.
    static void credit(Context& context, const std::string& prize);

    // A cool-down written as minutes and seconds with two digits each: "02m 05s"
    // (one line) or "02m\n05s" (two lines). Negative seconds count as 0.
    [[nodiscard]] static std::string countdown(int seconds, bool twoLines);
};

}  // namespace vantile
