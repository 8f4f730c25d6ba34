#pragma once

#include <string>
#include <vector>

#include "tools/levelsim/SimStats.h"

namespace vantile {

// One level's line of the report: its summary and what the designer set.
struct ReportLevel {
    LevelSummary summary;
    int moves = 0;       // the level's move limit
    std::string goals;   // "kind x count" pairs, e.g. "22x12 1x30"
    std::string mascot;  // header words of the file
    std::string planet;
    LevelSummary weak;     // the weaker bot's plays of the level, when hasWeak
    bool hasWeak = false;  // the level was also played by the weaker bot (--bot both)
};

// How far a level's gap between the two bots' win rates may stray from the
// gaps of its neighbours (the median of up to five levels on each side)
// before the report flags it: a level that only one way of playing wins, or
// that the weaker player finds easier than its neighbours.
inline constexpr double kOrderGap = 0.25;
inline constexpr int kOrderNeighbours = 5;

// The indexes of the levels (all played by both bots) whose gap, greedy
// win rate minus weak win rate, differs from their neighbours' median gap
// by more than kOrderGap. Empty when the weaker bot did not play.
[[nodiscard]] std::vector<std::size_t> orderOutliers(const std::vector<ReportLevel>& levels);

// The figures a designer reads first.
struct ReportHeadline {
    int levels = 0;
    int runs = 0;                 // plays per level
    double firstTenWinMin = 0.0;  // lowest win rate of levels 1 to 10 (of those played)
    double winMin = 0.0;          // lowest win rate
    int winMinLevel = 0;          // ... and its level
    double winMean = 0.0;         // mean win rate over the levels
    int stuck = 0;                // stuck plays over all levels
    double starredWins = 0.0;     // share of all wins with at least one star
    double threeStarWins = 0.0;   // share of all wins with three stars
    double movesLeftMean = 0.0;   // mean moves left over all wins
    int luckDecided = 0;          // levels luck decides (luckDecided in SimStats.h)
    bool hasWeak = false;         // the weaker bot played too
    double weakWinMean = 0.0;     // its mean win rate over the levels
    int orderOutliers = 0;        // levels whose two win rates stray from the neighbours'
};

[[nodiscard]] ReportHeadline headlineOf(const std::vector<ReportLevel>& levels);
// The headline as one line of text.
[[nodiscard]] std::string headlineText(const ReportHeadline& h);

// The names of the files a report folder holds.
inline constexpr const char* kReportPage = "index.html";
inline constexpr const char* kReportPictures[] = {"win_rate.png", "stars.png", "moves.png"};

// Writes the report into `dir`: index.html (the headline, the three charts
// (the win rates of both bots side by side when the weaker one played)
// and a table that sorts by any column when its heading is clicked, no
// outside links) and the charts as PNG files beside it. The folder is made
// if missing; only the files named above are written, each through a fresh
// temporary file renamed over it, so a link planted under one of those names
// is replaced, never followed. False with a one-line reason on failure.
bool writeReport(const std::string& dir, const std::vector<ReportLevel>& levels,
                 std::string& error);

}  // namespace vantile
