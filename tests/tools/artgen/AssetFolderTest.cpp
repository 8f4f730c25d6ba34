// The generated asset folder holds every name the game asks for, and every atlas is a
// well-formed property list whose frames lie inside its texture.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tools/artgen/TestSupport.h"
#include "tools/artgen/Layout.h"

namespace artgen::test {
namespace {

namespace fs = std::filesystem;

// gtest builds a new fixture object for each TEST_F, so every test below gets its own freshly read
// name lists and none can disturb another's.
class AssetFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come first, because the next line searches exactly the atlases that this call
        // lists.
        required_ = requiredNames(levelWords());
        frames_ = allFrames(required_.atlases);
    }
    RequiredNames required_;
    // Maps a frame name to the atlas that holds it, as a path relative to the generated folder.
    // Tests that need only presence use count(); the mock-up tests build the same map and open the
    // atlas it names.
    std::map<std::string, std::string> frames_;
};

TEST_F(AssetFolder, EveryRequiredFileExistsAndIsNotEmpty) {
    ASSERT_FALSE(required_.files.empty());
    for (const std::string& f : required_.files) {
        // The error_code overload of file_size does not throw on a missing file but returns the
        // largest value, so such a file is reported by the exists check alone and the loop goes on
        // to the next name.
        std::error_code ec;
        EXPECT_TRUE(fs::exists(generated(f))) << f;
        EXPECT_GT(fs::file_size(generated(f), ec), 0u) << f;
    }
}

TEST_F(AssetFolder, EveryRequiredFrameIsInSomeAtlas) {
    for (const std::string& f : required_.frames) EXPECT_TRUE(frames_.count(f)) << f;
}

TEST_F(AssetFolder, MagicRayFramesStartAtZeroAndHaveNoGap) {
    // The board plays "vfx_magic_%02zd.png" from 00 until a name is missing.
    int n = 0;
    while (frames_.count(fmt("vfx_magic_%02d.png", n))) ++n;
    // n is now the length of the unbroken run from 00. With frames 00 to 05 present, n is 6, and
    // the loop below checks that 07 to 25 are absent: a frame after the gap would never be played.
    EXPECT_GE(n, 4);
    for (int i = n + 1; i < n + 20; ++i) EXPECT_FALSE(frames_.count(fmt("vfx_magic_%02d.png", i)));
}

TEST_F(AssetFolder, PlanetsOfTheLevelsHaveButtonsAndBackgrounds) {
    LevelWords words = levelWords();
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(words.planets.empty());
    for (const std::string& p : words.planets) {
        // A planet needs two kinds of art: its button is a frame inside an atlas, its background a
        // picture file of its own.
        EXPECT_TRUE(frames_.count("map_" + p + ".png")) << p;
        EXPECT_TRUE(fs::exists(generated("backgrounds/" + backgroundFile(p)))) << p;
    }
}

// Every atlas, skeleton atlases included.
std::vector<std::string> everyAtlas() {
    // Called while gtest registers the parameterised tests, before any fixture exists, so it
    // builds its own list instead of using AssetFolder's.
    RequiredNames r = requiredNames(levelWords());
    std::vector<std::string> all = r.atlases;
    for (const auto& [base, anims] : r.skeletons) all.push_back(base + ".atlas");
    return all;
}

// The parameter is an atlas path relative to the generated folder. Each atlas is a test of its
// own, so a failed ASSERT ends the checks of that atlas only.
class AtlasFile : public ::testing::TestWithParam<std::string> {};

