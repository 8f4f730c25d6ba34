#include <gtest/gtest.h>

#include <vector>

#include "play/Praise.h"

namespace vantile {
namespace {

TEST(PraiseTest, HalfAndQuarterOfTheGoalsAreGoalEvents) {
    struct Case {
        int before, after, total;
        bool crosses;
    };
    const std::vector<Case> cases = {
        {21, 20, 40, true}, {11, 10, 40, true}, {20, 19, 40, false}, {30, 29, 40, false},
        {10, 9, 40, false}, {25, 5, 40, true},  {40, 39, 40, false}, {3, 2, 4, true},
        {2, 1, 4, true},    {5, 5, 40, false},  {1, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crossesGoalShare(c.before, c.after, c.total), c.crosses)
            << c.before << " -> " << c.after << " of " << c.total;
}

// Feeds goal items at the given times (adding each to the window first, as the scene does)
// and returns the times at which a word showed.
std::vector<double> feed(PraiseWindow& w, const std::vector<double>& times,
                         bool goalEvent = false) {
    std::vector<double> shown;
    for (double t : times) {
        w.count += 1;
        if (praiseOnCollect(w, t, goalEvent)) shown.push_back(t);
    }
    return shown;
}

TEST(PraiseTest, TenGoalItemsBetweenOneAndThreeSecondsShowOneWordAndRestartTheWindow) {
    PraiseWindow w;
    // The first item opens a window at 100 (more than 3 s after the empty window at 0).
    EXPECT_TRUE(feed(w, {100.0}).empty());
    EXPECT_DOUBLE_EQ(w.time, 100.0);
    EXPECT_DOUBLE_EQ(w.count, 1);
    // Eight more inside the first second, then the tenth at 101.5: one word.
    std::vector<double> times = {100.1, 100.2, 100.3, 100.4, 100.5, 100.6, 100.7, 100.8};
    EXPECT_TRUE(feed(w, times).empty());
    EXPECT_EQ(feed(w, {101.5}), std::vector<double>{101.5});
    EXPECT_DOUBLE_EQ(w.time, 101.5);
    EXPECT_DOUBLE_EQ(w.count, 1);
    // The window restarted: the next ones within its first second say nothing.
    EXPECT_TRUE(feed(w, {101.6, 102.4}).empty());
}

TEST(PraiseTest, TenItemsInsideTheFirstSecondSayNothing) {
    PraiseWindow w{50.0, 0};
    std::vector<double> times;
    for (int i = 0; i < 12; ++i) times.push_back(50.05 + 0.07 * i);
    EXPECT_TRUE(feed(w, times).empty());
}

TEST(PraiseTest, AGoalEventShowsAWordOnceTheFirstSecondIsOver) {
    PraiseWindow w{10.0, 1};
    EXPECT_FALSE(praiseOnCollect(w, 10.5, true)) << "inside the first second";
    EXPECT_TRUE(praiseOnCollect(w, 12.0, true));
    EXPECT_DOUBLE_EQ(w.time, 12.0);
    // More than three seconds into a window, a goal event shows a word and keeps the window.
    PraiseWindow late{20.0, 4};
    EXPECT_TRUE(praiseOnCollect(late, 24.0, true));
    EXPECT_DOUBLE_EQ(late.time, 20.0);
    EXPECT_DOUBLE_EQ(late.count, 4);
}

TEST(PraiseTest, WithoutAGoalEventALateItemOpensANewWindow) {
    PraiseWindow w{10.0, 12};
    EXPECT_FALSE(praiseOnCollect(w, 13.5, false));
    EXPECT_DOUBLE_EQ(w.time, 13.5);
    EXPECT_DOUBLE_EQ(w.count, 1);
}

}  // namespace
}  // namespace vantile
