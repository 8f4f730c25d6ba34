#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/Coords.h"
#include "board/LevelFiles.h"
#include "board/PowerUp.h"

namespace vantile {

// One parsed level file: header, spawn weights, goals, the 9 by 9 grid of cell
// descriptions, hidden item groups and the tutorial script. A plain value type:
// copying copies every field. Level::list holds every packaged level (index 0 is
// level_001.txt) and Level::current the index of the level being played.
//
// Reading numbers: the text is split at whitespace and every number takes one
// whole token. Its value is the leading decimal integer of the token (an
// optional sign, then digits); a token without leading digits reads as 0, and a
// value outside the 32-bit range reads as the nearest limit (INT32_MAX or
// INT32_MIN), which is what a formatted stream read stores when it overflows.
// Unlike a stream, a bad token never poisons the rest of the file.
class Level {
public:
    // The description of one board cell, as the grid token set it.
    struct Field {
        int kind = 0;                  // object kind; 0 = no object
        char powerUp = PowerUp::None;  // power-up carried by the object
        bool alien = false;            // drawn with its alien picture; no token sets it
        bool enabled = false;          // the cell exists on the board
        bool hasBlocker = false;
        int blockerKind = 0;
        int blockerLayers = 0;  // hits needed to remove the blocker
        bool hasBottom = false;
        int bottomKind = 0;
        int bottomLayers = 0;
        bool walkable = false;         // the object walks once per move
        int afterWalkCreate = 0;       // what a walking object leaves behind
        bool growable = false;         // the blocker grows (and is unbreakable)
        bool destroysObjects = false;  // a growing blocker may grow over objects
        bool unbreakable = false;      // matches and explosions leave the object alone
        int collectsBelowRow = 0;      // collected once it stands below this row
        bool shufflable = true;        // the object takes part in shuffles
        int blockerStage = 0;          // crack stage the blocker starts at (0 = intact)
        int bottomStage = 0;           // crack stage the bottom tile starts at

        bool operator==(const Field&) const = default;
    };

    // The swap a tutorial step shows.
    struct TutorialMove {
        int x1 = 0;
        int y1 = 0;
        int x2 = 0;
        int y2 = 0;
        bool operator==(const TutorialMove&) const = default;
    };

    using Cells = std::array<std::array<Field, kBoardSide>, kBoardSide>;  // indexed [x][y]

    int32_t seed = 0;                                          // seed of the board's random engine
    int32_t moves = 0;                                         // move limit
    std::string space;                                         // the level's mascot animation name
    std::string background;                                    // the level's planet name
    std::map<int, int> goals;                                  // kind -> count
    Cells cells{};                                             // [x][y]
    std::map<int, std::map<int, std::vector<Coords>>> hidden;  // kind -> letter -> cells
    std::map<int, int> colors;                                 // kind -> spawn weight
    std::vector<std::set<std::pair<int, int>>> tutorialCells;  // per step, cells left open
    std::vector<TutorialMove> tutorialMoves;                   // per step, the swap shown
    int32_t colorsWeight = 0;  // sum of every weight read, repeated kinds included (wraps)
    std::string hash;          // MD5 hex digest of the file

    Level() = default;
    // Builds an empty record and parses text into it (see init).
    Level(const std::string& text, const std::string& hash);

    // Stores hash and parses text. Meant for a fresh record: it clears `enabled`
    // on every cell but keeps the other cell fields, and only adds to
    // colorsWeight. Never fails: malformed numbers read as 0, unknown codes are
    // ignored, a missing count is 0 and a missing grid token leaves its cell
    // enabled and empty. Work is bounded by the length of the text.
    void init(const std::string& text, const std::string& hash);

    // (width, height) of the used area measured from the top-left corner:
    // 1 + highest enabled column, 9 - lowest enabled row; (0, 0) without cells.
    [[nodiscard]] std::pair<int, int> enableSize() const;
    // Sum of all goal counts (32-bit, wrapping).
    [[nodiscard]] int toCollect() const;
    // A text dump of the record for logs; not meant to be parsed back.
    [[nodiscard]] std::string str(bool unused = false) const;

    // Applies one grid token to a field (exposed for tests and fixtures): marks
    // the cell enabled, then applies its "/"-separated parts left to right. The
    // group letter of every hidden-item part ("41", "41a") is appended to groups.
    static void applyToken(std::string_view token, Field& field, std::vector<int>& groups);

    // Every packaged level, index 0 = level_001.txt.
    static std::vector<Level> list;
    // Index of the level being played.
    static int current;

    // Reads "levels/level_%03d.txt" for n = 1, 2, ... until the first missing
    // file into Level::list and sets Level::current to lastReached. Runs once
    // per process: a second call does nothing and returns false.
    static bool loadAll(LevelFiles& files, int lastReached);
    // Clears the once-per-process flag (tests, tools that reload).
    static void resetLoaded();
    // Whether loadAll has run.
    [[nodiscard]] static bool loaded();
    // The packaged path of level number n (1-based): "levels/level_%03d.txt".
    [[nodiscard]] static std::string pathOf(int number);

    bool operator==(const Level&) const = default;

    // Parses the leading integer of a token as described above (exposed for tests).
    [[nodiscard]] static int32_t readInt(std::string_view token);
};

}  // namespace vantile
