// Frame-name patterns from the configuration are data: only one integer field is filled,
// anything else gives no name at all.
#include <gtest/gtest.h>

#include "board_view/GoalIcon.h"
#include "board_view/detail/Pictures.h"

namespace vantile::detail {

TEST(NumberedName, FillsOneIntegerFieldAndRefusesEveryOtherPattern) {
    struct Case {
        const char* pattern;
        int n;
        bool ok;
        const char* name;
    };
    const Case cases[] = {
        {"vfx_pop_%d.png", 3, true, "vfx_pop_3.png"},
        {"vfx_bomb_%02d.png", 7, true, "vfx_bomb_07.png"},
        {"vfx_magic_%02i.png", 12, true, "vfx_magic_12.png"},
        {"a%3ub", 5, true, "a  5b"},
        {"a%-3db", 5, true, "a5  b"},
        {"100%%_%d", 1, true, "100%_1"},
        {"pop.png", 1, false, ""},    // no field: every number the same name
        {"%s.png", 1, false, ""},     // a string read from nowhere
        {"%d_%d.png", 1, false, ""},  // a second field
        {"%n%d", 1, false, ""},       // a write through the arguments
        {"%999d", 1, false, ""},      // widths beyond two digits
        {"pop_%", 1, false, ""},      // a field cut short
        {"%ld", 1, false, ""},        // a length the argument does not have
    };
    for (const Case& c : cases) {
        std::string out = "stale";
        EXPECT_EQ(numberedName(c.pattern, c.n, out), c.ok) << c.pattern;
        EXPECT_EQ(out, c.name) << c.pattern;
    }
}

}  // namespace vantile::detail

namespace vantile {

TEST(GoalIcon, ItemKindsHaveIconPicturesAndOtherKindsNone) {
    for (int kind : {5, 10, 22, 34, 41, 51, 1, 19, 21, 29, 31, 39, 49, 59}) {
        EXPECT_EQ(filenamePrefix(kind), "icon") << kind;
    }
    for (int kind : {0, 20, 30, 40, 50, 60, 100, -1}) EXPECT_EQ(filenamePrefix(kind), "") << kind;
    EXPECT_EQ(goalIconName(5), "icon_05.png");
    EXPECT_EQ(goalIconName(41), "icon_41.png");
}

}  // namespace vantile
