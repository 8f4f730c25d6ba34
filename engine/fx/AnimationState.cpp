/*
 * Plays skeleton animations on numbered tracks and blends them into a pose. A set or queued
 * animation becomes an entry; when it takes over, the old entry either ends or hangs from the new
 * one through mixingFrom, so the current entry heads a chain of fades. update moves the times
 * forward, counts passes, finishes fades and promotes queued entries, and apply later turns the
 * same chains into weights without changing them. Changes to the tracks only collect events in
 * pending_; flushEvents runs once the tracks are consistent again, since a listener may call back
 * into this object.
 */
#include "engine/fx/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Only the address is kept and it is used for each later lookup, so the data must outlive this
// object.
AnimationState::AnimationState(const SkeletonData& data) : data_(&data) {}

void AnimationState::setMix(const std::string& from, const std::string& to, float duration) {
    // The pair is ordered: a mix from walk to run says nothing about run to walk. A negative
    // duration is stored as 0.
    mixes_[{from, to}] = std::max(0.0f, duration);
}

float AnimationState::getMix(const std::string& from, const std::string& to) const {
    auto it = mixes_.find({from, to});
    // A stored 0 still counts as the pair's own value, so it forces a cut even when the default
    // mix is longer.
    return it == mixes_.end() ? defaultMix_ : it->second;
}

AnimationState::Track& AnimationState::track(int index) {
    // Creates an empty track on first use. References into a std::map survive later insertions, so
    // callers may hold on to the result.
    return tracks_[index];
}

std::unique_ptr<SkeletonTrackEntry> AnimationState::makeEntry(const std::string& name,
                                                              bool loop) const {
    const SkeletonAnimationData* anim = data_->findAnimation(name);
    if (!anim) return nullptr;
    auto entry = std::make_unique<SkeletonTrackEntry>();
    entry->animation = anim;
    entry->loop = loop;
    return entry;
}

// The current entry's time at which its pass is over: the end of a non-looping animation
// (or now, if it is already held at its end), the end of the loop in progress otherwise.
float AnimationState::passEnd(const SkeletonTrackEntry& entry) {
    float d = entry.animation->duration;
    float t = std::max(0.0f, entry.time);
    // An animation without length is over at once, and this also keeps the division below away
    // from zero.
    if (d <= 0.0f) return t;
    if (!entry.loop) return std::max(d, t);
    // With a duration of 2 and a time of 3.1, ceil(1.55) gives 2 cycles and an end at 4. The small
    // margin keeps a time just past a loop end from waiting for another whole loop, and the
    // minimum of 1 makes time 0 wait for the first pass.
    float cycles = std::max(1.0f, std::ceil(t / d - 1e-6f));
    return cycles * d;
}

// Makes `entry` the current one of a track, fading from the old one when the pair has a mix.
void AnimationState::takeOver(int index, std::unique_ptr<SkeletonTrackEntry> entry) {
    Track& t = track(index);
    if (t.current) {
        // The names are compared before the move below, which leaves t.current null.
        float mix = getMix(t.current->animation->name, entry->animation->name);
        if (mix > 0.0f) {
            entry->mixDuration = mix;
            // The old entry brings its own mixingFrom along, so interrupting a fade makes the
            // chain longer instead of dropping the older animation.
            entry->mixingFrom = std::move(t.current);
        } else {
            // On a cut the End of the old entry is recorded before the Start of the new one. With
            // a fade, End comes only when the fade is over.
            endChain(index, std::move(t.current));
        }
    }
    pending_.push_back({EventType::Start, index, entry->animation->name});
    t.current = std::move(entry);
}

// Ends an entry and everything it was still fading from.
void AnimationState::endChain(int index, std::unique_ptr<SkeletonTrackEntry> entry) {
    while (entry) {
        pending_.push_back({EventType::End, index, entry->animation->name});
        // The next link is released from the old entry before that entry is destroyed, so the
        // chain is taken apart one by one without recursion.
        entry = std::move(entry->mixingFrom);
    }
}

bool AnimationState::setAnimation(int index, const std::string& name, bool loop) {
    auto entry = makeEntry(name, loop);
    // Checked before the queue is cleared, so that an unknown name leaves the track as it was.
    if (!entry) return false;
    track(index).queue.clear();
    takeOver(index, std::move(entry));
    flushEvents();
    return true;
}

bool AnimationState::addAnimation(int index, const std::string& name, bool loop, float delay) {
    auto entry = makeEntry(name, loop);
    if (!entry) return false;
    entry->delay = std::max(0.0f, delay);
    Track& t = track(index);
    if (!t.current) {
        // The entry becomes current right away but starts below zero: a delay of 0.5 gives time
        // -0.5, and applyEntry leaves it out until the time reaches 0.
        entry->time = -entry->delay;
        takeOver(index, std::move(entry));
        flushEvents();
        return true;
    }
    // Only the front of the queue can know its start, as the entries behind it follow one that has
    // not begun; update fills theirs in when they reach the front. A looping current entry of
    // length 2 at time 3.1 and a delay of 0.5 give 4.5.
    if (t.queue.empty()) entry->startAt = passEnd(*t.current) + entry->delay;
    t.queue.push_back(std::move(entry));
    return true;
}

void AnimationState::clearTrack(int index) {
    auto it = tracks_.find(index);
    if (it == tracks_.end()) return;
    it->second.queue.clear();
    // The track stays in the map with a null current, which the other methods treat as empty.
    // Ending a null entry records nothing.
    endChain(index, std::move(it->second.current));
    flushEvents();
}

void AnimationState::clearTracks() {
    for (auto& [index, t] : tracks_) {
        t.queue.clear();
        endChain(index, std::move(t.current));
    }
    flushEvents();
}

