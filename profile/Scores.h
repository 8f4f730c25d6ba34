#pragma once

#include <map>
#include <string>
#include <vector>

namespace vantile {

// Reference scores, stars and badge definitions: the constant tables the player
// context measures the player's best scores against.

// Reference score per level number (1-based), levels 1 to 202, filled when the
// program is loaded. Looking a level number up with getLevelBestScore adds a 0
// entry for a number outside the table.
extern std::map<int, int> bestScores;

// The reference score of a level number (1-based); 0 outside the table.
int getLevelBestScore(int level);

// Stars (1 to 3) for a score of a level number (1-based): 3 when the reference
// is 0, else 3 from 95 % of the reference, 2 from 75 %, otherwise 1.
int getScoreStars(int level, int score);

// One badge definition: the number of levels from the first that must all be
// completed, the badge id, its picture name and its grade.
struct Achievement {
    int levels = 0;
    int id = 0;
    std::string name;
    std::string grade;
};

// The nine badge definitions, sorted by levels required; the progress of each is
// measured from the previous definition's requirement.
// NOLINTNEXTLINE(readability-identifier-naming): the name the game's design gives it
extern const std::vector<Achievement> achievements;

// The grades, lowest first: "bronze", "silver", "gold".
extern const std::vector<std::string> kGrades;

// a < b in the grade order. A grade outside the list is greater than every
// listed grade as b, and never less as a.
struct GradeLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
// a <= b: true when the texts are equal, otherwise as GradeLess.
struct GradeLessOrEqual {
    bool operator()(const std::string& a, const std::string& b) const;
};

// NOLINTBEGIN(readability-identifier-naming): names fixed by the game's design
extern const GradeLess gradeLess;
extern const GradeLessOrEqual gradeLessOrEqual;
// NOLINTEND(readability-identifier-naming)

}  // namespace vantile
