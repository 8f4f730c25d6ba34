/*
 * Checks which kinds get the icon prefix and how a goal's frame name is put together from prefix
 * and number.
 */
#include <gtest/gtest.h>

#include "play/GoalIcon.h"

namespace vantile {
namespace {

TEST(GoalIconTest, GoalPicturesAreIconsOfTheItemKinds) {
    for (int kind : {1, 5, 10, 19, 21, 22, 29, 31, 34, 39, 41, 49, 51, 59})
        EXPECT_EQ(filenamePrefix(kind), "icon") << kind;
    for (int kind : {0, 20, 30, 40, 50, 60, 100, -1}) EXPECT_EQ(filenamePrefix(kind), "") << kind;
    EXPECT_EQ(goalIconFrame(5), "icon_05.png");
    EXPECT_EQ(goalIconFrame(51), "icon_51.png");
    // Without a prefix the underscore remains, and three digits are not shortened.
    EXPECT_EQ(goalIconFrame(100), "_100.png");
}

}  // namespace
}  // namespace vantile
