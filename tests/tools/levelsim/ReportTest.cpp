#include <gtest/gtest.h>

#include <vector>

#include "tools/levelsim/Report.h"

namespace vantile {

namespace {

// Levels whose greedy and weak win rates are given, numbered from 1.
std::vector<ReportLevel> played(const std::vector<std::pair<double, double>>& rates) {
    std::vector<ReportLevel> levels;
    for (const auto& [greedy, weak] : rates) {
        ReportLevel l;
        l.summary.level = static_cast<int>(levels.size()) + 1;
        l.summary.runs = 100;
        l.summary.winRate = greedy;
        l.weak.winRate = weak;
        l.hasWeak = true;
        l.moves = 20;
        levels.push_back(l);
    }
    return levels;
}

TEST(OrderOutliers, FlagsTheLevelWhoseGapStraysFromItsNeighbours) {
    // Everywhere the weaker bot wins 20 points less; level 6 only the greedy
    // bot wins (a trick), level 10 the weaker one wins more than the greedy.
    std::vector<std::pair<double, double>> rates;
    for (int i = 0; i < 12; ++i) rates.push_back({0.8 - 0.02 * i, 0.6 - 0.02 * i});
    rates[5] = {0.7, 0.05};
    rates[9] = {0.5, 0.6};
    EXPECT_EQ(orderOutliers(played(rates)), (std::vector<std::size_t>{5, 9}));
    // A steady gap, however wide, is no outlier.
    std::vector<std::pair<double, double>> steady(12, {0.9, 0.3});
    EXPECT_TRUE(orderOutliers(played(steady)).empty());
}

TEST(OrderOutliers, NeedsTheWeakerBotOnEveryLevel) {
    std::vector<ReportLevel> levels = played({{0.9, 0.1}, {0.9, 0.8}, {0.9, 0.8}});
    levels[1].hasWeak = false;
    EXPECT_TRUE(orderOutliers(levels).empty());
    EXPECT_TRUE(orderOutliers({}).empty());
}

TEST(Headline, CountsLuckAndTheWeakerBot) {
    std::vector<ReportLevel> levels = played({{0.8, 0.6}, {0.8, 0.0}, {0.8, 0.6}, {0.8, 0.6}});
    levels[2].summary.nearMissShare = 0.9;
    levels[2].summary.movesLeftMean = 12;  // of 20
    const ReportHeadline h = headlineOf(levels);
    EXPECT_EQ(h.luckDecided, 1);
    EXPECT_TRUE(h.hasWeak);
    EXPECT_DOUBLE_EQ(h.weakWinMean, 0.45);
    EXPECT_EQ(h.orderOutliers, 1);
    const std::string text = headlineText(h);
    EXPECT_NE(text.find("1 decided by luck"), std::string::npos) << text;
    EXPECT_NE(text.find("weaker bot: win rate mean 45.0 %, 1 levels out of order"),
              std::string::npos)
        << text;
}

}  // namespace

}  // namespace vantile
