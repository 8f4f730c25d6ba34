// The skeleton format reader and pose evaluation: setup pose, keyed values at chosen times
// under each curve, world transforms through the hierarchy, attachments and alpha, and bad
// input (malformed text, wrong types, every file of the JSON corpus).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "SkeletonFixture.h"
#include "engine/fx/Skeleton.h"
#include "engine/fx/SkeletonData.h"

namespace {

using engine::Skeleton;
using engine::SkeletonData;

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A failed parse thus
// comes back as null, and the callers assert on the pointer before using it.
std::unique_ptr<SkeletonData> parseFixture() {
    std::string error;
    auto data = SkeletonData::parse(fxtest::kSkeletonJson, error);
    EXPECT_TRUE(data) << error;
    return data;
}

TEST(SkeletonData, ReadsBonesSlotsAttachmentsAndAnimations) {
    auto data = parseFixture();
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->getWidth(), 200.0f);
    EXPECT_FLOAT_EQ(data->getHeight(), 300.0f);
    ASSERT_EQ(data->getBones().size(), 3u);
    // Parents are stored as indices into the same list, with -1 for a bone that has none. The
    // chain here is root, body, arm.
    EXPECT_EQ(data->getBones()[0].parent, -1);
    EXPECT_EQ(data->getBones()[1].parent, 0);
    EXPECT_EQ(data->getBones()[2].parent, 1);
    EXPECT_FLOAT_EQ(data->getBones()[1].y, 40.0f);

    ASSERT_EQ(data->getSlots().size(), 2u);
    const auto& arm = data->getSlots()[1];
    EXPECT_EQ(arm.bone, 2);
    EXPECT_EQ(arm.attachment, "arm.png");
    EXPECT_EQ(arm.r, 255);
    EXPECT_EQ(arm.g, 0);
    // The slot colour ff000080 is read as red, green, blue, alpha, which gives 255, 0, 0 and 0x80.
    EXPECT_EQ(arm.a, 0x80);
    EXPECT_TRUE(arm.additive);

    const auto* placement = data->findAttachment(1, "arm.png");
    ASSERT_TRUE(placement);
    EXPECT_FLOAT_EQ(placement->x, 5.0f);
    EXPECT_FLOAT_EQ(placement->rotation, 90.0f);
    EXPECT_FLOAT_EQ(placement->scaleX, 2.0f);
    EXPECT_FLOAT_EQ(placement->scaleY, 1.0f);
    // Attachments are looked up per slot: body.png exists in the skeleton, but not under slot 1,
    // so the answer is null.
    EXPECT_EQ(data->findAttachment(1, "body.png"), nullptr);

    ASSERT_TRUE(data->findAnimation("slide"));
    EXPECT_FLOAT_EQ(data->findAnimation("slide")->duration, 2.0f);
    EXPECT_FLOAT_EQ(data->findAnimation("happy")->duration, 0.5f);
    EXPECT_FLOAT_EQ(data->findAnimation("blink")->duration, 1.0f);
    EXPECT_EQ(data->findAnimation("nope"), nullptr);
}

