// Best scores, reference scores and stars, badges and their order.
#include "ProfileFixture.h"
#include "profile/Scores.h"

namespace vantile {

namespace {

using Collected = Context::BadgeCollected;
using ToClaim = Context::BadgeToClaim;
using InProgress = Context::BadgeInProgress;

// Checks how scores become stars, and how runs of completed levels become badges. The
// parameterized cases call the free functions on reference scores and grade names, while the
// fixture cases mostly write the context's score map directly and read back the three badge lists.
// A badge can be claimed once the unbroken run of completed levels from index 0 reaches its
// threshold, and claiming it moves it to the collected list. The context counts its saves across
// calls, so a test takes the count first and compares the difference.
struct StarCase {
    int level;
    int score;
    int stars;
};

class Stars : public ::testing::TestWithParam<StarCase> {};

TEST_P(Stars, AgainstTheReferenceScore) {
    EXPECT_EQ(getScoreStars(GetParam().level, GetParam().score), GetParam().stars);
}

// Three stars start at 95% of the reference score and two at 75%, with no rounding down of the
// limit. Level 1 has 50, so 47.5 is needed: 47 gets two stars and 48 gets three. Level 202 has 949
// and 75% of it is 711.75, so 711 gets one star and 712 gets two. Level 203 has the reference 0,
// which even a score of 0 reaches.
INSTANTIATE_TEST_SUITE_P(Cases, Stars,
                         ::testing::Values(StarCase{11, 572, 3}, StarCase{11, 571, 2},
                                           StarCase{11, 452, 2}, StarCase{11, 451, 1},
                                           StarCase{11, 0, 1}, StarCase{1, 48, 3},
                                           StarCase{1, 47, 2}, StarCase{6, 95, 3},
                                           StarCase{6, 94, 2}, StarCase{6, 75, 2},
                                           StarCase{6, 74, 1}, StarCase{203, 0, 3},
                                           StarCase{0, 5, 3}, StarCase{185, 2029, 3},
                                           StarCase{202, 712, 2}, StarCase{202, 711, 1}));

TEST(ReferenceScores, TableHasEveryLevel) {
    EXPECT_EQ(getLevelBestScore(1), 50);
    EXPECT_EQ(getLevelBestScore(6), 100);
    EXPECT_EQ(getLevelBestScore(56), 1432);
    EXPECT_EQ(getLevelBestScore(149), 1763);
    EXPECT_EQ(getLevelBestScore(200), 838);
    EXPECT_EQ(getLevelBestScore(201), 435);
    EXPECT_EQ(getLevelBestScore(202), 949);
    // A level missing from the table reads as 0, so one gap would bring this count below 202.
    int nonZero = 0;
    for (int level = 1; level <= 202; ++level) nonZero += getLevelBestScore(level) > 0;
    EXPECT_EQ(nonZero, 202);
    EXPECT_EQ(getLevelBestScore(203), 0);
    EXPECT_EQ(bestScores.count(203), 1u);  // a lookup outside the table adds a 0 entry
}

struct GradeCase {
    const char* a;
    const char* b;
    bool less;
    bool lessOrEqual;
};

class Grades : public ::testing::TestWithParam<GradeCase> {};

// In these cases the two functions part only on equal names: silver against silver is not less,
// but it is less or equal.
TEST_P(Grades, Order) {
    EXPECT_EQ(gradeLess(GetParam().a, GetParam().b), GetParam().less);
    EXPECT_EQ(gradeLessOrEqual(GetParam().a, GetParam().b), GetParam().lessOrEqual);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Grades,
    ::testing::Values(GradeCase{"bronze", "silver", true, true},
                      GradeCase{"bronze", "gold", true, true},
                      GradeCase{"silver", "gold", true, true},
                      GradeCase{"gold", "bronze", false, false},
                      GradeCase{"silver", "silver", false, true},
                      GradeCase{"bronze", "platinum", true, true},  // b outside: greater
                      GradeCase{"platinum", "gold", false, false},  // a outside: never less
                      GradeCase{"platinum", "platinum", false, true}));

class ScoresTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        ctx()->load();
    }
    // Fills the keys 0 to levels - 1, so the run has no gap. Writing the map directly bypasses
    // setScore and its save.
    void complete(int levels) {
        for (int i = 0; i < levels; ++i) ctx()->scores[i] = 10;
    }
    // getAchievements adds to the lists it is given, so they are emptied first; a test can then
    // call this again after changing scores or claiming.
    void lists() {
        collected_.clear();
        toClaim_.clear();
        inProgress_.clear();
        ctx()->getAchievements(collected_, toClaim_, inProgress_);
    }
    std::vector<Collected> collected_;
    std::vector<ToClaim> toClaim_;
    std::vector<InProgress> inProgress_;
};

// Only the first 500 is stored and saved. The 300 is lower, the second 500 is no improvement, and
// a score of 0 or below creates no entry, so five calls cost one save.
TEST_F(ScoresTest, SetScoreKeepsTheBest) {
    const int saves = ctx()->saveCount();
    ctx()->setScore(4, 500);
    ctx()->setScore(4, 300);
    ctx()->setScore(4, 500);
    EXPECT_EQ(ctx()->getScore(4), 500);
    EXPECT_EQ(ctx()->saveCount(), saves + 1);
    ctx()->setScore(5, 0);
    ctx()->setScore(5, -3);
    EXPECT_EQ(ctx()->scores.count(5), 0u);
    EXPECT_EQ(ctx()->getScore(6), 0);
    EXPECT_EQ(ctx()->scores.count(6), 1u);  // reading makes a 0 entry
    EXPECT_EQ(ctx()->saveCount(), saves + 1);
}

