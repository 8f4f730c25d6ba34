/*
 * Turns keyframe timelines into bone and slot values, and those values into bone matrices. A
 * caller normally starts from the setup pose, layers one or more weighted apply calls on it, uses
 * fadeToSetup for channels an outgoing animation leaves behind, then calls updateWorldTransforms.
 * The pose functions write just local values, so world matrices stay stale until that last call.
 * Poses share their indices with the bone and slot lists in SkeletonData, which lets timelines
 * address them directly.
 */
#include "engine/fx/Skeleton.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {

float shape(float f, SkeletonCurve curve) {
    switch (curve) {
        case SkeletonCurve::Stepped:
            // Zero makes sample hold the earlier key's value until the next key is reached.
            return 0.0f;
        case SkeletonCurve::Smooth:
            // Eases in and out with zero slope at both ends; f = 0.25 gives 0.0625 * 2.5 =
            // 0.15625.
            return f * f * (3.0f - 2.0f * f);
        case SkeletonCurve::Linear:
            break;
    }
    return f;
}

// Index of the key segment holding t and the shaped fraction within it. Requires keys.
template <typename Key>
void locate(const std::vector<Key>& keys, float t, size_t& index, float& fraction) {
    // Times before the first key hold its value, and a single key is constant. From here on there
    // are at least two keys.
    if (t <= keys.front().time || keys.size() == 1) {
        index = 0;
        fraction = 0.0f;
        return;
    }
    if (t >= keys.back().time) {
        index = keys.size() - 1;
        fraction = 0.0f;
        return;
    }
    // Keys must be in ascending time order. The scan moves past keys with equal times, so the last
    // of them starts the segment. For keys at 0, 1 and 3 and t = 1.5, it stops at index 1 with f =
    // 0.25.
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
    float span = keys[i + 1].time - keys[i].time;
    float f = span > 0.0f ? (t - keys[i].time) / span : 0.0f;
    index = i;
    // The curve stored on a key shapes the segment that leaves it, not the one that arrives.
    fraction = shape(f, keys[i].curve);
}

void sample(const std::vector<SkeletonVec2Key>& keys, float t, float& x, float& y) {
    size_t i;
    float f;
    locate(keys, t, i, f);
    x = keys[i].x;
    y = keys[i].y;
    if (f > 0.0f && i + 1 < keys.size()) {
        x += (keys[i + 1].x - x) * f;
        y += (keys[i + 1].y - y) * f;
    }
}

float sample(const std::vector<SkeletonFloatKey>& keys, float t) {
    size_t i;
    float f;
    locate(keys, t, i, f);
    float v = keys[i].value;
    if (f > 0.0f && i + 1 < keys.size()) v += (keys[i + 1].value - v) * f;
    return v;
}

// Moves `current` towards `target` by weight; angles take the short way round when mixed.
float mix(float current, float target, float weight) {
    if (weight >= 1.0f) return target;
    return current + (target - current) * weight;
}

// The difference is reduced to -180..180 before weighting. From 10 towards 350 at weight 0.5, 340
// becomes -20 and the result is 0 rather than 180.
float mixAngle(float current, float target, float weight) {
    if (weight >= 1.0f) return target;
    float diff = std::remainder(target - current, 360.0f);
    return current + diff * weight;
}

// A null animation counts as one that keys nothing, so fadeToSetup can pass its optional argument
// straight in.
const SkeletonBoneTimeline* boneTimeline(const SkeletonAnimationData* anim, int bone) {
    if (!anim) return nullptr;
    for (const auto& t : anim->bones)
        if (t.bone == bone) return &t;
    return nullptr;
}

const SkeletonSlotTimeline* slotTimeline(const SkeletonAnimationData* anim, int slot) {
    if (!anim) return nullptr;
    for (const auto& t : anim->slots)
        if (t.slot == slot) return &t;
    return nullptr;
}

}  // namespace

// The product applies o first and this matrix second, so a parent goes on the left and its child
// on the right.
SkeletonMatrix SkeletonMatrix::operator*(const SkeletonMatrix& o) const {
    SkeletonMatrix r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

SkeletonMatrix SkeletonMatrix::compose(float x, float y, float rotation, float scaleX,
                                       float scaleY) {
    float rad = degreesToRadians(rotation);
    float cs = std::cos(rad);
    float sn = std::sin(rad);
    SkeletonMatrix m;
    m.a = cs * scaleX;
    m.b = sn * scaleX;
    m.c = -sn * scaleY;
    m.d = cs * scaleY;
    m.tx = x;
    m.ty = y;
    return m;
}

// The pose vectors are sized to the data here, and the index-based access in the other methods
// relies on that size. World matrices are ready as soon as construction ends.
Skeleton::Skeleton(const SkeletonData& data)
    : data_(&data), bones_(data.getBones().size()), slots_(data.getSlots().size()) {
    setToSetupPose();
    updateWorldTransforms();
}

void Skeleton::setToSetupPose() {
    const auto& bones = data_->getBones();
    for (size_t i = 0; i < bones.size(); ++i) {
        bones_[i].x = bones[i].x;
        bones_[i].y = bones[i].y;
        bones_[i].rotation = bones[i].rotation;
        bones_[i].scaleX = bones[i].scaleX;
        bones_[i].scaleY = bones[i].scaleY;
    }
    const auto& slots = data_->getSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
        slots_[i].alpha = 1.0f;
        slots_[i].attachment = slots[i].attachment;
    }
}

