// When the three local notifications are scheduled and cancelled.
#include "ProfileFixture.h"

namespace vantile {

namespace {

// The clock is set before load(), so loading already takes place at noon. Calls recorded up to
// then are dropped, so the tests see just their own.
class NotifyTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        clock_.set(kNoon);
        ctx()->load();
        calls_.clear();
    }
    static constexpr double kNoon = 1700049600.0;  // a 12:00 UTC
};

TEST_F(NotifyTest, FullOfLivesWhenLivesRunOut) {
    ctx()->lives = 1;
    ctx()->lastLivesUpdated = kNoon;
    ctx()->delLives();  // 0 lives at 12:00
    ctx()->notifyFullOfLives();
    // From zero lives, five periods of 600 seconds must pass until the player is full, which gives
    // the delay of 3000.
    EXPECT_EQ(calls_, (std::vector<Call>{{"showFullOfLives", "Full of lives!", 3000, 1}}));
    EXPECT_DOUBLE_EQ(ctx()->toNotifyFullOfLives, kNoon + 3000);  // 12:50
    EXPECT_DOUBLE_EQ(saved().at("toNotifyFullOfLives").asDouble(), kNoon + 3000);

    clock_.set(kNoon + 20 * 60);  // a map visit at 12:20, still 0 lives
    // Moving the timer to now keeps the lives at 0. From the old start, the step at 12:10 would
    // have added one. The due time set earlier is still ahead, so nothing is scheduled again.
    ctx()->lastLivesUpdated = kNoon + 20 * 60;
    ctx()->notifyFullOfLives();
    EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(NotifyTest, ALifeCancelsTheFullOfLivesNotification) {
    ctx()->lives = 0;
    ctx()->lastLivesUpdated = kNoon;
    ctx()->notifyFullOfLives();
    clock_.set(kNoon + 20 * 60);
    ctx()->lastLivesUpdated = kNoon + 20 * 60;
    ctx()->addLives(1);  // a reward of one life
    calls_.clear();
    ctx()->notifyFullOfLives();
    // With a life in hand the pending notification is withdrawn, not moved. A due time of 0 then
    // means that none is scheduled.
    EXPECT_EQ(calls_, (std::vector<Call>{{"cancelFullOfLives", "", 0, 1}}));
    EXPECT_EQ(ctx()->toNotifyFullOfLives, 0);
    EXPECT_EQ(saved().at("toNotifyFullOfLives").asDouble(), 0);
    calls_.clear();
    ctx()->notifyFullOfLives();  // nothing scheduled any more
    EXPECT_TRUE(calls_.empty());
}

TEST_F(NotifyTest, RegeneratedLivesClearAPastDueTimeWithoutCancelling) {
    ctx()->lives = 0;
    ctx()->lastLivesUpdated = kNoon;
    ctx()->toNotifyFullOfLives = kNoon + 3000;
    // Five periods end at 3000, before 4000, so the catch-up fills the lives to five. The due time
    // has passed as well, which leaves nothing to cancel.
    clock_.set(kNoon + 4000);  // lives regenerated, the notification has fired
    const int saves = ctx()->saveCount();
    ctx()->notifyFullOfLives();
    EXPECT_EQ(ctx()->lives, 5);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(ctx()->toNotifyFullOfLives, 0);
    EXPECT_EQ(ctx()->saveCount(), saves + 2);  // the catch-up, then the cleared member
}

// The delays are one day and three days in seconds, counted from the call.
TEST_F(NotifyTest, RemindersOncePerRun) {
    ctx()->notifyReminder1Day();
    ctx()->notifyReminder3Day();
    ctx()->notifyReminder1Day();
    ctx()->notifyReminder3Day();
    EXPECT_EQ(calls_,
              (std::vector<Call>{{"showReminder1Day", "Ready to space adventures?", 86400, 2},
                                 {"showReminder3Day", "Ready to play?", 259200, 3}}));
    EXPECT_DOUBLE_EQ(ctx()->toNotifyReminder1Day, kNoon + 86400);
    EXPECT_DOUBLE_EQ(ctx()->toNotifyReminder3Day, kNoon + 259200);

    // The next start schedules each once more, from that start.
    clock_.advance(3600);
    // reset() and load() stand for a new start of the game. The first run's due time is still
    // ahead, yet the reminder is scheduled anew, so the guard works per run. For the full-of-lives
    // notification a pending due time blocks instead.
    ctx()->reset();
    ctx()->load();
    calls_.clear();
    ctx()->notifyReminder1Day();
    ctx()->notifyReminder1Day();
    EXPECT_EQ(calls_.size(), 1u);
    EXPECT_DOUBLE_EQ(ctx()->toNotifyReminder1Day, kNoon + 3600 + 86400);
}

TEST_F(NotifyTest, NothingWhileNotificationsAreOff) {
    ctx()->setNotifOn(false);
    // Read after setNotifOn(), so a save made by the switch itself would not count.
    const int saves = ctx()->saveCount();
    ctx()->lives = 0;
    ctx()->notifyFullOfLives();
    ctx()->notifyReminder1Day();
    ctx()->notifyReminder3Day();
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(ctx()->saveCount(), saves);
    EXPECT_EQ(ctx()->toNotifyFullOfLives, 0);
}

TEST_F(NotifyTest, PlayerAtTheLastLevelGetsNoReminders) {
    ctx()->notifyReminder1Day();
    ctx()->notifyReminder3Day();
    for (int i = 0; i < 11; ++i) ctx()->scores[i] = 10;  // level index 11 of 12 is next
    calls_.clear();
    ctx()->reset();
    ctx()->load();
    // Written again so that the check does not depend on the scores surviving reset() and load().
    // Eleven scores on the fixture's twelve levels leave just the last level open.
    for (int i = 0; i < 11; ++i) ctx()->scores[i] = 10;
    ctx()->notifyReminder1Day();
    ctx()->notifyReminder3Day();
    EXPECT_EQ(calls_, (std::vector<Call>{{"cancelReminder1Day", "", 0, 2},
                                         {"cancelReminder3Day", "", 0, 3}}));
    EXPECT_EQ(ctx()->toNotifyReminder1Day, 0);
    EXPECT_EQ(ctx()->toNotifyReminder3Day, 0);
    calls_.clear();
    ctx()->notifyReminder1Day();  // and none is scheduled again
    ctx()->notifyReminder3Day();
    EXPECT_TRUE(calls_.empty());
}

// The due time is set whether or not the activity has the method, so a call that went nowhere is
// not repeated. Even after installActivity() the pending due time keeps the full-of-lives
// notification from being scheduled.
TEST_F(NotifyTest, MissingActivityMethodStillSetsTheDueTime) {
    platform::Activity::instance().remove("showReminder1Day");
    ctx()->notifyReminder1Day();
    EXPECT_TRUE(calls_.empty());
    EXPECT_DOUBLE_EQ(ctx()->toNotifyReminder1Day, kNoon + 86400);
    platform::Activity::instance().remove("showFullOfLives");
    ctx()->lives = 0;
    ctx()->lastLivesUpdated = kNoon;
    ctx()->notifyFullOfLives();
    EXPECT_DOUBLE_EQ(ctx()->toNotifyFullOfLives, kNoon + 3000);
    installActivity();
    ctx()->notifyFullOfLives();  // already "scheduled": not again
    EXPECT_TRUE(calls_.empty());
}

}  // namespace

}  // namespace vantile