// The sum 4000000005 is beyond a signed 32-bit int (2147483647) but fits an unsigned one
// (4294967295), so it must not be added up as int.
TEST_F(ScoresTest, TotalScoreIsUnsigned) {
    ctx()->scores = {{0, 2000000000}, {1, 2000000000}, {2, 5}};
    EXPECT_EQ(ctx()->getTotalScore(), 4000000005u);
}

TEST_F(ScoresTest, NothingCompleted) {
    lists();
    EXPECT_TRUE(collected_.empty());
    EXPECT_TRUE(toClaim_.empty());
    ASSERT_EQ(inProgress_.size(), vantile::achievements.size());
    // The first definition leads at 0 of 27; the others have ratios below 0.
    EXPECT_EQ(inProgress_[0], (InProgress{2, "bronze", 0, 27}));
}

// Progress is measured from the threshold before the badge, not from 0. With 27 levels, the badge
// due at 32 stands at 27 - 27 = 0 of 32 - 27 = 5, and the one due at 75 stands at 27 - 32 = -5 of
// 75 - 32 = 43.
TEST_F(ScoresTest, TwentySevenLevelsGiveFruitBronze) {
    complete(27);
    lists();
    EXPECT_EQ(toClaim_, (std::vector<ToClaim>{{2, "bronze", 1}}));
    ASSERT_EQ(inProgress_.size(), 8u);
    EXPECT_EQ(inProgress_[0], (InProgress{1, "bronze", 0, 5}));  // 27 -> 32
    // Every ratio is at most the one before it.
    for (size_t i = 1; i < inProgress_.size(); ++i) {
        EXPECT_FALSE(badgesInProgressLess(inProgress_[i], inProgress_[i - 1])) << i;
    }
    EXPECT_EQ(inProgress_[1], (InProgress{5, "bronze", -5, 43}));  // 32 -> 75

    // The claimed badge is stored with 0 in its last field instead of 1, and reaches the saved
    // profile in the same call.
    ctx()->claimAchievement(toClaim_[0]);
    lists();
    EXPECT_EQ(collected_, (std::vector<Collected>{{2, "bronze", 0}}));
    EXPECT_TRUE(toClaim_.empty());
    EXPECT_EQ(saved().at("achievements").asValueVector().size(), 1u);
}

TEST_F(ScoresTest, HundredFiveLevelsReplaceLowerGrades) {
    complete(105);
    lists();
    EXPECT_EQ(toClaim_,
              (std::vector<ToClaim>{
                  {1, "silver", 1}, {2, "silver", 1}, {5, "bronze", 1}, {7, "bronze", 1}}));
}

TEST_F(ScoresTest, CollectedKeepsTheHighestGradePerId) {
    complete(105);
    ctx()->achievements = {{2, "silver", 0}, {2, "bronze", 0}, {1, "bronze", 0}};
    lists();
    EXPECT_EQ(collected_, (std::vector<Collected>{{2, "silver", 0}, {1, "bronze", 0}}));
    // Water silver is above the collected bronze; fruit silver is already had.
    EXPECT_EQ(toClaim_,
              (std::vector<ToClaim>{{1, "silver", 1}, {5, "bronze", 1}, {7, "bronze", 1}}));
}

// A score of 0 counts as not completed, so the run ends after indexes 0, 1 and 2, and the 36
// scores behind the gap add nothing: 3 of 27.
TEST_F(ScoresTest, GapStopsTheCount) {
    complete(40);
    ctx()->scores[3] = 0;
    lists();
    EXPECT_TRUE(toClaim_.empty());
    EXPECT_EQ(inProgress_[0], (InProgress{2, "bronze", 3, 27}));
    ctx()->scores.erase(3);
    lists();
    EXPECT_TRUE(toClaim_.empty());
    EXPECT_EQ(ctx()->scores.at(3), 0);  // a 0 entry is made for the missing level
}

// The sort covers what the caller had already put in the list, so the new id 2 lands before the
// old 99.
TEST_F(ScoresTest, ListsAreAppendedTo) {
    complete(27);
    std::vector<Collected> c{{9, "gold", 0}};
    std::vector<ToClaim> t{{99, "gold", 1}};
    std::vector<InProgress> p;
    ctx()->getAchievements(c, t, p);
    EXPECT_EQ(c.size(), 1u);
    EXPECT_EQ(t, (std::vector<ToClaim>{{2, "bronze", 1}, {99, "gold", 1}}));  // sorted by id
}

// A repeat of the same id and grade is skipped without a save, so three calls give two saves. No
// level is completed here: claiming does not depend on the scores.
TEST_F(ScoresTest, ClaimingTwiceStoresOnce) {
    const int saves = ctx()->saveCount();
    ctx()->claimAchievement({4, "bronze", 1});
    ctx()->claimAchievement({4, "bronze", 1});
    ctx()->claimAchievement({4, "shiny", 1});  // outside the grade list: stored too
    EXPECT_EQ(ctx()->achievements, (std::vector<Collected>{{4, "bronze", 0}, {4, "shiny", 0}}));
    EXPECT_EQ(ctx()->saveCount(), saves + 2);
}

}  // namespace

}  // namespace vantile
