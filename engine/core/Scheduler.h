#pragma once
// Time-driven callbacks: per-frame updates and timers (once, repeated, every n seconds).
// The director owns one scheduler and advances it once a frame by the clock's delta.
// Targets are plain identities (usually a Node); a paused target's callbacks wait.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    // Repeat count meaning "until unscheduled".
    static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Schedules a timer: first call after delay (or interval when delay is 0 and interval
    // > 0), then every interval, repeat + 1 calls in total (kRepeatForever: endless).
    // The callback receives the time since its previous call. A (target, key) pair already
    // scheduled gets its interval, repeat and delay updated.
    void schedule(const Callback& callback, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    // Shorthand: every interval seconds, forever.
    void schedule(const Callback& callback, const void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const void* target);
    [[nodiscard]] bool isScheduled(const std::string& key, const void* target) const;
    // Calls the callback every frame (lower priority first); one per target.
    void scheduleUpdate(const Callback& callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);
    // Removes every timer and update of the target.
    void unscheduleAllForTarget(const void* target);
    // Removes everything.
    void unscheduleAll();
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    [[nodiscard]] bool isTargetPaused(const void* target) const;

    // Runs a function on the next frame (from any code on the main thread).
    void performInNextFrame(std::function<void()> function);

    // Multiplies every delta (1 = normal speed).
    void setTimeScale(float scale) { timeScale_ = scale; }
    [[nodiscard]] float getTimeScale() const { return timeScale_; }

    // Advances by dt seconds: updates first, then timers, then next-frame functions.
    void update(float dt);

    // Seconds of (unscaled) time until something here is due: 0 while a per-frame update,
    // an every-frame timer or a next-frame function waits, else the time to the nearest
    // timer of an unpaused target; infinity when nothing is scheduled. The frame loop sleeps
    // that long when nothing else moves.
    [[nodiscard]] double secondsUntilDue() const;

private:
    struct Timer;
    struct UpdateEntry;
    struct TargetState;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<UpdateEntry>> updates_;
    std::vector<const void*> pausedTargets_;
    std::vector<std::function<void()>> nextFrame_;
    float timeScale_ = 1.0f;
    bool updating_ = false;
};

}  // namespace engine
