// Lives and their catch-up, boosters, the daily gift and lottery across local
// midnight, and the advertisement cool-downs, all on the virtual clock.
#include <ctime>

#include "ProfileFixture.h"

namespace vantile {

namespace {

// The baseline is taken after load(), so newSaves() counts just the saves made by the test body
// and not those of loading.
class LivesTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        ctx()->load();
        saves_ = ctx()->saveCount();
    }
    int newSaves() const { return ctx()->saveCount() - saves_; }
    int saves_ = 0;
};

// Times are in seconds. timerStart goes into lastLivesUpdated, and expectedTimer is where the
// catch-up must leave that member.
struct CatchUpCase {
    const char* name;
    int lives;
    double timerStart;
    double now;
    int expectedLives;
    double expectedTimer;
};

class LivesCatchUp : public LivesTest, public ::testing::WithParamInterface<CatchUpCase> {};

// The save count is read around getLives() alone. It adds the lives that are due in one go, so two
// lives gained still make one save.
TEST_P(LivesCatchUp, AddsOneLifePerFullPeriod) {
    const CatchUpCase& c = GetParam();
    ctx()->lives = c.lives;
    ctx()->lastLivesUpdated = c.timerStart;
    clock_.set(c.now);
    const int before = ctx()->saveCount();
    EXPECT_EQ(ctx()->getLives(), c.expectedLives);
    EXPECT_DOUBLE_EQ(ctx()->lastLivesUpdated, c.expectedTimer);
    // A save only when a life was added.
    EXPECT_EQ(ctx()->saveCount() - before, c.expectedLives != c.lives ? 1 : 0);
}

// A period is 600 seconds, and a life is due only strictly after its step. In twoSteps the steps
// after 1000 are 1600 and 2200, both before 2250, so 3 becomes 5 and the timer moves to 2200
// rather than to now. In secondStepExactlyNow the step at 2200 has not been passed yet, so one
// life is added. capsAtFive stops after five steps, 5 * 600 = 3000, however late it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, LivesCatchUp,
    ::testing::Values(CatchUpCase{"twoSteps", 3, 1000, 2250, 5, 2200},
                      CatchUpCase{"exactlyOnStepAddsNothing", 4, 1000, 1600, 4, 1000},
                      CatchUpCase{"justPastStep", 4, 1000, 1600.000001, 5, 1600},
                      CatchUpCase{"secondStepExactlyNow", 3, 1000, 2200, 4, 1600},
                      CatchUpCase{"partOfAPeriodStillCounts", 1, 1000, 2799, 3, 2200},
                      CatchUpCase{"capsAtFive", 0, 0, 1e9, 5, 3000},
                      CatchUpCase{"fullDoesNotRegenerate", 5, 0, 1e9, 5, 0},
                      CatchUpCase{"aboveFiveStaysIdle", 6, 0, 1e9, 6, 0},
                      CatchUpCase{"clockSetBackwards", 2, 5000, 1000, 2, 5000},
                      CatchUpCase{"realEpochTimes", 2, 1700000000.125, 1700001300.5, 4,
                                  1700001200.125}),
    [](const auto& param) { return std::string(param.param.name); });

// With five lives the timer is idle and its start may be old, so losing the first life must
// restart it at now. With the old start kept, the next catch-up could give the life back at once.
TEST_F(LivesTest, DelLivesFromFullStartsTheTimer) {
    ctx()->lives = 5;
    clock_.set(5000);
    EXPECT_EQ(ctx()->delLives(), 4);
    EXPECT_DOUBLE_EQ(ctx()->lastLivesUpdated, 5000);
    EXPECT_EQ(newSaves(), 1);
    EXPECT_EQ(saved().at("lives").asInt(), 4);
}

