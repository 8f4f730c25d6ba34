/*
 * Checks the decision taken each time the board settles, and the wait before a win. The decision
 * is a function of the facts passed in: the caller carries the reshuffle count from one settle to
 * the next, as the second test does by copying shufflesAfter back into the facts. The first test
 * covers single decisions, the second a run of them, the third the timing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "play/MoveCycle.h"

namespace vantile {
namespace {

// The rows pin an order of precedence: celebrating, then goals done, even with no move left, then
// a loss when moves are out and no booster was just applied, then a reshuffle when no swap exists,
// and otherwise going on. In these rows the booster flag is cleared only when play goes on, so a
// reshuffle keeps it for the next settle.
TEST(MoveCycleTest, EachSettleDecidesAsTheRulesSay) {
    struct Case {
        const char* what;
        SettleFacts facts;
        SettleStep step;
        bool clearsBooster;
        bool pulse;
    };
    // celebrating, goalsDone, movesLeft, boosterApplied, hasCandidates, shuffles, movesWarned
    const std::vector<Case> cases = {
        {"celebrating wins over everything",
         {true, true, 0, true, false, 3, false},
         SettleStep::Celebrate,
         false,
         false},
        {"goals done with moves left",
         {false, true, 5, false, true, 0, false},
         SettleStep::Win,
         false,
         false},
        {"the last move completes the goals",
         {false, true, 0, false, false, 0, false},
         SettleStep::Win,
         false,
         false},
        {"moves left and a swap",
         {false, false, 10, false, true, 2, false},
         SettleStep::GoOn,
         true,
         false},
        {"the last move spent, goals remain",
         {false, false, 0, false, true, 0, false},
         SettleStep::Lose,
         false,
         false},
        {"no move left but a booster just settled",
         {false, false, 0, true, true, 0, true},
         SettleStep::GoOn,
         true,
         false},
        {"no swap on the board",
         {false, false, 10, false, false, 0, false},
         SettleStep::Reshuffle,
         false,
         false},
        {"three moves left: the pulse starts",
         {false, false, 3, false, true, 0, false},
         SettleStep::GoOn,
         true,
         true},
        {"four moves left: no pulse yet",
         {false, false, 4, false, true, 0, false},
         SettleStep::GoOn,
         true,
         false},
        {"the pulse starts once",
         {false, false, 2, false, true, 0, true},
         SettleStep::GoOn,
         true,
         false},
        {"the pulse also starts with a reshuffle",
         {false, false, 1, false, false, 0, false},
         SettleStep::Reshuffle,
         false,
         true},
        {"no move, booster, no swap: reshuffle and keep the booster's settle",
         {false, false, 0, true, false, 0, true},
         SettleStep::Reshuffle,
         false,
         false},
    };
    for (const Case& c : cases) {
        SettleDecision d = decideSettle(c.facts);
        EXPECT_EQ(d.step, c.step) << c.what;
        EXPECT_EQ(d.clearBoosterApplied, c.clearsBooster) << c.what;
        EXPECT_EQ(d.startMovesPulse, c.pulse) << c.what;
        // No row passes more than three earlier reshuffles, so the popup must stay away in all of
        // them.
        EXPECT_FALSE(d.tooManyShuffles) << c.what;
    }
}

// Settles without any valid swap, one after the other: the seventh reshuffle in a row shows
// the popup and still reshuffles, and counts as the first of a new run; a settle with a swap
// starts the count again.
TEST(MoveCycleTest, TheSeventhReshuffleInARowShowsThePopup) {
    // The other facts keep their defaults, and twenty moves stay clear of both the loss and the
    // pulse, so only the swap flag and the count steer the result.
    SettleFacts facts;
    facts.movesLeft = 20;
    std::vector<int> popups;
    for (int settle = 1; settle <= 20; ++settle) {
        if (settle == 15) {
            facts.hasCandidates = true;
            SettleDecision d = decideSettle(facts);
            EXPECT_EQ(d.step, SettleStep::GoOn);
            facts.shuffles = d.shufflesAfter;
            EXPECT_EQ(facts.shuffles, 0);
            facts.hasCandidates = false;
            continue;
        }
        SettleDecision d = decideSettle(facts);
        ASSERT_EQ(d.step, SettleStep::Reshuffle);
        if (d.tooManyShuffles) popups.push_back(settle);
        // Settle 7 goes in with a count of 6, shows the popup and comes out as 1; six settles
        // later, at 13, the count is 6 again.
        facts.shuffles = d.shufflesAfter;
    }
    // Reshuffles 1..14 are in one run (popups at the 7th and the 13th); the settle with a
    // swap at 15 resets, and 16..20 are five more.
    EXPECT_EQ(popups, (std::vector<int>{7, 13}));
    EXPECT_EQ(facts.shuffles, 5);
}

TEST(MoveCycleTest, AWinWaitsUntilThreePointOneSecondsAfterTheCelebrationBegan) {
    struct Case {
        double elapsed;
        double wait;
    };
    // The wait is what remains of 3.1 seconds but stays at 0.1 once 3.0 have passed: 2.95 gives
    // 0.15, while 3.0 and 10.0 both give 0.1.
    for (const Case& c :
         std::vector<Case>{{0.0, 3.1}, {1.0, 2.1}, {2.95, 0.15}, {3.0, 0.1}, {10.0, 0.1}}) {
        EXPECT_NEAR(winWait(c.elapsed), c.wait, 1e-12) << c.elapsed;
        // After a long celebration the sum exceeds 3.1, as 10.0 + 0.1 does, so the fixed total is
        // checked only for the earlier cases.
        if (c.elapsed < 3.0) {
            EXPECT_NEAR(c.elapsed + winWait(c.elapsed), 3.1, 1e-12);
        }
    }
}

}  // namespace
}  // namespace vantile
