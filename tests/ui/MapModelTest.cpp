// The level map's numbers: pages, the level buttons it holds, where it scrolls
// to, "COMING SOON..." and the pages near the visible part, also for a profile
// whose last level lies outside the level list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/MapModel.h"

namespace vantile {

namespace {

// Builds small level maps from a last level index and a level count and compares the numbers they
// return, with no scene or harness involved. Page counts run as a parameterised table, one
// PagesCase per row, while the other tests ask a map about its buttons, scroll target, closing
// slot and pages near a band. They share one piece of arithmetic: six slots to a page, so level i
// sits on page i / 6 in slot i % 6.
struct PagesCase {
    int lastLevel;
    int levelCount;
    int pages;
    int lastKept;  // the last level after clamping
};

class MapPages : public ::testing::TestWithParam<PagesCase> {};

TEST_P(MapPages, CountFollowsTheLastUnlockedLevel) {
    const PagesCase& c = GetParam();
    const MapModel map(c.lastLevel, c.levelCount);
    EXPECT_EQ(map.lastLevel(), c.lastKept);
    EXPECT_EQ(map.pages(), c.pages);
}

// The expected count is lastLevel / 6 + 1, plus one page when lastLevel % 6 > 2. For 201 that is
// 33 + 1 + 1 = 35. Clamping comes first: 500 of 12 becomes 11, which gives 1 + 1 + 1 = 3.
INSTANTIATE_TEST_SUITE_P(Cases, MapPages,
                         ::testing::Values(PagesCase{0, 12, 1, 0},  // a new player
                                           PagesCase{2, 12, 1, 2},
                                           PagesCase{3, 12, 2, 3},  // 3 % 6 > 2 adds a page
                                           PagesCase{6, 12, 2, 6}, PagesCase{9, 12, 3, 9},
                                           PagesCase{201, 202, 35, 201},
                                           // an edited profile or no levels at all
                                           PagesCase{500, 12, 3, 11}, PagesCase{-7, 12, 1, 0},
                                           PagesCase{-1, 0, 1, 0}, PagesCase{40, 0, 1, 0}));

TEST(MapModel, HoldsEveryLevelUpToTheLastUnlockedOneAndMarksItCurrent) {
    const MapModel map(7, 12);
    const auto slots = map.slots();
    ASSERT_EQ(slots.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const auto& s = slots[static_cast<size_t>(i)];
        EXPECT_EQ(s.level, i);
        EXPECT_EQ(s.page, i / 6);
        EXPECT_EQ(s.slot, i % 6);
        EXPECT_EQ(s.current, i == 7) << i;
    }
    EXPECT_TRUE(MapModel(0, 0).slots().empty()) << "no levels, no buttons";
    EXPECT_EQ(MapModel(900, 12).slots().size(), 12u) << "never beyond the level list";
}

TEST(MapModel, FocusAndScrollPercentage) {
    const MapModel newPlayer(0, 12);
    // -1 asks for the last unlocked level; the -20 below is clamped to 0 instead.
    EXPECT_EQ(newPlayer.focusLevel(-1), 0);
    EXPECT_FLOAT_EQ(newPlayer.focusPercent(0), 50.f);  // (6 - 0 - 3) * 100 / 6

    const MapModel map(9, 12);  // three pages, 18 slots
    EXPECT_EQ(map.focusLevel(-1), 9);
    EXPECT_EQ(map.focusLevel(4), 4);
    EXPECT_EQ(map.focusLevel(10), 10) << "the level after the last won one has a place";
    // The upper limit is the last slot of the pages, 3 * 6 - 1 = 17, not the end of the 12-entry
    // level list.
    EXPECT_EQ(map.focusLevel(500), 17);
    EXPECT_EQ(map.focusLevel(-20), 0);
    EXPECT_FLOAT_EQ(map.focusPercent(9), (18.f - 9 - 3) * 100 / 18);
    EXPECT_FLOAT_EQ(map.focusPercent(17), 0.f) << "clamped at the top";
    // The percentage is clamped, not the level: (18 + 40 - 3) * 100 / 18 is about 306 and becomes
    // 100, where level 0 would give about 83.
    EXPECT_FLOAT_EQ(map.focusPercent(-40), 100.f) << "clamped at the bottom";
}

TEST(MapModel, ComingSoonOnlyWhenTheLastLevelIsWon) {
    const MapModel atEnd(11, 12);
    EXPECT_TRUE(atEnd.comingSoon(300));
    EXPECT_FALSE(atEnd.comingSoon(0));
    EXPECT_FALSE(atEnd.comingSoon(-5));
    EXPECT_FALSE(MapModel(10, 12).comingSoon(300));
    EXPECT_FALSE(MapModel(0, 0).comingSoon(300)) << "no levels";
    const auto slot = atEnd.comingSoonSlot();
    EXPECT_EQ(slot.level, 12);
    EXPECT_EQ(slot.page, 2);
    EXPECT_EQ(slot.slot, 0);
    EXPECT_LT(slot.page, atEnd.pages()) << "the slot after the last level is on the map";
}

TEST(MapModel, StarsOnlyForAPositiveScore) {
    // Level number 11 has the reference 602.
    EXPECT_EQ(MapModel::starsFor(10, 572), 3);
    // 572 / 602 is about 0.950 and 571 / 602 about 0.949, so these neighbours pin the limit
    // between three and two stars.
    EXPECT_EQ(MapModel::starsFor(10, 571), 2);
    EXPECT_EQ(MapModel::starsFor(10, 451), 1);
    EXPECT_EQ(MapModel::starsFor(10, 0), 0);
    EXPECT_EQ(MapModel::starsFor(10, -90), 0);
    EXPECT_EQ(MapModel::starsFor(5000, 1), 3) << "outside the reference table";
}

TEST(MapModel, PagesNearABand) {
    const MapModel map(26, 30);  // five pages
    ASSERT_EQ(map.pages(), 5);
    const float h = MapModel::kPageHeight;
    EXPECT_EQ(map.pagesNear(1.5f * h, 2.5f * h, 0), (MapModel::PageRange{1, 2}));
    // The margin widens the range by whole pages on both sides, and the result is then cut to the
    // pages that exist.
    EXPECT_EQ(map.pagesNear(1.5f * h, 2.5f * h, 1), (MapModel::PageRange{0, 3}));
    EXPECT_EQ(map.pagesNear(h, 2 * h, 0), (MapModel::PageRange{1, 1})) << "edges belong above";
    EXPECT_EQ(map.pagesNear(-3 * h, 0.5f * h, 0), (MapModel::PageRange{0, 0}));
    EXPECT_EQ(map.pagesNear(4.5f * h, 40 * h, 2), (MapModel::PageRange{2, 4}));
    // A last page below the first means an empty range, so a loop from first to last does not run.
    EXPECT_EQ(map.pagesNear(9 * h, 10 * h, 0), (MapModel::PageRange{0, -1})) << "above the map";
    EXPECT_EQ(map.pagesNear(2 * h, h, 0), (MapModel::PageRange{0, -1})) << "an upside-down band";
}

}  // namespace

}  // namespace vantile
