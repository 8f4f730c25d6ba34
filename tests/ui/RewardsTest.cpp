// The wheel's and the gift's prizes, what a prize credits, the countdown texts,
// and when the daily gift and the free spin are due while the player moves the
// device's clock back and forth, on the real profile and the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "PlayerFixture.h"
#include "engine/testing/LogCapture.h"
#include "ui/Rewards.h"

namespace vantile {

namespace {

using testing::PlayerTest;

// Checks the reward rules in two layers. The prize tables, countdown texts and daily decision are
// called as plain functions with numbers, while crediting and claiming run on the real profile
// from PlayerTest and are read back from its saved file. The daily tests claim at one time, move
// the virtual clock and ask again, with gift and lottery going through the same test bodies by way
// of member pointers. Dates are local, so these tests fix the time zone first.
struct AngleCase {
    int angle;
    const char* prize;
};

class WheelAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(WheelAngle, PicksTheSectorsPrize) {
    EXPECT_STREQ(Rewards::wheelPrize(GetParam().angle), GetParam().prize) << GetParam().angle;
}

// Each sector spans 60 degrees and includes its upper bound, so 30 is still rocket and 31 is not.
// The rocket sector straddles zero. Negative angles wrap upwards: -1 counts as 359 and -100 as
// 260.
INSTANTIATE_TEST_SUITE_P(
    Bounds, WheelAngle,
    ::testing::Values(AngleCase{0, "rocket"}, AngleCase{30, "rocket"}, AngleCase{31, "three_lives"},
                      AngleCase{90, "three_lives"}, AngleCase{91, "dynamite"},
                      AngleCase{150, "dynamite"}, AngleCase{151, "bomb"}, AngleCase{210, "bomb"},
                      AngleCase{211, "gun"}, AngleCase{270, "gun"}, AngleCase{271, "live"},
                      AngleCase{330, "live"}, AngleCase{331, "rocket"}, AngleCase{360, "rocket"},
                      // outside the range, taken modulo 360
                      AngleCase{361, "rocket"}, AngleCase{400, "three_lives"},
                      AngleCase{-1, "rocket"}, AngleCase{-100, "gun"}));

TEST(Wheel, EverySpinAngleGivesAPrizeWithTheStatedOdds) {
    std::map<std::string, int> count;
    // Both ends are included, which makes 361 angles. Rocket gets 0 to 30 and 331 to 360, 31 + 30
    // = 61, because 0 and 360 are both counted; the other sectors get 60.
    for (int rotation = Rewards::kSpinMin; rotation <= Rewards::kSpinMax; ++rotation) {
        ++count[Rewards::wheelPrize(rotation - Rewards::kSpinMin)];
    }
    const std::map<std::string, int> expected = {{"rocket", 61},   {"three_lives", 60},
                                                 {"dynamite", 60}, {"bomb", 60},
                                                 {"gun", 60},      {"live", 60}};
    // Comparing whole maps also fails on a prize name that is not in the list.
    EXPECT_EQ(count, expected);
}

TEST(Gift, ThreeLivesOnceInFour) {
    EXPECT_STREQ(Rewards::giftPrize(0), "live");
    EXPECT_STREQ(Rewards::giftPrize(1), "live");
    EXPECT_STREQ(Rewards::giftPrize(2), "live");
    EXPECT_STREQ(Rewards::giftPrize(3), "three_lives");
    EXPECT_STREQ(Rewards::giftPrize(-4), "live");
    // Rolls outside 0 to 3 are clamped, not wrapped: 9 % 4 would be 1 and give a single life.
    EXPECT_STREQ(Rewards::giftPrize(9), "three_lives");
    EXPECT_EQ(Rewards::livesOf("live"), 1);
    EXPECT_EQ(Rewards::livesOf("three_lives"), 3);
    // Zero marks a prize that is a booster and not lives.
    EXPECT_EQ(Rewards::livesOf("bomb"), 0);
}

TEST(Countdown, MinutesAndSecondsWithTwoDigits) {
    // 125 is 2 * 60 + 5. The flag chooses a line break between the parts instead of a space.
    EXPECT_EQ(Rewards::countdown(125, true), "02m\n05s");
    EXPECT_EQ(Rewards::countdown(61, false), "01m 01s");
    EXPECT_EQ(Rewards::countdown(1, false), "00m 01s");
    EXPECT_EQ(Rewards::countdown(0, false), "00m 00s");
    // A time already past shows as zero, not as a negative count.
    EXPECT_EQ(Rewards::countdown(-30, true), "00m\n00s");
    EXPECT_EQ(Rewards::countdown(1800, false), "30m 00s");
    EXPECT_EQ(Rewards::countdown(7322, false), "122m 02s") << "minutes are not capped at 99";
}

class RewardsTest : public PlayerTest {};

TEST_F(RewardsTest, EachPrizeIsCreditedAndSaved) {
    ctx()->lives = 2;
    ctx()->lastLivesUpdated = kNoon;  // no life regenerates meanwhile
    ctx()->boosters = {};
    Rewards::credit(*ctx(), "three_lives");
    EXPECT_EQ(ctx()->lives, 5);
    Rewards::credit(*ctx(), "live");
    EXPECT_EQ(ctx()->lives, 6) << "a reward may go above five";
    for (const char* booster : {"rocket", "gun", "bomb", "dynamite", "gun"}) {
        Rewards::credit(*ctx(), booster);
    }
    // The test never saves by itself, so finding the values on disk shows that credit() writes the
    // profile.
    const auto file = saved();
    EXPECT_EQ(file.at("lives").asInt(), 6);
    const auto& boosters = file.at("boosters").asValueMap();
    EXPECT_EQ(boosters.at("rocket").asInt(), 1);
    EXPECT_EQ(boosters.at("gun").asInt(), 2);
    EXPECT_EQ(boosters.at("bomb").asInt(), 1);
    EXPECT_EQ(boosters.at("dynamite").asInt(), 1);
}

// --- Daily rewards under a moving clock -------------------------------------

struct DailyCase {
    const char* name;
    double lastClaim;  // relative to noon of the test day, in hours; NaN = not finite
    double now;        // relative to noon, in hours
    DailyState expected;
};

class DailyDecision : public ::testing::TestWithParam<DailyCase> {
protected:
    // This fixture does not derive from PlayerTest, so it sets its own zone; in another one noon
    // and midnight would fall elsewhere and the cases would not hold.
    testing::ScopedTimeZone zone_{"UTC"};
};

TEST_P(DailyDecision, ByLocalDateAndClockDirection) {
    const DailyCase& c = GetParam();
    const double noon = PlayerTest::kNoon;
    const double last = std::isnan(c.lastClaim) ? c.lastClaim : noon + c.lastClaim * 3600;
    EXPECT_EQ(dailyState(last, noon + c.now * 3600), c.expected);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, DailyDecision,
    ::testing::Values(DailyCase{"sameDayLater", 0, 11.99, DailyState::TakenToday},
                      DailyCase{"nextMidnight", 0, 12, DailyState::Due},
                      DailyCase{"claimedAt2359DueAtMidnight", 11.99, 12, DailyState::Due},
                      DailyCase{"backWithinTheDay", 0, -11, DailyState::TakenToday},
                      DailyCase{"backToYesterday", 0, -13, DailyState::ClockBack},
                      DailyCase{"backByAWhole Day", 0, -24, DailyState::ClockBack},
                      DailyCase{"backFurtherThanADay", 0, -24.01, DailyState::FalseFuture},
                      DailyCase{"claimFarInTheFuture", 24 * 365, 0, DailyState::FalseFuture},
                      DailyCase{"neverClaimed", -1e9, 0, DailyState::Due},
                      DailyCase{"notFinite", kNaN, 0, DailyState::Due}),
    [](const auto& param) {
        std::string name = param.param.name;
        std::erase(name, ' ');
        return name;
    });

// The gift and the free spin follow the same rule on their own members.
struct DailyKind {
    const char* name;
    bool (Context::*isDue)() const;
    void (Context::*claim)();
    double Context::*member;
};

class DailyOnTheProfile : public PlayerTest, public ::testing::WithParamInterface<DailyKind> {
protected:
    bool due() { return (ctx()->*GetParam().isDue)(); }
    void claim() { (ctx()->*GetParam().claim)(); }
    double& last() { return ctx()->*GetParam().member; }
    static constexpr double kDay = 86400;
};

TEST_P(DailyOnTheProfile, OncePerLocalDay) {
    EXPECT_TRUE(due()) << "never claimed";
    claim();
    EXPECT_FALSE(due());
    clock_.set(kNoon + 11 * 3600 + 59 * 60);  // 23:59
    EXPECT_FALSE(due());
    clock_.set(kNoon + 12 * 3600);  // midnight
    EXPECT_TRUE(due());
}

TEST_P(DailyOnTheProfile, SettingTheClockBackAndForthNeverGivesASecondOneThatDay) {
    claim();  // today at noon
    // The steps back stay within 24 hours of the claim, so none of them counts as a clock reset,
    // and -24 tests the limit itself.
    for (double hours : {-13.0, -20.0, -24.0, 3.0, -1.0, 11.9}) {
        clock_.set(kNoon + hours * 3600);
        EXPECT_FALSE(due()) << "clock at " << hours << " h from the claim";
    }
    EXPECT_DOUBLE_EQ(last(), kNoon) << "the claim is kept while the clock wanders";
    clock_.set(kNoon + 12 * 3600 + 1);
    EXPECT_TRUE(due()) << "the next day";
}

// A claim from a false future is not trusted: the reward is due at once (so it never locks
// for more than a day), and asking writes nothing; the next claim records the real now.
TEST_P(DailyOnTheProfile, AClaimFromAFalseFutureIsDueAndAskingChangesNothing) {
    clock_.set(kNoon + 30 * kDay);  // the player sets the date a month ahead
    ASSERT_TRUE(due());
    claim();
    clock_.set(kNoon);  // and back to the real date
    const auto before = saved();
    engine::testing::LogCapture log;
    EXPECT_TRUE(due()) << "a claim a month ahead locks nothing";
    EXPECT_TRUE(due());
    EXPECT_EQ(log.lines().size(), 0u);
    EXPECT_DOUBLE_EQ(last(), kNoon + 30 * kDay) << "asking keeps the claim";
    EXPECT_EQ(saved(), before) << "asking saves nothing";
    claim();
    EXPECT_FALSE(due()) << "claimed today";
    clock_.set(kNoon + 12 * 3600);
    EXPECT_TRUE(due()) << "the next local day";
}

// Asking, whatever the clock says, never writes the profile.
TEST_P(DailyOnTheProfile, AskingNeverChangesTheProfile) {
    claim();  // today at noon
    const double claimed = last();
    for (double hours : {-30.0, -13.0, 0.0, 5.0, 12.5, 24.0 * 400}) {
        clock_.set(kNoon + hours * 3600);
        const auto before = saved();
        (void)due();
        EXPECT_DOUBLE_EQ(last(), claimed) << hours;
        EXPECT_EQ(saved(), before) << hours;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DailyOnTheProfile,
    ::testing::Values(DailyKind{"lastDailyGiftClaimed", &Context::isAvailableDailyGift,
                                &Context::dailyGiftClaimed, &Context::lastDailyGiftClaimed},
                      DailyKind{"lastDailyLotteryClaimed", &Context::isAvailableDailyLottery,
                                &Context::dailyLotteryClaimed, &Context::lastDailyLotteryClaimed}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RewardsTest, AWatchedVideoMakesTheSpinDueAgainAtOnce) {
    ctx()->dailyLotteryClaimed();
    ASSERT_FALSE(ctx()->isAvailableDailyLottery());
    ctx()->activateDailyLottery();
    EXPECT_TRUE(ctx()->isAvailableDailyLottery());
}

TEST_F(RewardsTest, LocalDateNotUtc) {
    // 23:30 in Warsaw is 22:30 UTC; the gift claimed then is due at local midnight.
    testing::ScopedTimeZone warsaw("Europe/Warsaw");
    clock_.set(kNoon + 10.5 * 3600);
    ctx()->dailyGiftClaimed();
    clock_.set(kNoon + 11 * 3600 + 1);  // 00:00:01 in Warsaw, still the 14th in UTC
    EXPECT_TRUE(ctx()->isAvailableDailyGift());
}

}  // namespace

}  // namespace vantile
