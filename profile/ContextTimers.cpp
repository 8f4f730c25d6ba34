// Lives and their regeneration, the booster inventory, the daily gift and
// lottery by local calendar date, and the four advertisement cool-downs.
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <tuple>

#include "engine/core/Clock.h"
#include "profile/Context.h"

namespace vantile {

namespace {

int saturate(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// The local calendar date of an instant truncated to whole seconds; false when
// the instant cannot be converted.
bool localDate(double seconds, int& year, int& month, int& day) {
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15) return false;
    std::time_t t = static_cast<std::time_t>(std::trunc(seconds));
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return false;
    year = tm.tm_year;
    month = tm.tm_mon;
    day = tm.tm_mday;
    return true;
}

// Whole seconds until an instant; 0 when less than one second is left.
int secondsUntil(double after, double now) {
    double d = after - now;
    if (!(d >= 1.0)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(d);
}

}  // namespace

int Context::catchUpLives() {
    const double now = engine::now();
    if (lives >= kLivesCap) return 0;
    const double next = lastLivesUpdated + kLifePeriod;
    if (!(now > next)) return 0;
    // The number of steps next + k * period (k >= 0) that lie strictly before
    // now, at most the lives missing. Computed, then corrected for rounding, so
    // that a tampered count far below 0 costs no long loop.
    const int64_t missing = static_cast<int64_t>(kLivesCap) - lives;
    const double steps = std::ceil((now - next) / kLifePeriod);
    int64_t n = steps >= static_cast<double>(missing) ? missing : static_cast<int64_t>(steps);
    while (n < missing && next + kLifePeriod * static_cast<double>(n) < now) ++n;
    while (n > 0 && !(next + kLifePeriod * static_cast<double>(n - 1) < now)) --n;
    if (n == 0) return 0;
    lives = saturate(lives + n);
    lastLivesUpdated = next + kLifePeriod * static_cast<double>(n - 1);
    return static_cast<int>(n);
}

int Context::getLives() {
    if (catchUpLives() > 0) update();
    return lives;
}

int Context::addLives(int count) {
    catchUpLives();
    lives = saturate(static_cast<int64_t>(lives) + count);
    update();
    return lives;
}

int Context::delLives() {
    catchUpLives();
    if (lives == kLivesCap) lastLivesUpdated = engine::now();
    if (lives >= 1) --lives;
    update();
    return lives;
}

int Context::getBooster(const std::string& name) {
    return boosters[name];
}

int Context::addBooster(const std::string& name) {
    int& count = boosters[name];
    count = saturate(static_cast<int64_t>(count) + 1);
    update();
    return count;
}

int Context::delBooster(const std::string& name) {
    int& count = boosters[name];
    // A count below 0 can only come from an edited file; it is as empty as 0.
    if (count <= 0) return -1;
    --count;
    update();
    return count;
}

void Context::activateBoosters(bool on) {
    if (on == boostersActivated) return;
    if (on) {
        for (const char* name : {"rocket", "gun", "bomb", "dynamite"}) {
            boosters[name] = kBoostersOnActivation;
        }
    }
    boostersActivated = on;
    update();
}

DailyState dailyState(double lastClaim, double now) {
    if (!std::isfinite(lastClaim) || lastClaim <= 0) return DailyState::Due;
    if (lastClaim - now > kDailyClockBackTolerance) return DailyState::FalseFuture;
    int y = 0, m = 0, d = 0, cy = 0, cm = 0, cd = 0;
    if (!localDate(now, y, m, d)) return DailyState::TakenToday;
    if (!localDate(lastClaim, cy, cm, cd)) return DailyState::Due;
    const std::tuple today{y, m, d};
    const std::tuple claimed{cy, cm, cd};
    if (today > claimed) return DailyState::Due;
    if (today == claimed) return DailyState::TakenToday;
    return DailyState::ClockBack;
}

bool Context::isAvailableDailyGift() const {
    return isDailyDue(dailyState(lastDailyGiftClaimed, engine::now()));
}

void Context::dailyGiftClaimed() {
    lastDailyGiftClaimed = engine::now();
    update();
}

bool Context::isAvailableDailyLottery() const {
    return isDailyDue(dailyState(lastDailyLotteryClaimed, engine::now()));
}

void Context::dailyLotteryClaimed() {
    lastDailyLotteryClaimed = engine::now();
    update();
}

void Context::activateDailyLottery() {
    lastDailyLotteryClaimed = 0;
    update();
}

int Context::waitForAdLivesAvailable() const {
    return secondsUntil(adLivesAfter, engine::now());
}

void Context::adLivesWatched() {
    adLivesAfter = engine::now() + kAdLivesCooldown;
    update();
}

int Context::waitForAdLotteryAvailable() const {
    return secondsUntil(adLotteryAfter, engine::now());
}

void Context::adLotteryWatched() {
    adLotteryAfter = engine::now() + kAdLotteryCooldown;
    update();
}

int Context::waitForAdMovesAvailable() const {
    if (adMovesCount < kAdMovesPerWindow) return 0;
    return secondsUntil(adMovesAfter, engine::now());
}

void Context::adMovesWatched() {
    const double now = engine::now();
    if (now < adMovesAfter) {
        adMovesCount += 1;
    } else {
        adMovesCount = 1;
        adMovesAfter = now + kAdMovesWindow;
    }
    update();
}

int Context::waitForAdBoostersAvailable() const {
    if (adBoostersCount < kAdBoostersPerWindow) return 0;
    return secondsUntil(adBoostersAfter, engine::now());
}

void Context::adBoostersWatched() {
    const double now = engine::now();
    if (now < adBoostersAfter) {
        adBoostersCount += 1;
    } else {
        adBoostersCount = 1;
        adBoostersAfter = now + kAdBoostersWindow;
    }
    update();
}

}  // namespace vantile