void Skeleton::updateWorldTransforms() {
    const auto& bones = data_->getBones();
    for (size_t i = 0; i < bones.size(); ++i) {
        SkeletonBonePose& p = bones_[i];
        SkeletonMatrix local = SkeletonMatrix::compose(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
        int parent = bones[i].parent;
        // One pass is enough only if a parent has a lower index than its children; otherwise a
        // child would read its parent's matrix from the previous update. A negative parent marks a
        // root.
        p.world = parent >= 0 ? bones_[parent].world * local : local;
    }
}

const SkeletonBonePose* Skeleton::findBone(const std::string& name) const {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[i];
}

const SkeletonSlotPose* Skeleton::findSlot(const std::string& name) const {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[i];
}

// With a duration of 2, time 5 gives 1 when looping and 2 when not. Negative times and animations
// without length give 0, which also keeps fmod from dividing by zero.
float Skeleton::localTime(const SkeletonAnimationData& animation, float time, bool loop) {
    if (time < 0.0f) return 0.0f;
    float d = animation.duration;
    if (d <= 0.0f) return 0.0f;
    if (loop) return std::fmod(time, d);
    return time > d ? d : time;
}

void Skeleton::apply(const SkeletonAnimationData& animation, float time, bool loop, float weight) {
    if (weight <= 0.0f) return;
    // At time 4 with duration 2 the looped result is 0, which the next step turns into 2 so the
    // end pose is shown.
    float t = localTime(animation, time, loop);
    // A looping animation that has just wrapped exactly onto its end shows its last key.
    if (loop && t == 0.0f && time > 0.0f && animation.duration > 0.0f) t = animation.duration;
    const auto& setup = data_->getBones();
    for (const auto& tl : animation.bones) {
        SkeletonBonePose& p = bones_[tl.bone];
        const SkeletonBoneData& s = setup[tl.bone];
        if (!tl.translate.empty()) {
            float x, y;
            sample(tl.translate, t, x, y);
            // Translation keys are offsets from the setup position, rotation keys are added to the
            // setup angle and scale keys multiply the setup scale. The weight then blends from
            // whatever earlier calls left in the pose.
            p.x = mix(p.x, s.x + x, weight);
            p.y = mix(p.y, s.y + y, weight);
        }
        if (!tl.rotate.empty()) {
            p.rotation = mixAngle(p.rotation, s.rotation + sample(tl.rotate, t), weight);
        }
        if (!tl.scale.empty()) {
            float x, y;
            sample(tl.scale, t, x, y);
            p.scaleX = mix(p.scaleX, s.scaleX * x, weight);
            p.scaleY = mix(p.scaleY, s.scaleY * y, weight);
        }
    }
    for (const auto& tl : animation.slots) {
        SkeletonSlotPose& p = slots_[tl.slot];
        if (!tl.alpha.empty()) p.alpha = mix(p.alpha, sample(tl.alpha, t), weight);
        // Names cannot be blended, so the image switches at half weight. Before the first
        // attachment key the current image stays.
        if (!tl.attachment.empty() && weight >= 0.5f && t >= tl.attachment.front().time) {
            size_t i = 0;
            while (i + 1 < tl.attachment.size() && tl.attachment[i + 1].time <= t) ++i;
            p.attachment = tl.attachment[i].name;
        }
    }
}

void Skeleton::fadeToSetup(const SkeletonAnimationData& keyedBy,
                           const SkeletonAnimationData* notKeyedBy, float weight) {
    if (weight <= 0.0f) return;
    const auto& setup = data_->getBones();
    for (const auto& tl : keyedBy.bones) {
        const SkeletonBoneTimeline* other = boneTimeline(notKeyedBy, tl.bone);
        SkeletonBonePose& p = bones_[tl.bone];
        const SkeletonBoneData& s = setup[tl.bone];
        // Each channel is judged separately: if the new animation keys just the rotation of this
        // bone, its translation and scale still fade. With x at 10, setup at 0 and weight 0.25, x
        // becomes 7.5.
        if (!tl.translate.empty() && (!other || other->translate.empty())) {
            p.x = mix(p.x, s.x, weight);
            p.y = mix(p.y, s.y, weight);
        }
        if (!tl.rotate.empty() && (!other || other->rotate.empty()))
            p.rotation = mixAngle(p.rotation, s.rotation, weight);
        if (!tl.scale.empty() && (!other || other->scale.empty())) {
            p.scaleX = mix(p.scaleX, s.scaleX, weight);
            p.scaleY = mix(p.scaleY, s.scaleY, weight);
        }
    }
    const auto& slotSetup = data_->getSlots();
    for (const auto& tl : keyedBy.slots) {
        const SkeletonSlotTimeline* other = slotTimeline(notKeyedBy, tl.slot);
        SkeletonSlotPose& p = slots_[tl.slot];
        // The resting alpha is 1 because pose alpha is a factor on the slot's setup alpha, not a
        // replacement for it.
        if (!tl.alpha.empty() && (!other || other->alpha.empty()))
            p.alpha = mix(p.alpha, 1.0f, weight);
        if (!tl.attachment.empty() && (!other || other->attachment.empty()) && weight >= 0.5f)
            p.attachment = slotSetup[tl.slot].attachment;
    }
}

}  // namespace engine
