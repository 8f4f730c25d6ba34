/*
 * Maps wheel angles and gift indexes to prize names, credits prizes to the profile and decides
 * whether a daily reward is due. daily only compares two times; isGiftDue and isLotteryDue feed it
 * the stored claim and the clock through isDue, which also records a new claim when the stored one
 * lies too far ahead. Asking whether a reward is due can therefore change the profile.
 */
#include "ui/Rewards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <tuple>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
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

// (year, month, day) of an instant in local time, truncated to whole seconds;
// false when it cannot be converted.
bool localDate(double seconds, std::tuple<int, int, int>& date) {
    // The limit keeps the value well inside a 64-bit time_t, as casting a double that does not fit
    // is undefined.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15) return false;
    const auto t = static_cast<std::time_t>(std::trunc(seconds));
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return false;
    date = {tm.tm_year, tm.tm_mon, tm.tm_mday};
    return true;
}

bool isDue(Context& context, double Context::*member, void (Context::*claimed)(),
           const char* what) {
    const double now = engine::now();
    const double last = context.*member;
    switch (Rewards::daily(last, now)) {
        case Rewards::Daily::Due:
            return true;
        case Rewards::Daily::TakenToday:
        case Rewards::Daily::ClockBack:
            return false;
        case Rewards::Daily::ClockReset:
            engine::log(engine::LogLevel::Warn,
                        "REWARDS: the %s was last claimed %.0f s ahead of the clock; counted as "
                        "claimed now",
                        what, last - now);
            (context.*claimed)();
            return false;
    }
    return false;
}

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
    char text[48];
    std::snprintf(text, sizeof text, twoLines ? "%02dm\n%02ds" : "%02dm %02ds", s / 60, s % 60);
    return text;
}

Rewards::Daily Rewards::daily(double lastClaim, double now) {
    if (!std::isfinite(lastClaim) || lastClaim <= 0) return Daily::Due;
    // Tested before the dates are compared, so a claim two days ahead is reset, while one an hour
    // ahead goes on to TakenToday or ClockBack.
    if (lastClaim - now > kClockBackTolerance) return Daily::ClockReset;
    std::tuple<int, int, int> today, claimed;
    // Without a date for now nothing is given; without one for the claim the reward counts as due.
    if (!localDate(now, today)) return Daily::TakenToday;
    if (!localDate(lastClaim, claimed)) return Daily::Due;
    if (today > claimed) return Daily::Due;
    if (today == claimed) return Daily::TakenToday;
    return Daily::ClockBack;
}

bool Rewards::isGiftDue(Context& context) {
    return isDue(context, &Context::lastDailyGiftClaimed, &Context::dailyGiftClaimed, "daily gift");
}

bool Rewards::isLotteryDue(Context& context) {
    return isDue(context, &Context::lastDailyLotteryClaimed, &Context::dailyLotteryClaimed,
                 "daily spin");
}

}  // namespace vantile
