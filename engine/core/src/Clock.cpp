/*
 * Supplies the engine's time through one replaceable clock, with the system clock as the default;
 * now() is wall time, monotonic() is for measuring intervals.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {
Clock* installed = nullptr;
SystemClock& systemClock() {
    static SystemClock clock;
    return clock;
}
}  // namespace

int64_t Clock::nowMs() const {
    // Round to whole microseconds first so 0.123 s does not read as 122 ms.
    int64_t us = std::llround(now() * 1e6);
    int64_t ms = us / 1000;
    // Division truncates toward zero, so times before the epoch need one less: -1500 us gives -1,
    // corrected to -2.
    if (us % 1000 < 0) --ms;
    return ms;
}

double SystemClock::now() const {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    return static_cast<double>(us) / 1e6;
}

double SystemClock::monotonic() const {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    return static_cast<double>(us) / 1e6;
}

// The caller keeps ownership; null restores the system clock.
void setClock(Clock* clock) {
    installed = clock;
}
Clock& getClock() {
    return installed ? *installed : systemClock();
}
double now() {
    return getClock().now();
}
int64_t nowMs() {
    return getClock().nowMs();
}

}  // namespace engine
