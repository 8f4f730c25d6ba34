#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LangCheck.h"

// What the game asks of lang.plist, kept as data: the keys the screens look up
// by name, where each text is drawn, which texts the code formats and with
// which arguments, and the rules of the patterned keys (tutorial steps from the
// packaged levels, badge texts from the badge table).
namespace langrules {

// One key that a screen looks up by its fixed name.
struct StaticKey {
    std::string key;
    std::string place;                     // a name in places()
    std::vector<std::string> conversions;  // what the code passes to the formatter, in order
};

// The keys the screens name, with their places and arguments.
const std::vector<StaticKey>& staticKeys();

// The places texts are drawn in, by name.
const std::map<std::string, langcheck::Place>& places();

// One badge definition of the achievements table: levels required, id, picture
// name and grade. Several definitions share an id (one per grade).
struct Badge {
    int levels = 0;
    int id = 0;
    std::string name;
    std::string grade;
};

// The nine badge definitions, in table order.
const std::vector<Badge>& badges();

// The distinct badge ids of the table.
std::set<int> badgeIds(const std::vector<Badge>& table);

// The number of tutorial steps a level file declares, read the way the level
// parser reads it: whitespace-separated tokens, each number the leading integer
// of its token (no digits reads 0, out of range reads the nearest limit), a
// missing token reads 0, and a count of zero or less skips its list.
int tutorialStepCount(const std::string& levelText);

// Level number (from 1) -> tutorial step count for every level_%03d.txt in
// the folder, from 001 up to the first missing number.
std::map<int, int> tutorialStepsOfLevels(const std::string& levelsDir);

// "tutorial_level_%d_step_%d" for (level, step), both from 1.
std::string tutorialKey(int level, int step);
// "trophy_challenge_title_%d" and "trophy_challenge_descr_%d" for a badge id.
std::string badgeTitleKey(int id);
std::string badgeDescrKey(int id);

// Every key the game can look up, given the tutorial steps and badge ids.
std::set<std::string> requiredKeys(const std::map<int, int>& tutorialSteps,
                                   const std::set<int>& ids);

// Where every required key is drawn.
std::map<std::string, langcheck::Place> placeOfKeys(const std::map<int, int>& tutorialSteps,
                                                    const std::set<int>& ids);

// Keys the code formats, with the conversions their texts must hold.
std::map<std::string, std::vector<std::string>> formattedKeys();

// Whether a key names a text the game asks for: a static key or one of the
// patterned forms with positive numbers (used to catch misspelt keys).
bool isKnownKeyForm(const std::string& key);

// (key, language) pairs whose text is rightly the same as the English one.
const std::set<std::pair<std::string, std::string>>& sameAsEnglish();

}  // namespace langrules
