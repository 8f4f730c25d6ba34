#pragma once
// AnimationState: plays the animations of one skeleton on numbered tracks. Each track has a
// current entry and a queue; setAnimation replaces what a track plays (cross-fading from the
// old animation when a mix duration is set for the pair), addAnimation queues an entry that
// starts when the entry before it has finished its pass (the end of the running loop for a
// looping one) plus a delay. Tracks are applied in increasing order, a higher track's keyed
// values over a lower one's. Time comes only from update(), so any clock can drive it.
// Listeners are told of starts, completed passes and ends after the update that caused
// them, so a listener may set or queue animations itself.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/fx/Skeleton.h"

namespace engine {

struct SkeletonTrackEntry {
    const SkeletonAnimationData* animation = nullptr;
    bool loop = false;
    float delay = 0.0f;        // seconds after the previous entry's pass, for queued entries
    float time = 0.0f;         // seconds played; negative while an initial delay runs
    float startAt = 0.0f;      // for the first queued entry: the current entry's time at which
                               // this one starts
    float mixTime = 0.0f;      // seconds since this entry took over
    float mixDuration = 0.0f;  // cross-fade length from mixingFrom, 0 = none
    int completions = 0;       // passes completed
    std::unique_ptr<SkeletonTrackEntry> mixingFrom;  // the entry being faded out
};

class AnimationState {
public:
    // track index, animation name
    using Listener = std::function<void(int, const std::string&)>;

    explicit AnimationState(const SkeletonData& data);

    // Cross-fade duration (seconds) when `to` replaces `from` on a track.
    void setMix(const std::string& from, const std::string& to, float duration);
    // Cross-fade duration for pairs without their own (0 = cut).
    void setDefaultMix(float duration) { defaultMix_ = duration; }
    [[nodiscard]] float getMix(const std::string& from, const std::string& to) const;

    // Plays `name` on a track now, dropping the track's queue. False, changing nothing, when
    // the skeleton has no such animation.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues `name` after the last entry of the track (plays at once, after `delay`, when the
    // track is empty). False, changing nothing, for an unknown name.
    bool addAnimation(int track, const std::string& name, bool loop, float delay);

    // Empties a track (its current entry ends) or every track.
    void clearTrack(int track);
    void clearTracks();

    // The name of the animation a track plays, empty when none.
    [[nodiscard]] std::string getCurrentAnimationName(int track) const;
    [[nodiscard]] const SkeletonTrackEntry* getCurrent(int track) const;
    // Entries waiting on a track.
    [[nodiscard]] size_t getQueueLength(int track) const;

    // Speed factor of every track (1 = normal, 0 = frozen).
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    [[nodiscard]] float getTimeScale() const { return timeScale_; }

    // Advances every track by dt seconds (times the time scale): starts queued entries,
    // finishes cross-fades, then tells the listeners.
    void update(float dt);
    // Puts the skeleton in the pose of the tracks (from the setup pose) and updates its
    // world transforms.
    void apply(Skeleton& skeleton) const;

    void setStartListener(Listener listener) { onStart_ = std::move(listener); }
    // Called each time an entry finishes a pass (every loop of a looping one).
    void setCompleteListener(Listener listener) { onComplete_ = std::move(listener); }
    // Called when an entry leaves its track (replaced, its fade-out done, or cleared).
    void setEndListener(Listener listener) { onEnd_ = std::move(listener); }

private:
    struct Track {
        std::unique_ptr<SkeletonTrackEntry> current;
        std::deque<std::unique_ptr<SkeletonTrackEntry>> queue;
    };
    enum class EventType { Start, Complete, End };
    struct Event {
        EventType type;
        int track;
        std::string name;
    };

    Track& track(int index);
    std::unique_ptr<SkeletonTrackEntry> makeEntry(const std::string& name, bool loop) const;
    void takeOver(int index, std::unique_ptr<SkeletonTrackEntry> entry);
    void endChain(int index, std::unique_ptr<SkeletonTrackEntry> entry);
    void advanceMixes(int index, SkeletonTrackEntry& entry, float dt);
    void countCompletions(int index, SkeletonTrackEntry& entry, float before);
    static float passEnd(const SkeletonTrackEntry& entry);
    void applyEntry(Skeleton& skeleton, const SkeletonTrackEntry& entry, float weight) const;
    void flushEvents();

    const SkeletonData* data_;
    std::map<std::pair<std::string, std::string>, float> mixes_;
    float defaultMix_ = 0.0f;
    float timeScale_ = 1.0f;
    std::map<int, Track> tracks_;  // by index, applied in increasing order
    std::vector<Event> pending_;   // told after the current operation
    bool flushing_ = false;
    Listener onStart_;
    Listener onComplete_;
    Listener onEnd_;
};

}  // namespace engine
