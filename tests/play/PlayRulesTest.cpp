/*
 * Checks the rules of a play without running a scene: points, stars, goal countdown and the bombs
 * of the celebration. The point and star tables call plain functions, while a PlayRules object
 * keeps its score and goals between calls, so its expectations depend on the order of the steps
 * before them. The bomb tests read boards from text and pass in their own draw function, which
 * makes the picks repeatable.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "board/testing/Fixture.h"
#include "play/PlayRules.h"
#include "profile/Scores.h"

namespace vantile {

namespace {

TEST(PlayRulesPoints, FollowTheTableForRemovedItemsAndCracks) {
    struct Case {
        int kind;
        bool removed;
        int points;
    };
    // Kinds 21 and 22 pay 10 when removed but 1 when only cracked, while 10 pays 50 either way.
    // Kinds without a rate of their own, even 0 and -3, pay 1.
    const Case cases[] = {
        {1, true, 1},   {6, true, 1},   {7, true, 5},   {8, true, 5},   {11, true, 5},
        {12, true, 5},  {52, true, 5},  {10, true, 50}, {41, true, 50}, {13, true, 10},
        {19, true, 10}, {51, true, 10}, {21, true, 10}, {21, false, 1}, {22, true, 10},
        {22, false, 1}, {27, true, 10}, {31, true, 10}, {32, false, 1}, {34, true, 10},
        {35, false, 1}, {33, true, 1},  {36, true, 1},  {20, true, 1},  {55, true, 1},
        {100, true, 1}, {0, true, 1},   {9, true, 1},   {-3, true, 1},  {10, false, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(itemPoints(c.kind, c.removed), c.points) << c.kind << " " << c.removed;
    }
}

TEST(PlayRulesStars, ShowAtHalfThreeQuartersAndNineteenTwentiethsOfTheReference) {
    // Level 11 has reference 602: thresholds 301, 451.5 and 571.9.
    ASSERT_EQ(getLevelBestScore(11), 602);
    const int ref = getLevelBestScore(11);
    struct Case {
        int score;
        int stars;
    };
    // The scores sit on both sides of each threshold. 301 is exactly half of 602 and already
    // counts, while 451 falls short of 451.5 and 452 passes it.
    const Case cases[] = {{0, 0},   {300, 0}, {301, 1}, {451, 1},
                          {452, 2}, {571, 2}, {572, 3}, {9999, 3}};
    for (const Case& c : cases) EXPECT_EQ(starsShown(ref, c.score), c.stars) << c.score;
    // A level without a reference never shows a star during play.
    EXPECT_EQ(starsShown(0, 5000), 0);
    EXPECT_EQ(starsShown(getLevelBestScore(203), 5000), 0);
}

TEST(PlayRulesStars, OneStepCanRevealTwoStarsAndAStarShowsOnce) {
    // bumbScore adds to the score and returns a mask of the stars revealed by that step alone,
    // with bit 0 for the first star. The totals here run 300, 460, 571, 572 and 1572.
    PlayRules rules({}, 602);
    EXPECT_EQ(rules.bumbScore(300), 0);
    EXPECT_EQ(rules.bumbScore(160), 0b011) << "300 to 460 passes 301 and 451.5";
    EXPECT_EQ(rules.stars(), 2);
    EXPECT_EQ(rules.bumbScore(111), 0) << "571 is short of 571.9";
    EXPECT_EQ(rules.bumbScore(1), 0b100);
    EXPECT_EQ(rules.bumbScore(1000), 0);
    EXPECT_EQ(rules.stars(), 3);
    EXPECT_EQ(rules.score(), 1572);
}

TEST(PlayRulesGoals, CountDownOnlyForRemovedGoalItemsAndStopAtZero) {
    PlayRules rules({{22, 2}, {1, 1}}, 100);
    EXPECT_EQ(rules.goalTotal(), 3);

    // A crack of a goal blocker: one point, no count.
    PlayRules::Collected c = rules.collect(22, false);
    EXPECT_FALSE(c.counted);
    EXPECT_EQ(c.points, 1);
    EXPECT_EQ(rules.goalLeft(22), 2);

    // Destroying it: ten points and one fewer to go.
    c = rules.collect(22, true);
    EXPECT_TRUE(c.counted);
    EXPECT_FALSE(c.goalDone);
    EXPECT_EQ(c.points, 10);
    EXPECT_EQ(rules.goalLeft(22), 1);

    // Items of other kinds only add points.
    c = rules.collect(3, true);
    EXPECT_FALSE(c.counted);
    EXPECT_EQ(rules.toCollect(), 2);

    c = rules.collect(1, true);
    EXPECT_TRUE(c.counted && c.goalDone);
    // Kind 1 is finished, but one item of kind 22 is still to go.
    EXPECT_FALSE(c.allDone);
    // A completed goal stays at 0; further items only add points.
    c = rules.collect(1, true);
    EXPECT_FALSE(c.counted || c.goalDone || c.allDone);
    EXPECT_EQ(rules.goalLeft(1), 0);

    // The last goal item ends the goals, once.
    c = rules.collect(22, true);
    EXPECT_TRUE(c.counted && c.goalDone && c.allDone);
    EXPECT_EQ(rules.toCollect(), 0);
    c = rules.collect(22, true);
    EXPECT_FALSE(c.allDone);
    // The terms follow the calls above and add up to 34; items collected after their goal was met
    // still score.
    EXPECT_EQ(rules.score(), 1 + 10 + 1 + 1 + 1 + 10 + 10);
}

TEST(PlayRulesGoals, ReportTheStarsACollectionReveals) {
    PlayRules rules({{10, 1}}, 100);
    EXPECT_EQ(rules.bumbScore(45), 0);
    // With reference 100 the thresholds are 50, 75 and 95, so reaching exactly 95 reveals all
    // three stars at once.
    const PlayRules::Collected c = rules.collect(10, true);  // 50 points: 45 to 95
    EXPECT_EQ(c.starsRevealed, 0b111);
    EXPECT_TRUE(c.allDone);
}

TEST(PlayRulesGoals, CountsBelowOneAreAlreadyMet) {
    // Zero and negative counts are taken as 0. Otherwise the -4 would pull the total down to -2
    // instead of leaving 2.
    PlayRules rules({{1, 0}, {2, -4}, {3, 2}}, 0);
    EXPECT_EQ(rules.toCollect(), 2);
    EXPECT_EQ(rules.goalLeft(2), 0);
    EXPECT_FALSE(rules.collect(2, true).counted);
}

// Five pieces and a blocker without a piece, on a board with three disabled rows.
constexpr const char* kFewPieces = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    _ _ _ _ _ _ _ _ _
    _ _ _ _ _ _ _ _ _
    _ _ _ 3 _ _ _ _ _
    _ 22 _ _ _ _ _ _ 4
    _ _ _ _ _ _ _ _ _
    1 _ 2 _ _ _ _ _ 5
)";

TEST(PlayRulesCelebration, DropsAtMostFiveBombsOnDistinctPieces) {
    BoardFixture f(kFewPieces);
    // Cells are x, y from the bottom left, so the last text row is y 0. The blocker 22 at (1, 2)
    // is no target.
    const std::set<std::pair<int, int>> pieces = {{0, 0}, {2, 0}, {3, 3}, {8, 2}, {8, 0}};
    // The counter runs on across the cases, so they are not all tested with the same draws.
    uint32_t next = 0;
    auto counting = [&next] { return next++; };
    struct Case {
        int movesLeft;
        std::size_t bombs;
    };
    // A negative number of moves gives no bombs, and 12 moves give five, which is also the number
    // of pieces on this board.
    for (const Case& c : {Case{0, 0}, Case{-2, 0}, Case{3, 3}, Case{5, 5}, Case{12, 5}}) {
        const BoosterList bombs = celebrationBombs(f.board, c.movesLeft, counting);
        ASSERT_EQ(bombs.size(), c.bombs) << c.movesLeft;
        std::set<std::pair<int, int>> hit;
        for (const auto& [cell, p] : bombs) {
            EXPECT_EQ(p, PowerUp::Bomb);
            EXPECT_TRUE(pieces.count({cell.x, cell.y})) << cell.x << "," << cell.y;
            hit.insert({cell.x, cell.y});
        }
        // The set merges repeated cells, so the sizes agree only when all the bombs hit different
        // ones.
        EXPECT_EQ(hit.size(), c.bombs) << "a cell is bombed twice";
    }
}

TEST(PlayRulesCelebration, PicksByTheDrawModuloTheCellsLeft) {
    BoardFixture f(kFewPieces);
    // Cells in order: (0,0) (2,0) (3,3) (8,0) (8,2). Draw 7: index 2 -> (3,3),
    // (8,2) takes its place; draw 0: (0,0), (8,0) moves to index 0; draw 4:
    // index 4 mod 3 = 1 -> (2,0).
    std::vector<uint32_t> draws = {7, 0, 4};
    std::size_t i = 0;
    // There are just three draws, one for each bomb; a fourth call would read past the end of the
    // vector. The divisor shrinks with the cells left: 5, 4, then 3.
    const BoosterList bombs = celebrationBombs(f.board, 3, [&] { return draws[i++]; });
    ASSERT_EQ(bombs.size(), 3u);
    EXPECT_EQ(bombs[0].first, (Coords{3, 3}));
    EXPECT_EQ(bombs[1].first, (Coords{0, 0}));
    EXPECT_EQ(bombs[2].first, (Coords{2, 0}));
}

TEST(PlayRulesCelebration, ABoardWithoutPiecesGetsNoBombs) {
    BoardFixture f(R"(
        _ _ _ _ _ _ _ _ _
        _ _ _ _ _ _ _ _ _
        _ _ _ _ _ _ _ _ _
        _ _ _ _ _ _ _ _ _
        _ _ _ _ _ _ _ _ _
        _ _ _ _ _ _ _ _ _
        _ 22 _ _ _ _ _ _ _
        _ _ _ _ _ _ _ _ _
        _ _ _ _ _ _ _ _ _
    )");
    int draws = 0;
    EXPECT_TRUE(
        celebrationBombs(f.board, 4, [&] { return static_cast<uint32_t>(draws++); }).empty());
    // With no cells to choose from, a draw would be reduced modulo zero, so the function must
    // return before it asks for one.
    EXPECT_EQ(draws, 0);
}

}  // namespace

}  // namespace vantile
