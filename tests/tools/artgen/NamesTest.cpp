// The naming rules: level words drive the planet and mascot names, odd words are refused,
// and the crack stages follow the board's stage rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/TempDir.h"
#include "profile/languages/Languages.h"
#include "tests/tools/artgen/TestSupport.h"
#include "tools/artgen/Layout.h"

namespace artgen::test {
namespace {

namespace fs = std::filesystem;

// Each test gets a temporary folder of its own and writes into it just the level files it needs,
// so the words found come from the test alone and not from the packaged levels.
class LevelFolder : public ::testing::Test {
protected:
    // dir_ is only a path into the folder that temp_ holds, so temp_ has to live as long as dir_
    // is used.
    void SetUp() override { dir_ = temp_.path(); }
    // Writes a level cut down to its header line and two empty lists (spawn and goals), without a
    // grid: the words must be found from the header alone. The number is padded to three digits,
    // so level(1, ...) makes level_001.txt.
    void level(int n, const std::string& header) {
        std::ofstream(dir_ / fmt("level_%03d.txt", n)) << header << "\n0\n0\n";
    }
    engine::testing::TempDir temp_{"vantile-artgen-levels"};
    fs::path dir_;
};

// Levels 1 and 2 give their words. Level 3 is missing, so reading ends there and the words of
// level 4 must not turn up.
TEST_F(LevelFolder, WordsComeFromEveryLevelUpToTheFirstGap) {
    level(1, "1 20 robot mars");
    level(2, "2 20 squid saturn");
    level(4, "4 20 ghost venus");  // after the gap: never read
    LevelWords w = readLevelWords(dir_.string());
    EXPECT_EQ(w.mascots, (std::set<std::string>{"robot", "squid"}));
    EXPECT_EQ(w.planets, (std::set<std::string>{"mars", "saturn"}));
}

// A refused word drops out by itself: it neither ends the reading nor hides the next level.
// "../evil" has dots and a slash and "Mars" a capital, so level 1 adds nothing, while "moon_2"
// shows that digits and underscores pass.
TEST_F(LevelFolder, OddWordsAreSkipped) {
    level(1, "1 20 ../evil Mars");
    level(2, "2 20 cat moon_2");
    LevelWords w = readLevelWords(dir_.string());
    EXPECT_EQ(w.mascots, (std::set<std::string>{"cat"}));
    EXPECT_EQ(w.planets, (std::set<std::string>{"moon_2"}));
}

// The words are set by hand here, so the result depends on them alone. With saturn as the single
// planet, map_mars.png must be absent, which proves that planet pictures follow the words and are
// not a fixed list.
TEST(RequiredNames, NewWordsNeedTheirOwnPictures) {
    LevelWords w;
    w.mascots = {"squid"};
    w.planets = {"saturn"};
    RequiredNames r = requiredNames(w);
    auto has = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    EXPECT_TRUE(has(r.frames, "map_saturn.png"));
    EXPECT_TRUE(has(r.files, "backgrounds/" + backgroundFile("saturn")));
    EXPECT_TRUE(r.skeletons.count("animations/space_squid_export_small"));
    EXPECT_FALSE(has(r.frames, "map_mars.png"));
}

// One row of the stage table: the arguments of lastStage and the stage it must return.
struct StageCase {
    int kind, layers;
    bool bottom;
    int last;
};

class Stages : public ::testing::TestWithParam<StageCase> {};

TEST_P(Stages, LastStageFollowsTheCrackRule) {
    const StageCase& c = GetParam();
    EXPECT_EQ(lastStage(c.kind, c.layers, c.bottom), c.last);
}

// In each row the last stage equals the number of layers; kinds 34 and 35 are the rows that pass
// the bottom flag.
INSTANTIATE_TEST_SUITE_P(Kinds, Stages,
                         ::testing::Values(StageCase{22, 3, false, 3}, StageCase{25, 5, false, 5},
                                           StageCase{55, 5, false, 5}, StageCase{34, 3, true, 3},
                                           StageCase{35, 4, true, 4}, StageCase{24, 3, false, 3}));

// Runs on the words of the real levels. The names are copied into a set because well over a
// hundred lookups follow.
TEST(RequiredNames, CoverEveryStagePictureAndPressedTwin) {
    RequiredNames r = requiredNames(levelWords());
    std::set<std::string> f(r.frames.begin(), r.frames.end());
    // The upper bounds agree with the stage table above: kind 25 ends at stage 5 and kind 35 at
    // stage 4. Stage numbers have two digits here, as in obj_25_01.png, while the star frames
    // below are not padded.
    for (int s = 1; s <= 5; ++s) EXPECT_TRUE(f.count(fmt("obj_25_%02d.png", s))) << s;
    for (int s = 1; s <= 4; ++s) EXPECT_TRUE(f.count(fmt("obj_35_%02d.png", s))) << s;
    for (const char* b : {"button_1", "button_2", "button_3", "button_4", "daily_lottery_button"}) {
        EXPECT_TRUE(f.count(std::string(b) + ".png")) << b;
        EXPECT_TRUE(f.count(std::string(b) + "_down.png")) << b;
    }
    for (int n = 1; n <= 60; ++n) EXPECT_TRUE(f.count(fmt("star_%d.png", n)));
    for (const vantile::Language& l : vantile::kLanguages)
        EXPECT_TRUE(f.count("ui_flag_" + std::string(l.code) + ".png")) << l.code;
    EXPECT_TRUE(f.count("trophy_badge_05_silver.png"));
}

}  // namespace
}  // namespace artgen::test

