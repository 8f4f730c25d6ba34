#include "ui/Rewards.h"

#include <algorithm>
#include <cstdio>

#include "profile/Context.h"

namespace vantile {

namespace {

// One sector of the wheel: angles up to and including `upTo` (from the end of
// the sector before) give `prize`.
struct Sector {
    int upTo;
    const char* prize;
};
// Bounds must rise, since the first sector whose bound is not below the angle wins: 30 gives
// rocket, 31 gives three_lives. The last bound, 360, catches whatever is left.
constexpr Sector kWheel[] = {
    {30, "rocket"}, {90, "three_lives"}, {150, "dynamite"}, {210, "bomb"},
    {270, "gun"},   {330, "live"},       {360, "rocket"},
};

constexpr const char* kGift[] = {"live", "live", "live", "three_lives"};

}  // namespace

const char* Rewards::wheelPrize(int angle) {
    int a = angle;
    // Adding 360 after the first remainder turns negatives positive: -30 becomes 330, which gives
    // live. 360 itself is left alone and lands in the closing rocket sector.
    if (a < 0 || a > 360) a = ((a % 360) + 360) % 360;
    for (const Sector& sector : kWheel) {
        if (a <= sector.upTo) return sector.prize;
    }
    return kWheel[0].prize;
}

const char* Rewards::giftPrize(int index) {
    return kGift[std::clamp(index, 0, 3)];
}

int Rewards::livesOf(const std::string& prize) {
    if (prize == "live") return 1;
    if (prize == "three_lives") return 3;
    return 0;
}

void Rewards::credit(Context& context, const std::string& prize) {
    if (const int lives = livesOf(prize); lives > 0) {
        context.addLives(lives);
    } else {
        context.addBooster(prize);
    }
}

std::string Rewards::countdown(int seconds, bool twoLines) {
    const int s = std::max(seconds, 0);
    char minutes[16];
    char rest[8];
    std::snprintf(minutes, sizeof minutes, "%02d", s / 60);
    std::snprintf(rest, sizeof rest, "%02d", s % 60);
    // The language's pattern, its two places filled in; without one (no texts loaded, or a
    // pattern that lacks a place) the English form.
    std::string text = Context::getInstance()
                           ->getLangItem(twoLines ? Lang::CountdownTwoLines : Lang::Countdown)
                           .text;
    const std::size_t m = text.find("{1}");
    const std::size_t sec = text.find("{2}");
    if (m == std::string::npos || sec == std::string::npos)
        text = twoLines ? "{1}m\n{2}s" : "{1}m {2}s";
    text.replace(text.find("{1}"), 3, minutes);
    text.replace(text.find("{2}"), 3, rest);
    return text;
}

}  // namespace vantile