TEST(SkeletonData, SkipsWhatRefersToUnknownNamesAndDefaultsWrongTypes) {
    // One usable root and one usable child hidden among entries that must be dropped one at a
    // time: an unknown parent, a repeated name, a bare number, a slot on a missing bone, and
    // attachments and keys that lead nowhere. The parse as a whole still has to succeed.
    const char* json = R"({
      "bones": [ { "name": "root", "x": "seven", "scaleX": true },
                 { "name": "orphan", "parent": "ghost" },
                 { "name": "child", "parent": "root", "y": 3 },
                 { "name": "root" },
                 42 ],
      "slots": [ { "name": "s", "bone": "ghost" }, { "name": "t", "bone": "child",
                   "color": "zz" } ],
      "attachments": { "ghost": { "a.png": {} }, "t": { "b.png": 5 } },
      "animations": { "a": { "bones": { "ghost": { "rotate": [ { "time": 1, "angle": 5 } ] },
                                        "child": { "rotate": [ "x", { "time": 2, "angle": 5 },
                                                               { "time": -4, "angle": 1 } ] } } },
                      "b": 3 }
    })";
    std::string error;
    auto data = SkeletonData::parse(json, error);
    ASSERT_TRUE(data) << error;
    // Of five entries, root and child stay. orphan names a parent that does not exist, the second
    // root repeats a name, and 42 is not an object.
    ASSERT_EQ(data->getBones().size(), 2u);
    // A value of the wrong type counts as absent, so x falls back to 0 and scaleX to 1. A scale of
    // 0 would make the bone's images collapse.
    EXPECT_FLOAT_EQ(data->getBones()[0].x, 0.0f);
    EXPECT_FLOAT_EQ(data->getBones()[0].scaleX, 1.0f);
    EXPECT_EQ(data->getBones()[1].name, "child");
    // Slot s is dropped, so t moves up to index 0. That is the index used for the attachment
    // lookup below.
    ASSERT_EQ(data->getSlots().size(), 1u);
    EXPECT_EQ(data->getSlots()[0].r, 255);  // bad colour: white
    EXPECT_EQ(data->findAttachment(0, "b.png"), nullptr);
    const auto* anim = data->findAnimation("a");
    ASSERT_TRUE(anim);
    ASSERT_EQ(anim->bones.size(), 1u);
    // The string among the keys is dropped and the other two stay. Time -4 becomes 0 and moves
    // ahead of the key at 2, although it was written after it.
    ASSERT_EQ(anim->bones[0].rotate.size(), 2u);
    EXPECT_FLOAT_EQ(anim->bones[0].rotate[0].time, 0.0f);  // negative time clamped, sorted
    EXPECT_FLOAT_EQ(anim->duration, 2.0f);
    EXPECT_EQ(data->findAnimation("b"), nullptr);
}

// The name becomes part of the gtest name, so it must be unique in the list and use letters,
// digits and underscores only.
struct BadSkeleton {
    const char* name;
    const char* text;
};

class SkeletonDataRejects : public ::testing::TestWithParam<BadSkeleton> {};

// Null alone is not enough: the caller needs a reason to log, so the error text must be filled in
// as well.
TEST_P(SkeletonDataRejects, WithAReason) {
    std::string error;
    auto data = SkeletonData::parse(GetParam().text, error);
    EXPECT_EQ(data, nullptr);
    EXPECT_FALSE(error.empty());
}