namespace artgen::test {
namespace {

// A name may have one box over all mockups together, since seen is shared by them, and each box
// must lie fully on the design screen.
TEST(Mockups, ElementsAreUniqueAndInsideTheScreen) {
    std::set<std::string> seen;
    for (const Mockup& m : mockups())
        for (const Element& e : m.elements) {
            EXPECT_TRUE(seen.insert(e.name).second) << "two boxes for " << e.name;
            EXPECT_GT(e.w, 0) << e.name;
            EXPECT_GT(e.h, 0) << e.name;
            // x and y are the centre of a box, so its edges are half a width or height away: a box
            // 100 wide at x 50 just touches the left edge and passes.
            EXPECT_GE(e.x - e.w / 2, 0) << e.name;
            EXPECT_LE(e.x + e.w / 2, kDesignWidth) << e.name;
            EXPECT_GE(e.y - e.h / 2, 0) << e.name;
            EXPECT_LE(e.y + e.h / 2, kDesignHeight) << e.name;
        }
    // Guards the loops above, which would pass without checking a thing if the mockup lists were
    // empty.
    EXPECT_GT(seen.size(), 150u);
}

// A button must not jump or change size when it is pressed, so both of its pictures need equal
// boxes.
TEST(Mockups, EveryPressedButtonHasItsReleasedTwinInTheSameBox) {
    for (const Mockup& m : mockups())
        for (const Element& e : m.elements) {
            const std::string tail = "_down.png";
            // The size test comes first because the subtraction after it would wrap around for a
            // name shorter than the tail. compare gives 0 for a match, so other names are skipped.
            if (e.name.size() <= tail.size() ||
                e.name.compare(e.name.size() - tail.size(), tail.size(), tail))
                continue;
            // For example button_1_down.png becomes button_1.png.
            std::string released = e.name.substr(0, e.name.size() - tail.size()) + ".png";
            ASSERT_TRUE(hasElement(released)) << e.name;
            const Element& r = element(released);
            EXPECT_EQ(r.x, e.x) << e.name;
            EXPECT_EQ(r.y, e.y) << e.name;
            EXPECT_EQ(r.w, e.w) << e.name;
            EXPECT_EQ(r.h, e.h) << e.name;
        }
}

}  // namespace
}  // namespace artgen::test
