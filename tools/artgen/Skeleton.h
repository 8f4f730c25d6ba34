// Skeletons in the game's JSON format with their part atlas (".atlas", a property list):
// bones (parents first), slots (draw order), per-slot attachments and named animations of
// bone translate/rotate/scale and slot alpha/attachment keys. The builders make every
// creature, walker, staged blocker, the lottery mascot and the daily gift.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/artgen/Atlas.h"

namespace artgen {

struct SkBone {
    std::string name, parent;
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};
struct SkSlot {
    std::string name, bone, attachment;  // empty attachment: none in the setup pose
    std::string color = "ffffffff";
    bool additive = false;
};
struct SkAttachment {
    std::string slot, image;
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};
struct SkKey {
    double time = 0, a = 0, b = 0;  // translate x/y, rotate angle (a), scale x/y
    std::string curve = "linear";
};
struct SkAlphaKey {
    double time = 0, value = 1;
};
struct SkAttachKey {
    double time = 0;
    std::string name;  // empty: hide
};
struct SkBoneAnim {
    std::vector<SkKey> translate, rotate, scale;
};
struct SkSlotAnim {
    std::vector<SkAlphaKey> alpha;
    std::vector<SkAttachKey> attachment;
};
struct SkAnimation {
    std::map<std::string, SkBoneAnim> bones;
    std::map<std::string, SkSlotAnim> slots;
};

struct Skeleton {
    int width = 0, height = 0, fps = 30;  // the box around the figure; origin at its bottom centre
    std::vector<SkBone> bones;
    std::vector<SkSlot> slots;
    std::vector<SkAttachment> attachments;
    std::map<std::string, SkAnimation> animations;
    std::vector<Frame> parts;  // the part images, untrimmed
};

// Writes <outDir>/<base>.json, <base>.atlas and the part texture <base>.png.
bool writeSkeleton(const std::string& outDir, const std::string& base, const Skeleton& sk,
                   AtlasStats& stats);

// Builders.
Skeleton mascotSkeleton(const std::string& name);  // astronaut, robot, alien, gorilla, cat, ...
Skeleton lotteryMascotSkeleton();
Skeleton walkerSkeleton(int kind);
Skeleton stagedBlockerSkeleton(int kind, int lastStage);
Skeleton giftSkeleton();

// Draws the skeleton's setup pose, or its pose at time t of an animation, into an image of
// the skeleton's box (for contact sheets).
Image renderSetupPose(const Skeleton& sk);
Image renderPose(const Skeleton& sk, const std::string& animation, double t);

}  // namespace artgen