// unnamed_bones marks the limit of skipping bad entries: the array is there, but no bone is left
// once the nameless ones are gone, so the file is refused. trailing_garbage is a complete skeleton
// followed by one stray character.
INSTANTIATE_TEST_SUITE_P(
    BadInput, SkeletonDataRejects,
    ::testing::Values(BadSkeleton{"empty", ""}, BadSkeleton{"truncated", R"({"bones": [)"},
                      BadSkeleton{"array_root", "[1, 2]"}, BadSkeleton{"no_bones", "{}"},
                      BadSkeleton{"bones_not_array", R"({"bones": {"name": "root"}})"},
                      BadSkeleton{"unnamed_bones", R"({"bones": [{}, {"x": 1}]})"},
                      BadSkeleton{"trailing_garbage", R"({"bones": [{"name": "r"}]} x)"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(SkeletonData, SurvivesEveryFileOfTheJsonCorpus) {
    std::filesystem::path dir = std::filesystem::path(VANTILE_CORPORA_DIR) / "json";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        // For an empty file this inserts nothing and sets the stream's fail bit, but str() still
        // returns an empty string, which the parser then has to refuse.
        text << in.rdbuf();
        std::string error;
        auto data = SkeletonData::parse(text.str(), error);
        // None of them is a skeleton with bones; each is refused with a reason.
        EXPECT_EQ(data, nullptr) << entry.path();
        EXPECT_FALSE(error.empty()) << entry.path();
        ++files;
    }
    // Guards against passing without testing anything, for instance when the directory is there
    // but holds few or no files.
    EXPECT_GT(files, 300);
}

// --- Pose evaluation -------------------------------------------------------------------

struct PoseCase {
    const char* animation;
    float time;
    bool loop;
    // Expected local rotation in degrees. The turn animations go from 0 to 90 over one second, so
    // under a linear curve the value is 90 times the time.
    float armRotation;
};

class SkeletonRotation : public ::testing::TestWithParam<PoseCase> {};

TEST_P(SkeletonRotation, AtTime) {
    auto data = parseFixture();
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    const PoseCase& c = GetParam();
    // Full weight, so the keyed value replaces the setup rotation completely and the curve can be
    // read straight off the bone.
    skeleton.apply(*data->findAnimation(c.animation), c.time, c.loop, 1.0f);
    EXPECT_NEAR(skeleton.findBone("arm")->rotation, c.armRotation, 1e-3f);
}

// Worked out here separately from the engine's curve, for t from 0 to 1. At 0.25 it gives 0.0625 *
// 2.5 = 0.15625, so the arm should stand at about 14.06 degrees instead of the linear 22.5.
float smoothstep(float t) {
    return t * t * (3 - 2 * t);
}

// Time 1.25 in a one-second loop counts as 0.25, hence 22.5. The stepped pair sits on both sides
// of its second key: at 0.99 the old value still holds, and at exactly 1.0 the new one applies.
INSTANTIATE_TEST_SUITE_P(
    Curves, SkeletonRotation,
    ::testing::Values(PoseCase{"turn", 0.0f, false, 0.0f}, PoseCase{"turn", 0.5f, false, 45.0f},
                      PoseCase{"turn", 0.25f, false, 22.5f}, PoseCase{"turn", 1.0f, false, 90.0f},
                      PoseCase{"turn", 3.0f, false, 90.0f},  // held at the end
                      PoseCase{"turn", 1.25f, true, 22.5f},  // wrapped
                      PoseCase{"turn_smooth", 0.25f, false, 90.0f * smoothstep(0.25f)},
                      PoseCase{"turn_smooth", 0.5f, false, 45.0f},
                      PoseCase{"turn_stepped", 0.99f, false, 0.0f},
                      PoseCase{"turn_stepped", 1.0f, false, 90.0f}),
    [](const auto& paramInfo) {
        // Hundredths are used because a test name may not contain a dot: 1.25 looping becomes
        // turn_at_125_looping. The suffix keeps looping and held cases at the same time apart.
        return std::string(paramInfo.param.animation) + "_at_" +
               std::to_string(static_cast<int>(paramInfo.param.time * 100)) +
               (paramInfo.param.loop ? "_looping" : "");
    });

TEST(Skeleton, TranslateAddsAndScaleMultipliesTheSetupPose) {
    auto data = parseFixture();
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    skeleton.apply(*data->findAnimation("slide"), 1.0f, false, 1.0f);
    const auto* body = skeleton.findBone("body");
    EXPECT_FLOAT_EQ(body->x, 50.0f);
    // The setup y of 40 plus the keyed offset of -10. Taking the key as an absolute position would
    // put the body at -10.
    EXPECT_FLOAT_EQ(body->y, 40.0f - 10.0f);
    EXPECT_FLOAT_EQ(body->scaleX, 1.5f);
    EXPECT_FLOAT_EQ(body->scaleY, 0.75f);
    skeleton.setToSetupPose();
    // body is the pointer found before the reset, so this also relies on setToSetupPose changing
    // the bones in place instead of building new ones.
    EXPECT_FLOAT_EQ(body->x, 0.0f);
    EXPECT_FLOAT_EQ(body->y, 40.0f);
}

TEST(Skeleton, WeightMovesPartWay) {
    auto data = parseFixture();
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    // With weight 0.25 the arm goes a quarter of the way from its setup rotation of 0 to the keyed
    // 90, which is 22.5. Fades between animations depend on this partial step.
    skeleton.apply(*data->findAnimation("raise"), 0.0f, true, 0.25f);
    EXPECT_NEAR(skeleton.findBone("arm")->rotation, 22.5f, 1e-4f);
}

TEST(Skeleton, WorldTransformsFollowTheHierarchy) {
    auto data = parseFixture();
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    // body turned a quarter counter-clockwise: the arm's offset (10, 0) points up.
    skeleton.bones()[1].rotation = 90.0f;
    skeleton.bones()[1].scaleX = 2.0f;
    // Changes to a bone's local values do not show in world until this call, so it must come after
    // the last edit and before any point is mapped.
    skeleton.updateWorldTransforms();
    float x, y;
    skeleton.findBone("arm")->world.apply(0.0f, 0.0f, x, y);
    EXPECT_NEAR(x, 0.0f, 1e-4f);
    // The offset (10, 0) is first stretched by the body's scale to (20, 0), then turned to (0,
    // 20), then moved by the body's place at (0, 40). Turning before scaling would leave it at 50.
    EXPECT_NEAR(y, 40.0f + 20.0f, 1e-4f);
    // A point 1 along the arm's own x goes the same way.
    skeleton.findBone("arm")->world.apply(1.0f, 0.0f, x, y);
    EXPECT_NEAR(x, 0.0f, 1e-4f);
    // One unit along the arm makes 11 in the body's space, and 11 * 2 + 40 = 62, so the parent's
    // scale reaches points on the child too.
    EXPECT_NEAR(y, 62.0f, 1e-4f);
}

TEST(Skeleton, SlotAlphaAndAttachmentKeys) {
    auto data = parseFixture();
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    const auto& blink = *data->findAnimation("blink");
    struct Expect {
        float time;
        float alpha;
        const char* attachment;
    };
    // The alpha falls evenly from 1 to 0 over the second, so it equals 1 minus the time.
    // Attachment names do not blend: the latest key passed decides, and an empty name means
    // nothing is shown.
    for (Expect e : {Expect{0.25f, 0.75f, "arm.png"}, Expect{0.6f, 0.4f, "arm_open.png"},
                     Expect{0.8f, 0.2f, ""}}) {
        // Resetting first makes each time independent of the one before, so that the switched or
        // hidden image does not carry over.
        skeleton.setToSetupPose();
        skeleton.apply(blink, e.time, false, 1.0f);
        EXPECT_NEAR(skeleton.findSlot("arm")->alpha, e.alpha, 1e-4f) << e.time;
        EXPECT_EQ(skeleton.findSlot("arm")->attachment, e.attachment) << e.time;
    }
    skeleton.setToSetupPose();
    EXPECT_EQ(skeleton.findSlot("arm")->attachment, "arm.png");
    // This is a factor separate from the slot colour: it rests at 1 even though the arm's own
    // colour alpha is 0x80.
    EXPECT_FLOAT_EQ(skeleton.findSlot("arm")->alpha, 1.0f);
}

}  // namespace

namespace {

// Damaged copies of a good skeleton (bytes flipped, cut short, numbers made huge) either
// parse or are refused; whatever parses can be posed at any time without trouble.
TEST(SkeletonData, DamagedFilesParseOrAreRefusedAndPoseSafely) {
    const std::string good = fxtest::kSkeletonJson;
    // The fixed seed makes every run damage the text in the same way, so a failing round can be
    // repeated.
    std::mt19937 rng(20261222);
    int parsed = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        switch (round % 3) {
            case 0:  // a few bytes replaced
                // Up to four positions change, since the same one may be picked twice. The
                // replacements are mostly JSON punctuation and number characters, which tend to
                // get further into the parser than random bytes.
                for (int i = 0; i < 4; ++i)
                    text[rng() % text.size()] = static_cast<char>("{}[]\",:0-9e.n"[rng() % 13]);
                break;
            case 1:  // cut short
                // The new length is at least one byte shorter than the text and may be 0, so the
                // empty input turns up here as well.
                text.resize(rng() % text.size());
                break;
            default: {  // a number turned huge or odd
                size_t at = text.find_first_of("0123456789", rng() % text.size());
                // Odd rounds put 1e39 in front of a digit, so that 5 becomes 1e395, far too large
                // for a float; even rounds turn it into -0.0005. If no digit follows the chosen
                // place, the text stays undamaged and should simply parse.
                if (at != std::string::npos) text.insert(at, round % 2 ? "1e39" : "-0.000");
            }
        }
        std::string error;
        auto data = engine::SkeletonData::parse(text, error);
        if (!data) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ++parsed;
        engine::Skeleton skeleton(*data);
        // No values are checked in here, because damaged keys have no known right pose. The point
        // is that posing ends normally even with odd times, durations and scales.
        for (const auto& [name, anim] : data->getAnimations()) {
            // 7.5 lies well beyond the fixture's durations seen above, so the looping call has to
            // wrap and the other has to hold its last key.
            for (float t : {0.0f, 0.3f, 1.0f, 7.5f}) {
                skeleton.setToSetupPose();
                // The half-weight looping pose is followed by a full-weight one without a reset,
                // so the second also starts from whatever odd values the first left behind.
                skeleton.apply(anim, t, true, 0.5f);
                skeleton.apply(anim, t, false, 1.0f);
                skeleton.updateWorldTransforms();
            }
        }
    }
    // Makes sure that enough damaged copies get through for the posing part to be exercised, and
    // not just the refusals.
    EXPECT_GT(parsed, 100);
}

}  // namespace