TEST_F(LivesTest, AddingLivesNeverTouchesTheTimer) {
    ctx()->lives = 2;
    // Ten seconds is less than one period, so no catch-up can add a life or move the timer here.
    ctx()->lastLivesUpdated = clock_.now() - 10;
    const double timer = ctx()->lastLivesUpdated;
    EXPECT_EQ(ctx()->addLives(3), 5);
    EXPECT_DOUBLE_EQ(ctx()->lastLivesUpdated, timer);
    clock_.advance(1);
    // Five lives reached through a reward count as full, so this loss starts the timer afresh.
    EXPECT_EQ(ctx()->delLives(), 4);
    EXPECT_DOUBLE_EQ(ctx()->lastLivesUpdated, clock_.now());
}

// Going from six to five leaves the player full, so no timer has to start yet. The step from five
// to four does that.
TEST_F(LivesTest, AboveFiveDelLivesLeavesTheTimer) {
    ctx()->lives = 6;
    ctx()->lastLivesUpdated = 123;
    EXPECT_EQ(ctx()->delLives(), 5);
    EXPECT_DOUBLE_EQ(ctx()->lastLivesUpdated, 123);
    EXPECT_EQ(ctx()->addLives(3), 8);  // a reward may go above five
}

TEST_F(LivesTest, DelLivesAtZeroStaysAtZeroAndSaves) {
    ctx()->lives = 0;
    // With the timer at now no life is due, so a catch-up cannot raise the zero.
    ctx()->lastLivesUpdated = clock_.now();
    EXPECT_EQ(ctx()->delLives(), 0);
    EXPECT_EQ(newSaves(), 1);
}

TEST_F(LivesTest, Boosters) {
    EXPECT_EQ(ctx()->getBooster("gun"), 0);
    EXPECT_EQ(ctx()->boosters.count("gun"), 1u);  // entry made, not saved
    EXPECT_EQ(newSaves(), 0);
    // -1 reports that there was nothing to take; a successful removal returns the count left, as
    // the 1 below shows.
    EXPECT_EQ(ctx()->delBooster("gun"), -1);
    EXPECT_EQ(newSaves(), 0);
    EXPECT_EQ(ctx()->addBooster("gun"), 1);
    EXPECT_EQ(ctx()->addBooster("gun"), 2);
    EXPECT_EQ(ctx()->delBooster("gun"), 1);
    // The three saves are the two additions and the one successful removal.
    EXPECT_EQ(newSaves(), 3);
    EXPECT_EQ(saved().at("boosters").asValueMap().at("gun").asInt(), 1);
}

// A count below zero is refused like zero and left as it is, not corrected to 0.
TEST_F(LivesTest, NegativeBoosterCountIsEmpty) {
    ctx()->boosters["bomb"] = -4;
    EXPECT_EQ(ctx()->delBooster("bomb"), -1);
    EXPECT_EQ(ctx()->boosters["bomb"], -4);
    EXPECT_EQ(newSaves(), 0);
}

TEST_F(LivesTest, ActivatingBoostersOnceGivesThreeEach) {
    ctx()->boosters["rocket"] = 9;
    // Activation sets the count rather than adding to it: nine rockets become three, and boosters
    // without an entry get three as well.
    ctx()->activateBoosters(true);
    for (const char* name : {"rocket", "gun", "bomb", "dynamite"}) {
        EXPECT_EQ(ctx()->getBooster(name), 3) << name;
    }
    EXPECT_TRUE(ctx()->boostersActivated);
    EXPECT_EQ(newSaves(), 1);
    ctx()->delBooster("gun");
    ctx()->activateBoosters(true);  // nothing: counts stay
    EXPECT_EQ(ctx()->getBooster("gun"), 2);
    // The second save is the one of delBooster(); the repeated activation makes none.
    EXPECT_EQ(newSaves(), 2);
    ctx()->activateBoosters(false);  // stored and saved, counts untouched
    EXPECT_FALSE(ctx()->boostersActivated);
    EXPECT_EQ(ctx()->getBooster("gun"), 2);
    EXPECT_EQ(newSaves(), 3);
}

