#pragma once
// Skeleton: one pose of a SkeletonData: the local values of every bone and the alpha and
// image of every slot, and the bones' world transforms in skeleton space computed from them.
// Animations are applied to it by AnimationState (or directly, for tools and tests); the
// SkeletonAnimation node draws it. Does not own the data: the data must outlive it.

#include <string>
#include <vector>

#include "engine/fx/SkeletonData.h"

namespace engine {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct SkeletonMatrix {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    [[nodiscard]] SkeletonMatrix operator*(const SkeletonMatrix& o) const;
    void apply(float x, float y, float& outX, float& outY) const {
        outX = a * x + c * y + tx;
        outY = b * x + d * y + ty;
    }
    // Translation, then rotation (degrees, counter-clockwise), then scale.
    static SkeletonMatrix compose(float x, float y, float rotation, float scaleX, float scaleY);
};

struct SkeletonBonePose {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;  // degrees, counter-clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SkeletonMatrix world;  // bone space -> skeleton space, after updateWorldTransforms
};

struct SkeletonSlotPose {
    float alpha = 1.0f;      // 0..1, times the slot's setup alpha
    std::string attachment;  // image shown, empty = hidden
};

class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);

    [[nodiscard]] const SkeletonData& getData() const { return *data_; }

    // Puts every bone and slot back to the setup pose.
    void setToSetupPose();
    // Computes the world transform of every bone from the local values (parents first).
    void updateWorldTransforms();

    [[nodiscard]] std::vector<SkeletonBonePose>& bones() { return bones_; }
    [[nodiscard]] const std::vector<SkeletonBonePose>& bones() const { return bones_; }
    [[nodiscard]] std::vector<SkeletonSlotPose>& slots() { return slots_; }
    [[nodiscard]] const std::vector<SkeletonSlotPose>& slots() const { return slots_; }

    // The pose of a bone or slot by name, nullptr when unknown.
    [[nodiscard]] const SkeletonBonePose* findBone(const std::string& name) const;
    [[nodiscard]] const SkeletonSlotPose* findSlot(const std::string& name) const;

    // Applies an animation at a time (seconds; wrapped when looping, else held at the end)
    // with a weight: 1 sets the keyed values, less moves the current values that far towards
    // them. Values not keyed by the animation are left alone. Attachments switch when the
    // weight is at least one half.
    void apply(const SkeletonAnimationData& animation, float time, bool loop, float weight);

    // Moves the values that `keyedBy` keys but `notKeyedBy` does not (nullptr = none) that
    // far towards the setup pose: used when cross-fading out of an animation so that what
    // only the old animation moved returns smoothly to rest.
    void fadeToSetup(const SkeletonAnimationData& keyedBy, const SkeletonAnimationData* notKeyedBy,
                     float weight);

    // The animation time used for `time` under the looping rule.
    [[nodiscard]] static float localTime(const SkeletonAnimationData& animation, float time,
                                         bool loop);

private:
    const SkeletonData* data_;
    std::vector<SkeletonBonePose> bones_;
    std::vector<SkeletonSlotPose> slots_;
};

}  // namespace engine