TEST_P(AtlasFile, ParsesAndFramesLieInsideTheTexture) {
    const std::string rel = GetParam();
    Plist p(generated(rel));
    ASSERT_TRUE(isType(p.root, PLIST_DICT)) << rel;
    plist_t meta = at(p.root, "metadata");
    ASSERT_TRUE(isType(at(meta, "texture"), PLIST_STRING));
    ASSERT_TRUE(isType(at(meta, "width"), PLIST_UINT));
    ASSERT_TRUE(isType(at(meta, "height"), PLIST_UINT));
    EXPECT_EQ(intOf(at(meta, "version")), 1);
    // The texture name is resolved against the atlas's own folder: for "items/items.plist" the
    // picture is looked for in "items/".
    fs::path texture = fs::path(generated(rel)).parent_path() / strOf(at(meta, "texture"));
    auto [tw, th] = pngSize(texture.string());
    // Everything below compares with the real picture size, so an unusable size ends the test
    // here.
    ASSERT_GT(tw, 0) << texture;
    EXPECT_EQ(tw, intOf(at(meta, "width")));
    EXPECT_EQ(th, intOf(at(meta, "height")));
    EXPECT_LE(tw, 4096);
    EXPECT_LE(th, 4096);
    plist_t fr = at(p.root, "frames");
    std::vector<std::string> names = keysOf(fr);
    ASSERT_FALSE(names.empty());
    // No two frames share texture pixels.
    struct Box {
        int64_t x, y, w, h;
    };
    std::vector<std::pair<std::string, Box>> boxes;
    for (const std::string& n : names) {
        plist_t f = at(fr, n.c_str());
        boxes.push_back(
            {n, {intOf(at(f, "x")), intOf(at(f, "y")), intOf(at(f, "w")), intOf(at(f, "h"))}});
    }
    // Starting j at i + 1 visits each pair once and never compares a frame with itself: 4 frames
    // give 6 comparisons.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &a = boxes[i].second, &b = boxes[j].second;
            // Two boxes are apart when one ends at or before the other's start on either axis.
            // Touching edges are allowed: a box with x 0 and w 10 is apart from one at x 10, but
            // shares a column with one at x 9.
            bool apart =
                a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << boxes[i].first << " overlaps " << boxes[j].first;
        }
    for (const std::string& n : names) {
        plist_t f = at(fr, n.c_str());
        for (const char* k : {"x", "y", "w", "h", "sourceW", "sourceH"})
            ASSERT_TRUE(isType(at(f, k), PLIST_UINT)) << n << " " << k;
        ASSERT_TRUE(isType(at(f, "rotated"), PLIST_BOOLEAN)) << n;
        ASSERT_TRUE(isType(at(f, "offsetX"), PLIST_REAL)) << n;
        ASSERT_TRUE(isType(at(f, "offsetY"), PLIST_REAL)) << n;
        uint8_t rotated = 0;
        plist_get_bool_val(at(f, "rotated"), &rotated);
        int64_t x = intOf(at(f, "x")), y = intOf(at(f, "y")), w = intOf(at(f, "w")),
                h = intOf(at(f, "h"));
        // The file stores w and h of the upright picture, while a rotated frame lies on its side
        // in the texture. A 30 by 50 frame at x 100 then reaches x 150 and takes 30 rows. Only
        // these local copies are swapped; the source size checks below read the upright values
        // again.
        if (rotated) std::swap(w, h);
        EXPECT_GE(x, 0) << n;
        EXPECT_GE(y, 0) << n;
        EXPECT_GT(w, 0) << n;
        EXPECT_LE(x + w, tw) << n;
        EXPECT_LE(y + h, th) << n;
        // The trimmed rectangle fits inside the untrimmed one where its offset puts it.
        double ox = realOf(at(f, "offsetX")), oy = realOf(at(f, "offsetY"));
        int64_t sw = intOf(at(f, "sourceW")), sh = intOf(at(f, "sourceH"));
        // The offset runs from the centre of the untrimmed picture to the centre of the trimmed
        // one, so the far edge lies |offset| + w/2 from the centre and must stay within sourceW/2;
        // both sides are doubled here. With sourceW 100 and w 40, an offset of 30 gives 100 and
        // fits, while 31 gives 102 and exceeds the limit of 101.
        EXPECT_LE(std::abs(ox) * 2 + intOf(at(f, "w")), sw + 1.0) << n;
        EXPECT_LE(std::abs(oy) * 2 + intOf(at(f, "h")), sh + 1.0) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Generated, AtlasFile, ::testing::ValuesIn(everyAtlas()),
                         [](const auto& tp) {
                             std::string n = tp.param;
                             // gtest accepts only letters, digits and underscores in these names,
                             // and they must be unique: "items/items.plist" becomes
                             // "items_items_plist". The cast is needed because isalnum is
                             // undefined for negative char values.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST(MockupFrames, KeepTheirPlaceOnTheFullScreen) {
    // A frame cut from a mock-up keeps the mock-up's size, and its centre lies inside its
    // element's box, so a screen that places it by its offset puts it where the mock-up
    // shows it.
    RequiredNames r = requiredNames(levelWords());
    int checked = 0;
    for (const std::string& a : r.atlases) {
        Plist p(generated(a));
        plist_t fr = at(p.root, "frames");
        for (const std::string& n : keysOf(fr)) {
            // Frames with no element in the layout have no place on the screen to compare with.
            if (!hasElement(n)) continue;
            plist_t f = at(fr, n.c_str());
            EXPECT_EQ(intOf(at(f, "sourceW")), kDesignWidth) << n;
            EXPECT_EQ(intOf(at(f, "sourceH")), kDesignHeight) << n;
            const Element& e = element(n);
            // Offsets count from the screen's centre, so adding half the design size turns them
            // into the layout's coordinates, where e.x and e.y are the centre of the element. An
            // element at x 300 with width 100 accepts centres from 249.5 to 350.5.
            double cx = kDesignWidth / 2.0 + realOf(at(f, "offsetX"));
            double cy = kDesignHeight / 2.0 + realOf(at(f, "offsetY"));
            EXPECT_NEAR(cx, e.x, e.w / 2 + 0.5) << n;
            EXPECT_NEAR(cy, e.y, e.h / 2 + 0.5) << n;
            ++checked;
        }
    }
    // Guards against a pass by default: if names stopped matching the layout, the loop would skip
    // nearly everything without an error.
    EXPECT_GT(checked, 150);
}

TEST(MockupFrames, PressedTwinsShareTheirReleasedFramesRectangle) {
    // Screens clear both offsets and place both images at the released frame's position.
    RequiredNames r = requiredNames(levelWords());
    std::map<std::string, std::string> frames = allFrames(r.atlases);
    int pairs = 0;
    for (const auto& [name, atlas] : frames) {
        const std::string tail = "_down.png";
        // The length test comes first because the subtraction after it is unsigned and would wrap
        // for a shorter name. compare returns 0 on a match, so any other result skips the frame.
        if (name.size() <= tail.size() ||
            name.compare(name.size() - tail.size(), tail.size(), tail))
            continue;
        // "play_down.png" gives "play.png". A pressed frame without such a partner is skipped
        // rather than failed.
        std::string released = name.substr(0, name.size() - tail.size()) + ".png";
        if (!frames.count(released)) continue;
        // The twins may sit in different atlases, so each one is opened through its own entry in
        // the map.
        Plist pa(generated(frames[released])), pb(generated(atlas));
        plist_t fa = at(at(pa.root, "frames"), released.c_str());
        plist_t fb = at(at(pb.root, "frames"), name.c_str());
        EXPECT_EQ(intOf(at(fa, "w")), intOf(at(fb, "w"))) << name;
        EXPECT_EQ(intOf(at(fa, "h")), intOf(at(fb, "h"))) << name;
        EXPECT_DOUBLE_EQ(realOf(at(fa, "offsetX")), realOf(at(fb, "offsetX"))) << name;
        EXPECT_DOUBLE_EQ(realOf(at(fa, "offsetY")), realOf(at(fb, "offsetY"))) << name;
        ++pairs;
    }
    EXPECT_GE(pairs, 15);
}

TEST(MockupFrames, PicturesShownOnPositionsOfTheirOwnHaveNoOffset) {
    // Prizes, praise words and rays are placed by code, sometimes before any screen cleared
    // their offsets (a new player's first level): they must sit on the mock-up's centre.
    RequiredNames r = requiredNames(levelWords());
    std::map<std::string, std::string> frames = allFrames(r.atlases);
    std::vector<std::string> names = {"txt_you_won.png", "txt_great.png", "txt_cosmically.png",
                                      "txt__futuristic.png", "trophy_rays.png"};
    for (const std::string& p : prizes()) names.push_back("daily_lottery_" + p + ".png");
    for (const std::string& n : names) {
        // Has to stop the test before frames[n] below, which would insert an empty path for a
        // missing name.
        ASSERT_TRUE(frames.count(n)) << n;
        Plist p(generated(frames[n]));
        plist_t f = at(at(p.root, "frames"), n.c_str());
        EXPECT_NEAR(realOf(at(f, "offsetX")), 0.0, 1.0) << n;
        EXPECT_NEAR(realOf(at(f, "offsetY")), 0.0, 1.0) << n;
    }
}

TEST(ParticleFiles, HoldTheirKeysAndTextures) {
    for (const char* rel : {"vfx/vfx_confetti.plist", "vfx/rocket_smoke.plist",
                            "vfx/vfx_spark.plist", "vfx/vfx_fuse.plist"}) {
        Plist p(generated(rel));
        ASSERT_TRUE(isType(p.root, PLIST_DICT)) << rel;
        std::string tex = strOf(at(p.root, "texture"));
        EXPECT_TRUE(fs::exists(fs::path(generated(rel)).parent_path() / tex)) << rel;
        // The plist type must be real: a whole number written as an integer fails here even if its
        // value is right.
        for (const char* k : {"emissionRate", "duration", "lifespan", "speed", "startSize"})
            EXPECT_TRUE(isType(at(p.root, k), PLIST_REAL)) << rel << " " << k;
        EXPECT_TRUE(isType(at(p.root, "maxParticles"), PLIST_UINT)) << rel;
        plist_t c = at(p.root, "startColor");
        ASSERT_TRUE(isType(c, PLIST_ARRAY)) << rel;
        EXPECT_EQ(plist_array_get_size(c), 4u);
        EXPECT_GT(intOf(at(p.root, "maxParticles")), 0);
    }
}

TEST(Sounds, AreMp3Files) {
    for (const std::string& s : sounds()) {
        std::string d = readFile(generated("audio/" + s + ".mp3"));
        // Also makes the reads of d[0] and d[1] below valid, so it must be an ASSERT.
        ASSERT_GT(d.size(), 1000u) << s;
        bool id3 = d.compare(0, 3, "ID3") == 0;
        // An MP3 starts with an ID3 tag or directly with a frame, whose first eleven bits are all
        // set: 0xff, then the top three bits of the next byte. 0xfb & 0xe0 is 0xe0, so ff fb
        // passes. The casts matter where char is signed.
        bool sync = uint8_t(d[0]) == 0xff && (uint8_t(d[1]) & 0xe0) == 0xe0;
        EXPECT_TRUE(id3 || sync) << s;
    }
}

}  // namespace
}  // namespace artgen::test
