#pragma once
// SkeletonData: the read-only description of one skeleton, parsed from our JSON skeleton
// format (engine/README.md, "Skeleton files"): the bone hierarchy in its setup pose, the
// slots in draw order with their setup attachments and colours, the image placements of each
// slot, and the named animations with their keyed timelines. It knows nothing of textures or
// nodes; Skeleton (a pose) and AnimationState (tracks, queues, mixes) work on it, and
// SkeletonAnimation (the node) owns one per instance.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// How a key moves towards the next key.
enum class SkeletonCurve : uint8_t {
    Linear,   // straight interpolation (the default)
    Stepped,  // holds its value until the next key
    Smooth,   // ease in-out (smoothstep)
};

struct SkeletonBoneData {
    std::string name;
    int parent = -1;  // index of the parent bone, -1 for a root
    float x = 0.0f;   // offset from the parent, skeleton pixels
    float y = 0.0f;
    float rotation = 0.0f;  // degrees, counter-clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float length = 0.0f;  // informative (tools draw the bone with it)
};

struct SkeletonSlotData {
    std::string name;
    int bone = 0;            // index of the bone it rides on
    std::string attachment;  // setup image name, empty when the slot starts hidden
    uint8_t r = 255;         // setup colour, tint and alpha of the images
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    bool additive = false;  // drawn with additive blending
};

// Where an image of a slot sits on its bone.
struct SkeletonAttachmentData {
    std::string name;  // the image (frame) name in the skeleton's atlas
    float x = 0.0f;    // centre of the image in bone space, skeleton pixels
    float y = 0.0f;
    float rotation = 0.0f;  // degrees, counter-clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

struct SkeletonVec2Key {
    float time = 0.0f;  // seconds
    float x = 0.0f;
    float y = 0.0f;
    SkeletonCurve curve = SkeletonCurve::Linear;
};

struct SkeletonFloatKey {
    float time = 0.0f;
    float value = 0.0f;
    SkeletonCurve curve = SkeletonCurve::Linear;
};

struct SkeletonAttachmentKey {
    float time = 0.0f;
    std::string name;  // empty hides the slot
};

struct SkeletonBoneTimeline {
    int bone = 0;
    std::vector<SkeletonVec2Key> translate;  // added to the setup offset
    std::vector<SkeletonFloatKey> rotate;    // degrees added to the setup rotation
    std::vector<SkeletonVec2Key> scale;      // multiplies the setup scale
};

struct SkeletonSlotTimeline {
    int slot = 0;
    std::vector<SkeletonFloatKey> alpha;  // 0..1, multiplies the setup alpha
    std::vector<SkeletonAttachmentKey> attachment;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0.0f;  // the last key time
    std::vector<SkeletonBoneTimeline> bones;
    std::vector<SkeletonSlotTimeline> slots;
};

class SkeletonData {
public:
    // Parses a skeleton from JSON text. nullptr when the text is not JSON or not a usable
    // skeleton; `error` then says why in a few words. Values of the wrong type fall back to
    // their defaults; keys and bones that refer to unknown names are skipped.
    static std::unique_ptr<SkeletonData> parse(const std::string& json, std::string& error);

    [[nodiscard]] float getWidth() const { return width_; }
    [[nodiscard]] float getHeight() const { return height_; }
    [[nodiscard]] float getFps() const { return fps_; }
    // The box's bottom-left corner in skeleton space (default: (-width / 2, 0), which puts the
    // origin at the bottom centre of the box).
    [[nodiscard]] float getBoxX() const { return boxX_; }
    [[nodiscard]] float getBoxY() const { return boxY_; }

    [[nodiscard]] const std::vector<SkeletonBoneData>& getBones() const { return bones_; }
    [[nodiscard]] const std::vector<SkeletonSlotData>& getSlots() const { return slots_; }
    // Bone or slot index by name, -1 when unknown.
    [[nodiscard]] int findBone(const std::string& name) const;
    [[nodiscard]] int findSlot(const std::string& name) const;

    // The placement of an image in a slot, nullptr when the slot has no such image.
    [[nodiscard]] const SkeletonAttachmentData* findAttachment(int slot,
                                                               const std::string& name) const;

    // An animation by name, nullptr when unknown.
    [[nodiscard]] const SkeletonAnimationData* findAnimation(const std::string& name) const;
    [[nodiscard]] const std::map<std::string, SkeletonAnimationData>& getAnimations() const {
        return animations_;
    }

private:
    float width_ = 0.0f;  // the skeleton's box, skeleton pixels
    float height_ = 0.0f;
    float boxX_ = 0.0f;  // the box's bottom-left corner in skeleton space
    float boxY_ = 0.0f;
    float fps_ = 30.0f;                    // informative
    std::vector<SkeletonBoneData> bones_;  // parents before children
    std::vector<SkeletonSlotData> slots_;  // draw order, back first
    std::vector<std::map<std::string, SkeletonAttachmentData>> attachments_;  // per slot
    std::map<std::string, SkeletonAnimationData> animations_;
    std::map<std::string, int> boneIndex_;  // name -> index into bones_
    std::map<std::string, int> slotIndex_;  // name -> index into slots_

    friend class SkeletonParser;
};

}  // namespace engine
