// The packaged config.plist holds every key the game reads, with the right types, and
// agrees with the art: backgrounds for every planet, frames that exist, positions inside
// the mock-up's elements, and the same values the generator derives from the mock-ups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/tools/artgen/TestSupport.h"
#include "tools/artgen/Layout.h"

namespace artgen::test {
namespace {

namespace fs = std::filesystem;

// Loads the packaged config.plist anew for each test. Art is looked up in the generated folder, so
// these tests tie the two folders together.
class ConfigFile : public ::testing::Test {
protected:
    ConfigFile() : config_(packaged("config.plist")) {}
    plist_t ui() const { return at(config_.root, "ui_game"); }
    // Goes down one dictionary per key, starting at the root: {"ui_game", "board", "offset_y"}
    // ends at the offset_y node. Array items cannot be reached this way; tests fetch the array and
    // index it themselves.
    plist_t path(std::initializer_list<const char*> keys) const {
        plist_t n = config_.root;
        for (const char* k : keys) n = at(n, k);
        return n;
    }
    Plist config_;
};

// Types are compared strictly, so an integer where a real is expected fails. A key that the game
// starts to read should be added here with the type it is read as.
TEST_F(ConfigFile, HoldsEveryKeyWithItsType) {
    ASSERT_TRUE(isType(config_.root, PLIST_DICT));
    for (const char* k : {"test", "lottery", "live", "move"})
        EXPECT_TRUE(isType(path({"rewarded_video", k}), PLIST_STRING)) << k;
    EXPECT_TRUE(isType(path({"ui_game", "backgrounds"}), PLIST_DICT));
    EXPECT_TRUE(isType(path({"ui_game", "elements_indexes"}), PLIST_DICT));
    for (const char* k : {"base", "collected", "powerup", "object", "blocker", "bottom", "hidden"})
        EXPECT_TRUE(isType(path({"ui_game", "items_indexes", k}), PLIST_UINT)) << k;
    for (const char* fx : {"bomb_explosion", "line_explosion"}) {
        EXPECT_TRUE(isType(path({"ui_game", "vfx", fx, "index"}), PLIST_UINT)) << fx;
        EXPECT_TRUE(isType(path({"ui_game", "vfx", fx, "duration"}), PLIST_REAL)) << fx;
        EXPECT_GT(realOf(path({"ui_game", "vfx", fx, "duration"})), 0.0);
    }
    EXPECT_TRUE(isType(path({"ui_game", "vfx", "object_explosions"}), PLIST_DICT));
    plist_t names = path({"ui_game", "stars", "names"});
    ASSERT_TRUE(isType(names, PLIST_ARRAY));
    EXPECT_EQ(plist_array_get_size(names), 3u);
    EXPECT_TRUE(isType(path({"ui_game", "character", "name"}), PLIST_STRING));
    EXPECT_TRUE(isType(path({"ui_game", "character", "index"}), PLIST_UINT));
    EXPECT_TRUE(isType(path({"ui_game", "character", "coords", "x"}), PLIST_UINT));
    EXPECT_TRUE(isType(path({"ui_game", "character", "coords", "y"}), PLIST_UINT));
    EXPECT_TRUE(isType(path({"ui_game", "character", "scale"}), PLIST_REAL));
    for (const char* k : {"x", "y"})
        EXPECT_TRUE(isType(path({"ui_game", "moves_left", "coords", k}), PLIST_UINT)) << k;
    EXPECT_TRUE(isType(path({"ui_game", "moves_left", "index"}), PLIST_UINT));
    EXPECT_TRUE(isType(path({"ui_game", "moves_left", "font", "size"}), PLIST_UINT));
    EXPECT_TRUE(isType(path({"ui_game", "count_icons", "coords"}), PLIST_ARRAY));
    EXPECT_TRUE(isType(path({"ui_game", "count_icons", "index"}), PLIST_UINT));
    EXPECT_TRUE(isType(path({"ui_game", "count_labels", "offsets"}), PLIST_ARRAY));
    EXPECT_TRUE(isType(path({"ui_game", "count_labels", "index"}), PLIST_UINT));
    EXPECT_TRUE(isType(path({"ui_game", "count_labels", "font", "size"}), PLIST_UINT));
    EXPECT_TRUE(isType(path({"ui_game", "tutorial", "blank", "index"}), PLIST_UINT));
    EXPECT_TRUE(isType(path({"ui_game", "tutorial", "pointer", "index"}), PLIST_UINT));
    EXPECT_TRUE(isType(path({"ui_game", "menu", "index"}), PLIST_UINT));
    EXPECT_TRUE(isType(path({"ui_game", "board", "offset_y"}), PLIST_UINT));
}

TEST_F(ConfigFile, HasABackgroundPictureForEveryPlanet) {
    plist_t bg = path({"ui_game", "backgrounds"});
    // Goes through the planets that the levels use, not the keys of the dictionary, so an entry
    // for a planet no level uses does not fail.
    for (const std::string& planet : levelWords().planets) {
        plist_t file = at(bg, planet.c_str());
        ASSERT_TRUE(isType(file, PLIST_STRING))
            << planet << " is new: build the vantile-artgen-config target to refresh config.plist";
        EXPECT_TRUE(fs::exists(generated("backgrounds/" + strOf(file)))) << planet;
    }
}

TEST_F(ConfigFile, NamesFramesThatExist) {
    std::map<std::string, std::string> frames =
        allFrames({"ui/ui.plist", "items/items.plist", "vfx/vfx_atlas.plist"});
    plist_t el = path({"ui_game", "elements_indexes"});
    std::vector<std::string> elements = keysOf(el);
    ASSERT_FALSE(elements.empty());
    for (const std::string& e : elements) EXPECT_TRUE(frames.count(e)) << e;
    plist_t stars = path({"ui_game", "stars", "names"});
    for (uint32_t i = 0; i < plist_array_get_size(stars); ++i) {
        std::string s = strOf(plist_array_get_item(stars, i));
        // A star's name must also be a key of elements_indexes, not merely a frame in an atlas.
        EXPECT_TRUE(std::find(elements.begin(), elements.end(), s) != elements.end()) << s;
    }
    plist_t ex = path({"ui_game", "vfx", "object_explosions"});
    for (const std::string& kind : keysOf(ex)) {
        // Keys are piece kinds written as positive numbers. atoi returns 0 for text that does not
        // start with a number, so such a key fails as well.
        EXPECT_GT(std::atoi(kind.c_str()), 0) << kind;
        plist_t e = at(ex, kind.c_str());
        // A printf-style pattern taking one integer, numbered from 1. Only frames 1 and 2 are
        // checked, which proves that the pattern matches real names and gives more than a single
        // picture.
        std::string pattern = strOf(at(e, "frames"));
        EXPECT_TRUE(frames.count(fmt(pattern.c_str(), 1))) << kind << " " << pattern;
        EXPECT_TRUE(frames.count(fmt(pattern.c_str(), 2))) << kind << " " << pattern;
        EXPECT_TRUE(isType(at(e, "index"), PLIST_UINT));
        EXPECT_TRUE(isType(at(e, "duration"), PLIST_REAL));
        // The colour is optional; once present, it needs all three parts, each from 0 to 255.
        if (plist_t c = at(e, "color")) {
            for (const char* k : {"R", "G", "B"}) {
                ASSERT_TRUE(isType(at(c, k), PLIST_UINT)) << kind << k;
                EXPECT_LE(intOf(at(c, k)), 255);
            }
        }
    }
}

// The largest number of goals of any level file.
size_t maxGoals() {
    size_t most = 0;
    // Level files are numbered from 001 without a gap: the first number that cannot be opened ends
    // the search, so a file after a gap would not be counted.
    for (int n = 1;; ++n) {
        std::ifstream in(packaged(fmt("levels/level_%03d.txt", n)));
        if (!in) break;
        std::string word;
        long long seed, moves, colours, goals = 0;
        in >> seed >> moves >> word >> word >> colours;
        // Steps over two numbers for each colour to reach the goal count, reusing seed as a
        // throwaway: with 3 colours it discards 6 numbers. A change to the order of fields in
        // level files has to be followed here.
        for (long long i = 0; i < 2 * colours; ++i) in >> seed;
        in >> goals;
        // A negative count is raised to 0 before the cast, which would otherwise turn it into a
        // huge unsigned number.
        most = std::max(most, static_cast<size_t>(std::max(0LL, goals)));
    }
    return most;
}

// x and y of an element are its centre, and points on the edge count as inside: a centre of 500
// with width 200 accepts 400 to 600.
bool inside(const Element& e, double x, double y) {
    return std::abs(x - e.x) <= e.w / 2 && std::abs(y - e.y) <= e.h / 2;
}

TEST_F(ConfigFile, PositionsAgreeWithThePlayScreenMockup) {
    plist_t icons = path({"ui_game", "count_icons", "coords"});
    plist_t offsets = path({"ui_game", "count_labels", "offsets"});
    // The level with the most goals needs an icon slot for each of them, so adding a level with
    // more goals can fail this test without any change to the config.
    ASSERT_GE(plist_array_get_size(icons), maxGoals());
    // Icon i and label offset i describe the same slot, so the loop below can use one index for
    // both arrays.
    ASSERT_EQ(plist_array_get_size(icons), plist_array_get_size(offsets));
    const Element& goals = element("hud_goals_panel.png");
    for (uint32_t i = 0; i < plist_array_get_size(icons); ++i) {
        plist_t c = plist_array_get_item(icons, i), o = plist_array_get_item(offsets, i);
        double x = intOf(at(c, "x")), y = intOf(at(c, "y"));
        EXPECT_TRUE(inside(goals, x, y)) << "goal slot " << i;
        // A label's position is stored relative to its icon: an icon at x 400 with an offset of 30
        // puts the label at 430, and that sum must still lie on the panel.
        EXPECT_TRUE(inside(goals, x + intOf(at(o, "x")), y + intOf(at(o, "y")))) << "label " << i;
    }
    EXPECT_TRUE(inside(element("hud_moves_panel.png"),
                       intOf(path({"ui_game", "moves_left", "coords", "x"})),
                       intOf(path({"ui_game", "moves_left", "coords", "y"}))));
    // The board (nine rows of 168 points) sits between the booster bar and the display.
    int64_t bottom = intOf(path({"ui_game", "board", "offset_y"})), top = bottom + 9 * kCellSize;
    const Element& bar = element("hud_booster_bar.png");
    EXPECT_GE(bottom, bar.y + bar.h / 2);
    for (const char* above : {"hud_goals_panel.png", "hud_score_bar.png", "hud_moves_panel.png"}) {
        const Element& e = element(above);
        EXPECT_LE(top, e.y - e.h / 2) << above;
    }
    // Depth order: floor tiles under pieces under blockers, the tutorial above all.
    auto idx = [&](const char* k) { return intOf(path({"ui_game", "items_indexes", k})); };
    EXPECT_LT(idx("base"), idx("hidden"));
    // Leaves at least three free indexes between hidden and bottom: with hidden at 2, bottom must
    // be 6 or more.
    EXPECT_LT(idx("hidden"), idx("bottom") - 3);
    EXPECT_LT(idx("bottom"), idx("object"));
    EXPECT_LT(idx("object"), idx("blocker"));
    EXPECT_LT(idx("blocker"), idx("collected"));
    EXPECT_GT(intOf(path({"ui_game", "tutorial", "blank", "index"})), idx("collected"));
}

TEST_F(ConfigFile, MatchesWhatTheGeneratorDerivesFromTheMockups) {
    // Refresh with the vantile-artgen-config target after moving a HUD element.
    Plist derived(generated("artgen/config.plist"));
    // The file must have been generated before this test runs; without a root there is nothing to
    // compare.
    ASSERT_TRUE(derived.root);
    char* a = nullptr;
    char* b = nullptr;
    uint32_t la = 0, lb = 0;
    // Comparing the XML text covers keys, types, values and array order at once, so a field added
    // to only one of the files fails too without being listed here.
    plist_to_xml(config_.root, &a, &la);
    plist_to_xml(derived.root, &b, &lb);
    // Building a std::string from a null pointer is undefined, so this check has to precede the
    // comparison.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(std::string(a, la), std::string(b, lb));
    // plist_to_xml allocates both buffers and leaves them to the caller. The comparison above is
    // an EXPECT, so they are released even when the texts differ.
    std::free(a);
    std::free(b);
}

}  // namespace
}  // namespace artgen::test