std::string AnimationState::getCurrentAnimationName(int index) const {
    const SkeletonTrackEntry* e = getCurrent(index);
    return e ? e->animation->name : std::string();
}

// The track owns the result, so the pointer must not be kept past the entry's end.
const SkeletonTrackEntry* AnimationState::getCurrent(int index) const {
    auto it = tracks_.find(index);
    return it == tracks_.end() ? nullptr : it->second.current.get();
}

size_t AnimationState::getQueueLength(int index) const {
    auto it = tracks_.find(index);
    return it == tracks_.end() ? 0 : it->second.queue.size();
}

void AnimationState::countCompletions(int index, SkeletonTrackEntry& entry, float before) {
    float d = entry.animation->duration;
    float now = entry.time;
    // The initial delay is still running, so no pass can have ended.
    if (now < 0.0f) return;
    if (d <= 0.0f) {
        // A zero-length animation completes once, even when it loops; otherwise each update would
        // report it again.
        if (entry.completions == 0) {
            entry.completions = 1;
            pending_.push_back({EventType::Complete, index, entry.animation->name});
        }
        return;
    }
    if (!entry.loop) {
        if (entry.completions == 0 && now >= d) {
            entry.completions = 1;
            pending_.push_back({EventType::Complete, index, entry.animation->name});
        }
        return;
    }
    // Passes that ended in (before, now].
    int done = static_cast<int>(std::floor(now / d));
    // With a duration of 2, going from 1.9 to 6.1 gives had 0 and done 3, so three completions. A
    // time before 0 counts as 0 because floor would turn it into -1 and report one pass too many.
    int had = before < 0.0f ? 0 : static_cast<int>(std::floor(before / d));
    for (int i = had; i < done; ++i) {
        ++entry.completions;
        pending_.push_back({EventType::Complete, index, entry.animation->name});
    }
}

void AnimationState::advanceMixes(int index, SkeletonTrackEntry& entry, float dt) {
    SkeletonTrackEntry* e = &entry;
    while (e->mixingFrom) {
        SkeletonTrackEntry& from = *e->mixingFrom;
        // Entries being faded out keep playing, but their completions are no longer counted.
        from.time += dt;
        e->mixTime += dt;
        if (e->mixTime >= e->mixDuration) {
            // Once this fade is full, nothing older can show through, so the rest of the chain
            // ends with it and the walk stops.
            endChain(index, std::move(e->mixingFrom));
            break;
        }
        e = &from;
    }
}

void AnimationState::update(float dt) {
    dt *= timeScale_;
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0.0f)) return;
    for (auto& [index, t] : tracks_) {
        if (!t.current) continue;
        float before = t.current->time;
        t.current->time += dt;
        // Needs the time from before the step to tell which passes ended within it.
        countCompletions(index, *t.current, before);
        advanceMixes(index, *t.current, dt);
        // Queued entries whose moment has come take over; a long step may run several.
        while (t.current && !t.queue.empty() && t.current->time >= t.queue.front()->startAt) {
            // The time past the start moment is handed on, so long frames do not delay the
            // sequence: a start at 4.5 reached at 4.75 begins the next entry at 0.25.
            float overshoot = t.current->time - t.queue.front()->startAt;
            std::unique_ptr<SkeletonTrackEntry> next = std::move(t.queue.front());
            t.queue.pop_front();
            next->time = overshoot;
            takeOver(index, std::move(next));
            // The new entry may already have finished passes within the overshoot, so it is
            // counted from 0.
            countCompletions(index, *t.current, 0.0f);
            if (!t.queue.empty())
                t.queue.front()->startAt = passEnd(*t.current) + t.queue.front()->delay;
        }
    }
    // Runs after the loop because a listener may add tracks or replace entries that the loop still
    // refers to.
    flushEvents();
}

void AnimationState::applyEntry(Skeleton& skeleton, const SkeletonTrackEntry& entry,
                                float weight) const {
    if (entry.mixingFrom && entry.mixDuration > 0.0f) {
        // Goes down the chain first, so the oldest animation is laid down at the bottom and each
        // newer one is blended over it.
        applyEntry(skeleton, *entry.mixingFrom, weight);
        // With 0.1 of a 0.4 second fade done and weight 1, the new animation gets 0.25.
        float a = std::clamp(entry.mixTime / entry.mixDuration, 0.0f, 1.0f) * weight;
        skeleton.fadeToSetup(*entry.mixingFrom->animation, entry.animation, a);
        if (entry.time >= 0.0f) skeleton.apply(*entry.animation, entry.time, entry.loop, a);
        return;
    }
    if (entry.time >= 0.0f) skeleton.apply(*entry.animation, entry.time, entry.loop, weight);
}

void AnimationState::apply(Skeleton& skeleton) const {
    // Starting afresh makes the result depend only on the tracks, not on the pose of the previous
    // call.
    skeleton.setToSetupPose();
    for (const auto& [index, t] : tracks_) {
        if (t.current) applyEntry(skeleton, *t.current, 1.0f);
    }
    skeleton.updateWorldTransforms();
}

void AnimationState::flushEvents() {
    if (flushing_) return;  // the outer flush tells these too
    flushing_ = true;
    // The size is read again on each turn, so events added by a listener are told in this same
    // loop, in order.
    for (size_t i = 0; i < pending_.size(); ++i) {
        Event ev = pending_[i];  // a listener may add events (and grow the vector)
        const Listener* l = ev.type == EventType::Start      ? &onStart_
                            : ev.type == EventType::Complete ? &onComplete_
                                                             : &onEnd_;
        if (*l) (*l)(ev.track, ev.name);
    }
    // Cleared only after the loop, as nested calls append to the same vector while it is being
    // walked.
    pending_.clear();
    flushing_ = false;
}

}  // namespace engine
