#pragma once
// SkeletonAnimation: a node that shows and plays a skeleton of our own format (engine/README.md,
// "Skeleton files"): the JSON skeleton with its atlas (a sprite atlas property list named
// ".atlas"). Animations play on numbered tracks with queues and cross-fades (AnimationState),
// driven by the scheduler's per-frame update, so the engine clock (virtual in tests) moves
// them.
//
// The node's content size is the skeleton's box times the scale, the box placed in skeleton
// space by its "x"/"y" corner (by default the origin is the box's bottom centre); anchor
// (0.5, 0) stands the box on the node's position, anchor (0.5, 0.5), the default, centres it.
// Parsed skeletons and atlases are cached by path and shared by every node made from the same
// files.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/fx/AnimationState.h"
#include "engine/fx/Skeleton.h"
#include "engine/fx/SkeletonData.h"

namespace engine {

namespace detail {
struct SkeletonAtlas;
}

class SkeletonAnimation : public Node {
public:
    // track index, animation name
    using Listener = std::function<void(int, const std::string&)>;

    // A skeleton from its JSON file and atlas (found through the search paths), scaled.
    // nullptr and one log line when either file is missing or unusable.
    static SkeletonAnimation* createWithFile(const std::string& skeletonFile,
                                             const std::string& atlasFile, float scale = 1.0f);

    ~SkeletonAnimation() override;

    // Plays an animation on a track now, replacing what it played (and its queue). An
    // unknown name logs once (per skeleton and name) and keeps the current animation; false.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues an animation after the track's last entry, `delay` seconds after that one's pass
    // (at once, after the delay, on an empty track). Unknown names: as setAnimation.
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0.0f);
    // Cross-fade duration in seconds when `to` replaces `from`.
    void setMix(const std::string& from, const std::string& to, float duration);
    // Cross-fade for pairs without their own (default 0: a cut).
    void setDefaultMix(float duration);
    // The animation a track plays, "" when none.
    [[nodiscard]] std::string getCurrentAnimationName(int track = 0) const;
    [[nodiscard]] bool hasAnimation(const std::string& name) const;
    void clearTrack(int track);
    void clearTracks();

    // Speed of every track (1 = normal).
    void setTimeScale(float scale);
    [[nodiscard]] float getTimeScale() const;

    // Told when an entry starts, finishes a pass (each loop), or leaves its track; for every
    // track, or for one track.
    void setStartListener(Listener listener) { onStart_ = std::move(listener); }
    void setCompleteListener(Listener listener) { onComplete_ = std::move(listener); }
    void setEndListener(Listener listener) { onEnd_ = std::move(listener); }
    void setTrackCompleteListener(int track, Listener listener);
    void setTrackEndListener(int track, Listener listener);

    // The current pose (brought up to date first) and the animation state, for tools/tests.
    [[nodiscard]] const Skeleton& getSkeleton();
    [[nodiscard]] const AnimationState& getState() const { return *state_; }
    [[nodiscard]] const SkeletonData& getSkeletonData() const { return *data_; }
    [[nodiscard]] float getSkeletonScale() const { return scale_; }
    // Skeleton space (pixels) to node space.
    [[nodiscard]] Vec2 skeletonToNode(const Vec2& skeletonPoint) const;

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              Color3B displayedColor) override;

    // Forgets the cached skeletons and atlases (nodes alive keep theirs).
    static void purgeCache();

protected:
    SkeletonAnimation() = default;
    bool initWith(std::shared_ptr<const SkeletonData> data,
                  std::shared_ptr<const detail::SkeletonAtlas> atlas, const std::string& file,
                  float scale);

private:
    void refreshPose();
    void reportUnknown(const std::string& name);
    void dispatch(int kind, int track, const std::string& name);

    std::shared_ptr<const SkeletonData> data_;
    std::shared_ptr<const detail::SkeletonAtlas> atlas_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::string file_;  // for log lines
    float scale_ = 1.0f;
    bool poseDirty_ = true;
    Listener onStart_;
    Listener onComplete_;
    Listener onEnd_;
    std::map<int, Listener> trackComplete_;
    std::map<int, Listener> trackEnd_;
    std::vector<Vertex> vertices_;  // reused every draw
};

}  // namespace engine
