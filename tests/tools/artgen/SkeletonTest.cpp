// Every skeleton parses, is consistent (parents first, slots on bones, attachments in its
// atlas, timelines on existing bones and slots) and has every animation the game plays.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <set>

#include "tests/tools/artgen/TestSupport.h"

namespace artgen::test {
namespace {

// The base is a path without extension, to which the test adds .json and .atlas. The animations
// are those that must be in the file.
struct Case {
    std::string base;
    std::vector<std::string> animations;
};

// Runs while the tests are registered, before any of them starts. The list comes from the level
// words, so a new mascot in a level adds a test case by itself.
std::vector<Case> cases() {
    std::vector<Case> v;
    for (const auto& [base, anims] : requiredNames(levelWords()).skeletons)
        v.push_back({base, anims});
    return v;
}

class SkeletonFile : public ::testing::TestWithParam<Case> {};

TEST_P(SkeletonFile, IsConsistentAndHasItsAnimations) {
    const Case& c = GetParam();
    std::string json = readFile(generated(c.base + ".json"));
    ASSERT_FALSE(json.empty()) << c.base;
    rapidjson::Document doc;
    // The iterative parser keeps its own stack, so deep nesting in the file does not use up the
    // call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str());
    ASSERT_FALSE(doc.HasParseError()) << c.base;
    ASSERT_TRUE(doc.IsObject());
    ASSERT_TRUE(doc.HasMember("skeleton") && doc["skeleton"].IsObject());
    EXPECT_GT(doc["skeleton"]["width"].GetInt(), 0);
    EXPECT_GT(doc["skeleton"]["height"].GetInt(), 0);

    std::set<std::string> bones;
    for (const auto& b : doc["bones"].GetArray()) {
        std::string name = b["name"].GetString();
        if (b.HasMember("parent")) {
            // The name is added to the set only after this check, so a bone that names itself or a
            // later bone as its parent fails.
            EXPECT_TRUE(bones.count(b["parent"].GetString())) << name;
        }
        EXPECT_TRUE(bones.insert(name).second) << "duplicate bone " << name;
    }
    ASSERT_FALSE(bones.empty());

    // The atlas is a property list, and the keys of its "frames" are the part names that
    // attachments may use.
    Plist atlas(generated(c.base + ".atlas"));
    std::vector<std::string> partNames = keysOf(at(atlas.root, "frames"));
    std::set<std::string> parts(partNames.begin(), partNames.end());
    ASSERT_FALSE(parts.empty()) << c.base;

    // Filled from the slots here and used again below, where animations may only name these slots
    // and these images.
    std::map<std::string, std::set<std::string>> slotImages;
    std::map<std::string, double> slotAlpha;  // the setup colour's alpha
    for (const auto& s : doc["slots"].GetArray()) {
        std::string name = s["name"].GetString();
        EXPECT_TRUE(bones.count(s["bone"].GetString())) << name;
        std::string colour = s.HasMember("color") ? s["color"].GetString() : "ffffffff";
        // The colour is eight hexadecimal digits with alpha last: "ffffff80" gives 0x80 = 128, and
        // 128 / 255 is about 0.5. A colour of another length counts as opaque.
        slotAlpha[name] =
            colour.size() == 8 ? std::stoi(colour.substr(6), nullptr, 16) / 255.0 : 1.0;
        // Has to stop the test, since RapidJSON does not allow indexing a member that does not
        // exist.
        ASSERT_TRUE(doc["attachments"].HasMember(name.c_str())) << name;
        for (const auto& img : doc["attachments"][name.c_str()].GetObject()) {
            EXPECT_TRUE(parts.count(img.name.GetString())) << img.name.GetString();
            slotImages[name].insert(img.name.GetString());
        }
        // A slot that starts empty has no string here, and there is then nothing to look up.
        if (s["attachment"].IsString()) {
            EXPECT_TRUE(slotImages[name].count(s["attachment"].GetString()));
        }
    }

    const auto& anims = doc["animations"];
    // Only the animations the game asks for are checked; others in the file are ignored.
    for (const std::string& a : c.animations) {
        ASSERT_TRUE(anims.HasMember(a.c_str())) << c.base << " lacks " << a;
        const auto& an = anims[a.c_str()];
        double duration = 0;
        int timelines = 0;
        if (an.HasMember("bones"))
            for (const auto& b : an["bones"].GetObject()) {
                EXPECT_TRUE(bones.count(b.name.GetString())) << a << " " << b.name.GetString();
                for (const auto& tl : b.value.GetObject()) {
                    // Starting below zero lets a first key at time 0 pass. Equal times are
                    // allowed: 0, 0.2, 0.2, 0.5 is in order, while 0.5 followed by 0.3 is not.
                    double last = -1;
                    for (const auto& k : tl.value.GetArray()) {
                        double t = k["time"].GetDouble();
                        EXPECT_GE(t, last) << a << " keys out of order";
                        last = t;
                        // Only bone keys count towards the length, so an animation needs at least
                        // one bone key later than time 0.
                        duration = std::max(duration, t);
                    }
                    ++timelines;
                }
            }
        if (an.HasMember("slots"))
            for (const auto& s : an["slots"].GetObject()) {
                std::string slot = s.name.GetString();
                EXPECT_TRUE(slotImages.count(slot)) << a << " " << slot;
                // A slot the animation shows must not stay invisible: the setup colour's
                // alpha times the animation's alpha is what the engine draws.
                double keyed = 1.0;
                // With no alpha timeline the factor stays 1; otherwise it is the highest key. An
                // opaque slot with alpha keys 0, 0.6, 0 gives 1 * 0.6 and passes, but a setup
                // alpha of 0 fails whatever the keys are.
                if (s.value.HasMember("alpha")) {
                    keyed = 0.0;
                    for (const auto& k : s.value["alpha"].GetArray())
                        keyed = std::max(keyed, k["value"].GetDouble());
                }
                // A key without a string name shows no image, so a slot with only such keys may be
                // transparent.
                bool shows = false;
                if (s.value.HasMember("attachment"))
                    for (const auto& k : s.value["attachment"].GetArray())
                        shows = shows || k["name"].IsString();
                if (shows) {
                    EXPECT_GT(slotAlpha[slot] * keyed, 0.0)
                        << c.base << " " << a << " shows " << slot << " fully transparent";
                }
                if (s.value.HasMember("attachment"))
                    for (const auto& k : s.value["attachment"].GetArray())
                        if (k["name"].IsString()) {
                            EXPECT_TRUE(slotImages[slot].count(k["name"].GetString())) << a;
                        }
                // A slot counts once however many timelines it has, while each bone timeline
                // counts by itself. The total only has to be above zero.
                ++timelines;
            }
        EXPECT_GT(timelines, 0) << c.base << " " << a << " does not move";
        EXPECT_GT(duration, 0.0) << c.base << " " << a << " has no length";
    }
}

INSTANTIATE_TEST_SUITE_P(Generated, SkeletonFile, ::testing::ValuesIn(cases()), [](const auto& tp) {
    std::string n = tp.param.base;
    // Test names allow no slashes, so animations/daily_gift becomes animations_daily_gift. The
    // cast is needed because isalnum is undefined for negative values.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(SkeletonNames, FollowTheLevelsMascotsAndTheFixedCreatures) {
    LevelWords w = levelWords();
    RequiredNames r = requiredNames(w);
    for (const std::string& m : w.mascots)
        EXPECT_TRUE(r.skeletons.count("animations/space_" + m + "_export_small")) << m;
    // These must be there even when no level names them as its mascot.
    for (const char* fixed :
         {"animations/space_gorilla_export_small", "animations/space_cat_export_small",
          "animations/VOKRA_ANIMATION", "animations/daily_gift", "items/animations/obj_55",
          "items/animations/obj_15"})
        EXPECT_TRUE(r.skeletons.count(fixed)) << fixed;
    // The staged blocker plays its stage names "01" to "05" (and "00" for no stage given).
    const auto& stages = r.skeletons.at("items/animations/obj_55");
    for (const char* s : {"00", "01", "02", "03", "04", "05"})
        EXPECT_NE(std::find(stages.begin(), stages.end(), s), stages.end()) << s;
}

}  // namespace
}  // namespace artgen::test