// --- Daily gift and lottery by local calendar date ---------------------------

class TimeZone {
public:
    // TZ belongs to the whole process, so the object changes it for its own scope and the
    // destructor puts it back. tzset() makes the C library take up the new value.
    explicit TimeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        // Copied before setenv(), which may invalidate the pointer that getenv() returned.
        if (old != nullptr) old_ = old;
        hadOld_ = old != nullptr;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // A variable that was not set before must be unset again, which old_ alone could not tell;
    // hence hadOld_.
    ~TimeZone() {
        if (hadOld_) {
            ::setenv("TZ", old_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::string old_;
    bool hadOld_ = false;
};

// Epoch seconds of a local time in the zone in force.
double localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // -1 lets mktime() work out whether daylight saving time applies on that date. With 0, a July
    // time in Berlin would come out an hour off.
    tm.tm_isdst = -1;
    return static_cast<double>(std::mktime(&tm));
}

class DailyAcrossMidnight : public LivesTest, public ::testing::WithParamInterface<const char*> {};

// Availability goes by the local date, not by hours passed: a claim at 23:59 blocks the gift for
// just one minute. The zone object must exist before the first localTime() and live until the last
// check, as both depend on the zone in force.
TEST_P(DailyAcrossMidnight, GiftClaimedAt2359IsAvailableAtMidnight) {
    TimeZone zone(GetParam());
    EXPECT_TRUE(ctx()->isAvailableDailyGift());  // never claimed
    clock_.set(localTime(2026, 3, 14, 23, 59, 0) + 0.75);
    ctx()->dailyGiftClaimed();
    EXPECT_FALSE(ctx()->isAvailableDailyGift());
    clock_.set(localTime(2026, 3, 14, 23, 59, 59) + 0.999);
    EXPECT_FALSE(ctx()->isAvailableDailyGift());
    clock_.set(localTime(2026, 3, 15, 0, 0, 0));
    EXPECT_TRUE(ctx()->isAvailableDailyGift());

    // The lottery follows the same rule on its own member.
    clock_.set(localTime(2026, 7, 1, 0, 0, 0));
    ctx()->dailyLotteryClaimed();
    // Almost 24 hours after the claim, but still the same date. The gift was last claimed in
    // March, so it stays available meanwhile.
    clock_.set(localTime(2026, 7, 1, 23, 59, 59));
    EXPECT_FALSE(ctx()->isAvailableDailyLottery());
    EXPECT_TRUE(ctx()->isAvailableDailyGift());
    clock_.set(localTime(2026, 7, 2, 0, 0, 1));
    EXPECT_TRUE(ctx()->isAvailableDailyLottery());
}

// In Berlin this March midnight falls at 23:00 UTC, so comparing UTC dates would fail there.
// Kolkata and Chatham add offsets that are not whole hours.
INSTANTIATE_TEST_SUITE_P(Zones, DailyAcrossMidnight,
                         ::testing::Values("UTC0", "Europe/Berlin", "America/Los_Angeles",
                                           "Asia/Kolkata", "Pacific/Chatham"));

TEST_F(LivesTest, SameInstantIsADifferentDateInAnotherZone) {
    // 2026-03-14 23:30 UTC is already the 15th in Berlin.
    clock_.set(1773531000.0);  // 2026-03-15 00:30 Berlin (UTC+1), 23:30 UTC
    // The same stored instant is judged in both zones below, so the local date has to be worked
    // out at the check and not at the claim.
    ctx()->lastDailyGiftClaimed = 1773531000.0 - 3600.0;  // 22:30 UTC, 23:30 Berlin
    {
        TimeZone zone("UTC0");
        EXPECT_FALSE(ctx()->isAvailableDailyGift());
    }
    {
        TimeZone zone("Europe/Berlin");
        EXPECT_TRUE(ctx()->isAvailableDailyGift());
    }
}

// Activation puts the claim time back to 0, a date long past, and saves it, so the date rule
// itself makes the lottery available.
TEST_F(LivesTest, ActivatedLotteryIsAvailableAtOnce) {
    ctx()->dailyLotteryClaimed();
    EXPECT_FALSE(ctx()->isAvailableDailyLottery());
    ctx()->activateDailyLottery();
    EXPECT_TRUE(ctx()->isAvailableDailyLottery());
    EXPECT_EQ(saved().at("lastDailyLotteryClaimed").asDouble(), 0);
}

// --- Advertisement cool-downs -------------------------------------------------

TEST_F(LivesTest, LivesAndLotteryAdsWaitHalfAnHour) {
    EXPECT_EQ(ctx()->waitForAdLivesAvailable(), 0);
    ctx()->adLivesWatched();
    EXPECT_EQ(ctx()->waitForAdLivesAvailable(), 1800);
    const double watched = clock_.now();
    clock_.set(watched + 1799);
    EXPECT_EQ(ctx()->waitForAdLivesAvailable(), 1);  // exactly one second left
    clock_.set(watched);
    clock_.advance(0.5);
    EXPECT_EQ(ctx()->waitForAdLivesAvailable(), 1799);  // truncated
    // Now 1799.5 seconds after the ad: the wait reads 0 shortly before the full half hour is over.
    clock_.advance(1799.0);
    EXPECT_EQ(ctx()->waitForAdLivesAvailable(), 0);  // 0.5 s left is below one second

    ctx()->adLotteryWatched();
    EXPECT_EQ(ctx()->waitForAdLotteryAvailable(), 1800);
    // The member holds the end of the wait, not the moment the ad was watched.
    EXPECT_DOUBLE_EQ(saved().at("adLotteryAfter").asDouble(), clock_.now() + 1800);
}

struct WindowCase {
    const char* name;
    int limit;
    // Pointers to members let one test body drive both kinds of advertisement.
    void (Context::*watched)();
    int (Context::*wait)() const;
};

class AdWindows : public LivesTest, public ::testing::WithParamInterface<WindowCase> {};

// The window is fixed by its first ad and does not slide. With limit 15, fourteen steps of 60
// seconds bring the clock to start + 840, so the wait after the fifteenth ad is 3600 - 840 = 2760.
// With limit 5 it is 3600 - 240 = 3360.
TEST_P(AdWindows, LimitPerHourThenWaitForTheWindow) {
    const WindowCase& c = GetParam();
    Context* x = ctx();
    const double start = clock_.now();
    for (int i = 0; i < c.limit - 1; ++i) {
        (x->*c.watched)();
        clock_.advance(60);
        EXPECT_EQ((x->*c.wait)(), 0) << i;
    }
    (x->*c.watched)();  // the last one of the window
    EXPECT_EQ((x->*c.wait)(), static_cast<int>(start + 3600 - clock_.now()));
    clock_.set(start + 3600);  // the window has ended
    EXPECT_EQ((x->*c.wait)(), 0);
    (x->*c.watched)();  // starts a new window with count 1
    EXPECT_EQ((x->*c.wait)(), 0);
    // Tells the two rows apart by their limit, so the moves row must match the constant and the
    // boosters row must differ from it.
    const bool moves = c.limit == Context::kAdMovesPerWindow;
    EXPECT_DOUBLE_EQ(moves ? x->adMovesCount : x->adBoostersCount, 1);
    // The new window runs an hour from its own first ad, at start + 3600.
    EXPECT_DOUBLE_EQ(moves ? x->adMovesAfter : x->adBoostersAfter, start + 7200);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdWindows,
                         ::testing::Values(WindowCase{"moves", 15, &Context::adMovesWatched,
                                                      &Context::waitForAdMovesAvailable},
                                           WindowCase{"boosters", 5, &Context::adBoostersWatched,
                                                      &Context::waitForAdBoostersAvailable}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace

}  // namespace vantile
