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
constexpr Sector kWheel[] = {
    {30, "rocket"}, {90, "three_lives"}, {150, "dynamite"}, {210, "bomb"},
    {270, "gun"},   {330, "live"},       {360, "rocket"},
};

constexpr const char* kGift[] = {"live", "live", "live", "three_lives"};

}  // namespace

const char* Rewards::wheelPrize(int angle) {
    int a = angle;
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
    char text[48];
    std::snprintf(text, sizeof text, twoLines ? "%02dm\n%02ds" : "%02dm %02ds", s / 60, s % 60);
    return text;
}

}  // namespace vantile
