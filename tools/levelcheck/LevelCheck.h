#pragma once

#include <set>
#include <string>
#include <vector>

#include "board/Coords.h"

namespace vantile {

// One problem found in a level file: the level number (0 for the folder as a
// whole), the board cell it concerns (x column from the left, y row from the
// bottom, as the board counts them) when it concerns one, and what is wrong.
// `reading` marks a problem of reading the text itself (cut short, a number that
// is not whole, tokens left over, NUL bytes): such a text is no level file a
// tool should open and write back.
struct LevelProblem {
    int level = 0;
    bool hasCell = false;
    Coords cell;
    std::string text;
    bool reading = false;
};

// "level 12 cell (3,4): unknown code 29 in '29/4'", "level 12: ...", or
// "folder: ..." for a problem of no single level.
[[nodiscard]] std::string formatProblem(const LevelProblem& p);

// What the words of a level file are checked against.
struct CheckWords {
    bool planetsKnown = false;      // false: config.plist could not be read (planets unchecked)
    std::set<std::string> planets;  // the keys of ui_game/backgrounds in config.plist
    std::string artDir;             // generated art folder; empty: the art files are not looked for
};

// Reads the planets of config.plist (LevelPlanets.cpp, the one part that needs the engine) (ui_game
// -> backgrounds). False when the file is missing or holds no such table.
bool readPlanets(const std::string& configPath, CheckWords& words);

// Most problems reported for one level; a last line tells how many more there were.
inline constexpr int kMaxProblemsPerLevel = 40;

// Every check of one level file's text (see README.md): the file read token
// by token without cut-offs or leftovers, every cell code known, the filled
// board settling into a board with a move, the goals deliverable, tutorial
// swaps real moves, the mascot and planet known to the art and config.plist.
[[nodiscard]] std::vector<LevelProblem> checkLevelText(int level, const std::string& text,
                                                       const CheckWords& words);

// The result of checking a folder.
struct FolderCheck {
    bool usable = false;  // false: `error` says why (missing, not readable, no level files)
    std::string error;
    int levels = 0;  // level files checked
    std::vector<LevelProblem> problems;
};

// Checks level_001.txt, level_002.txt, ... of a folder, and the folder
// itself: numbering gaps (the game stops loading at the first one), names
// that look like level files but are not numbered so, files that are not
// plain files or lead outside the folder through a link.
[[nodiscard]] FolderCheck checkFolder(const std::string& dir, const CheckWords& words);

}  // namespace vantile
