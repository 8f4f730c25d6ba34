#pragma once
// Where the engine's time comes from. Game code reads engine::now(); tests install a
// VirtualClock and move it forward by hand so that timers and animations repeat exactly.

#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Wall-clock time: seconds since the Unix epoch, microsecond resolution.
    [[nodiscard]] virtual double now() const = 0;
    // A steadily increasing time in seconds for frame deltas (defaults to now()).
    [[nodiscard]] virtual double monotonic() const { return now(); }
    // now() in whole milliseconds (rounded down).
    [[nodiscard]] int64_t nowMs() const;
};

// The operating system's clock.
class SystemClock : public Clock {
public:
    [[nodiscard]] double now() const override;
    [[nodiscard]] double monotonic() const override;
};

// A clock that only moves when told to. It keeps the start and the time advanced apart so
// that many small steps add up exactly enough (sub-microsecond) even at epoch magnitudes.
class VirtualClock : public Clock {
public:
    // Starts at the given epoch time (default 2025-01-01 00:00:00 UTC).
    explicit VirtualClock(double start = 1735689600.0) : start_(start) {}
    [[nodiscard]] double now() const override { return start_ + offset_; }
    // Moves time forward (negative amounts are ignored).
    void advance(double seconds) {
        if (seconds > 0) offset_ += seconds;
    }
    // Jumps to an absolute time (may go backwards, like a user changing the device clock).
    void set(double seconds) {
        start_ = seconds;
        offset_ = 0.0;
    }
    // Seconds advanced since construction or the last set().
    [[nodiscard]] double elapsed() const { return offset_; }

private:
    double start_;
    double offset_ = 0.0;
};

// Installs the clock the engine reads; nullptr restores the system clock. Not owned.
void setClock(Clock* clock);
// The clock in use.
[[nodiscard]] Clock& getClock();
// Current time in seconds since the epoch, from the installed clock.
[[nodiscard]] double now();
// Current time in milliseconds since the epoch, from the installed clock.
[[nodiscard]] int64_t nowMs();

}  // namespace engine
