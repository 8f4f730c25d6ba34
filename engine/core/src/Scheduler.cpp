/*
 * Runs callbacks from one clock: first per-frame entries in priority order, then timers with an
 * interval, repeat count and delay, then queued one-shot functions. Entries belong to a target
 * pointer that is compared but not dereferenced here, and pausing works on the whole target.
 * Unscheduling marks an entry as removed, while update() walks copies of the lists and skips
 * marked entries, so a callback may schedule or unschedule while the walk goes on. Marked entries
 * leave the lists once the outermost update ends.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
// Float deltas add up with rounding; a timer due within this much fires now.
constexpr double kDueEpsilon = 1e-6;
}  // namespace

struct Scheduler::Timer {
    Callback callback;
    const void* target = nullptr;
    std::string key;
    double interval = 0.0;
    unsigned repeat = 0;  // extra calls after the first
    double delay = 0.0;
    // Scaled seconds gathered towards delay while useDelay is set, and towards interval after
    // that.
    double elapsed = 0.0;
    bool useDelay = false;
    unsigned executed = 0;
    bool removed = false;

    // The first call is not a repeat: with repeat = 2 the timer ends once executed is 3, since 3 >
    // 2.
    [[nodiscard]] bool finished() const { return repeat != kRepeatForever && executed > repeat; }
};

struct Scheduler::UpdateEntry {
    Callback callback;
    const void* target = nullptr;
    int priority = 0;
    bool removed = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(const Callback& callback, const void* target, float interval,
                         unsigned repeat, float delay, bool paused, const std::string& key) {
    // A target and key name at most one live timer, so a new one replaces the old and counts from
    // zero.
    for (auto& timer : timers_) {
        if (!timer->removed && timer->target == target && timer->key == key) timer->removed = true;
    }
    auto timer = std::make_shared<Timer>();
    timer->callback = callback;
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    timer->useDelay = delay > 0.0f;
    timers_.push_back(std::move(timer));
    // The pause covers the target's other timers and its per-frame entry too. Passing false does
    // not resume a target that is already paused.
    if (paused) pauseTarget(target);
}

void Scheduler::schedule(const Callback& callback, const void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    // The timer stays in the list until the next cleanup, which is why isScheduled() tests the
    // mark as well.
    for (auto& timer : timers_)
        if (timer->target == target && timer->key == key) timer->removed = true;
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (const auto& timer : timers_)
        if (!timer->removed && timer->target == target && timer->key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(const Callback& callback, const void* target, int priority,
                               bool paused) {
    unscheduleUpdate(target);
    auto entry = std::make_shared<UpdateEntry>();
    entry->callback = callback;
    entry->target = target;
    entry->priority = priority;
    // Keep the list ordered by priority, later entries after earlier equal ones.
    auto at = std::upper_bound(
        updates_.begin(), updates_.end(), priority,
        [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    updates_.insert(at, std::move(entry));
    if (paused) pauseTarget(target);
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& entry : updates_)
        if (entry->target == target) entry->removed = true;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& timer : timers_)
        if (timer->target == target) timer->removed = true;
    unscheduleUpdate(target);
    // Forget the pause too, or a later object at the same address would start out paused.
    pausedTargets_.erase(std::remove(pausedTargets_.begin(), pausedTargets_.end(), target),
                         pausedTargets_.end());
    if (!updating_) {
        std::erase_if(timers_, [](const auto& t) { return t->removed; });
        std::erase_if(updates_, [](const auto& e) { return e->removed; });
    }
}

void Scheduler::unscheduleAll() {
    for (auto& timer : timers_) timer->removed = true;
    for (auto& entry : updates_) entry->removed = true;
    pausedTargets_.clear();
    nextFrame_.clear();
    // During an update the marks alone stop the entries still ahead in the running copies, and
    // update() erases them at its end.
    if (!updating_) {
        timers_.clear();
        updates_.clear();
    }
}

void Scheduler::pauseTarget(const void* target) {
    if (!isTargetPaused(target)) pausedTargets_.push_back(target);
}

void Scheduler::resumeTarget(const void* target) {
    pausedTargets_.erase(std::remove(pausedTargets_.begin(), pausedTargets_.end(), target),
                         pausedTargets_.end());
}

bool Scheduler::isTargetPaused(const void* target) const {
    return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

void Scheduler::performInNextFrame(std::function<void()> function) {
    if (function) nextFrame_.push_back(std::move(function));
}

void Scheduler::update(float rawDt) {
    float dt = rawDt * timeScale_;
    // A callback may call update() again; restoring the old value leaves the cleanup to the
    // outermost call.
    bool wasUpdating = updating_;
    updating_ = true;

    // Per-frame updates (a snapshot: entries added now start next frame).
    std::vector<std::shared_ptr<UpdateEntry>> updates = updates_;
    for (auto& entry : updates) {
        if (entry->removed || isTargetPaused(entry->target)) continue;
        entry->callback(dt);
    }

    // Copied after the per-frame calls, so a timer they add already counts this dt, while one
    // added by a timer callback waits for the next update.
    std::vector<std::shared_ptr<Timer>> timers = timers_;
    for (auto& timerPtr : timers) {
        Timer& timer = *timerPtr;
        if (timer.removed || isTargetPaused(timer.target)) continue;
        timer.elapsed += dt;
        if (timer.useDelay) {
            if (timer.elapsed + kDueEpsilon < timer.delay) continue;
            // Time past the delay counts towards the first interval: with delay 0.5 and elapsed
            // 0.7, 0.2 carries over.
            timer.elapsed -= timer.delay;
            timer.useDelay = false;
            ++timer.executed;
            // Marked before the call, so isScheduled() already answers false inside the last
            // callback.
            if (timer.finished()) timer.removed = true;
            // Keep the callback alive while it runs: it may unschedule itself.
            Callback callback = timer.callback;
            callback(static_cast<float>(timer.delay));
            if (timer.removed) continue;
            if (timer.interval <= 0.0) {
                timer.elapsed = 0.0;
                continue;  // every-frame timers resume on the next frame
            }
        }
        if (timer.interval <= 0.0) {
            ++timer.executed;
            if (timer.finished()) timer.removed = true;
            double passed = timer.elapsed;
            timer.elapsed = 0.0;
            Callback callback = timer.callback;
            callback(static_cast<float>(passed));
            continue;
        }
        // A long frame is caught up with several calls: interval 0.1 and elapsed 0.35 give three
        // calls and leave about 0.05 for the next frame.
        while (!timer.removed && timer.elapsed + kDueEpsilon >= timer.interval) {
            timer.elapsed -= timer.interval;
            ++timer.executed;
            if (timer.finished()) timer.removed = true;
            Callback callback = timer.callback;
            callback(static_cast<float>(timer.interval));
            // Time still owed stays in elapsed and is made up after the target resumes.
            if (isTargetPaused(timer.target)) break;
        }
    }

    std::vector<std::function<void()>> functions;
    // Swapped out first, so a function queued by one of these runs in the next update instead of
    // extending this loop.
    functions.swap(nextFrame_);
    for (auto& function : functions) function();

    updating_ = wasUpdating;
    if (!updating_) {
        std::erase_if(timers_, [](const auto& t) { return t->removed; });
        std::erase_if(updates_, [](const auto& e) { return e->removed; });
    }
}

// Lets a caller sleep until there is work: 0 means the next frame is needed, infinity that no
// entry is waiting. The result is in unscaled seconds, so 0.75 left at time scale 2 gives 0.375.
double Scheduler::secondsUntilDue() const {
    if (!nextFrame_.empty()) return 0.0;
    for (const auto& entry : updates_)
        if (!entry->removed && !isTargetPaused(entry->target)) return 0.0;
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& timer : timers_) {
        if (timer->removed || isTargetPaused(timer->target)) continue;
        const double period = timer->useDelay ? timer->delay : timer->interval;
        if (period <= 0.0) return 0.0;
        // A timer paused in the middle of catching up can have more elapsed than its period, hence
        // the clamp at zero.
        soonest = std::min(soonest, std::max(0.0, period - timer->elapsed));
    }
    if (timeScale_ <= 0.0f) return std::numeric_limits<double>::infinity();
    return soonest / double(timeScale_);
}

}  // namespace engine
