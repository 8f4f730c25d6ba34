/*
 * Holds the reference scores and badge definitions and the rules that compare against them. The
 * score table is turned into a map once at program load, and star ratings divide a player's score
 * by its entry. Badge grades are ordered by their place in one list, which both grade comparers
 * use.
 */
#include "profile/Scores.h"

namespace vantile {

namespace {

// The position in the table is the level number, so inserting or removing a value shifts every
// later level. The first value of the second row, 602, belongs to level 11.
std::map<int, int> makeBestScores() {
    static const int kTable[] = {
        50,   50,   50,   50,   50,   100,  100,  100,  100,  100,   // 1-10
        602,  740,  663,  525,  707,  722,  910,  834,  578,  543,   // 11-20
        735,  811,  702,  872,  862,  875,  614,  658,  641,  586,   // 21-30
        828,  334,  481,  1166, 943,  695,  745,  935,  966,  607,   // 31-40
        862,  731,  780,  914,  667,  1015, 962,  938,  556,  758,   // 41-50
        790,  705,  856,  784,  916,  1432, 1238, 1148, 479,  1111,  // 51-60
        790,  1136, 1066, 1307, 764,  552,  598,  699,  1115, 1031,  // 61-70
        1084, 1162, 645,  801,  659,  749,  863,  1008, 580,  779,   // 71-80
        756,  432,  718,  782,  633,  868,  1322, 1291, 878,  1256,  // 81-90
        407,  518,  708,  885,  1300, 496,  659,  688,  934,  669,   // 91-100
        805,  1252, 1039, 1049, 953,  605,  1213, 1065, 942,  823,   // 101-110
        585,  700,  962,  1237, 498,  810,  1220, 859,  696,  616,   // 111-120
        605,  733,  862,  1257, 1035, 971,  1091, 515,  1199, 632,   // 121-130
        914,  762,  933,  758,  869,  951,  660,  1260, 1163, 769,   // 131-140
        674,  429,  995,  775,  989,  518,  1103, 1363, 1763, 1130,  // 141-150
        921,  928,  698,  1111, 632,  392,  963,  852,  1151, 693,   // 151-160
        717,  556,  752,  681,  911,  1024, 1053, 1446, 992,  641,   // 161-170
        654,  662,  973,  413,  636,  1057, 1037, 935,  952,  844,   // 171-180
        676,  526,  609,  1512, 2029, 931,  717,  994,  454,  348,   // 181-190
        600,  830,  846,  441,  501,  971,  894,  1139, 1020, 838,   // 191-200
        435,  949,                                                   // 201-202
    };
    std::map<int, int> scores;
    int level = 1;
    for (int score : kTable) scores[level++] = score;
    return scores;
}

}  // namespace

std::map<int, int> bestScores = makeBestScores();

int getLevelBestScore(int level) {
    // operator[] may insert, which is why bestScores cannot be const.
    return bestScores[level];
}

int getScoreStars(int level, int score) {
    int reference = getLevelBestScore(level);
    // Also keeps the division below from dividing by zero.
    if (reference == 0) return 3;
    // The cast avoids integer division. For a reference of 602, 572 gives 0.9502 and three stars,
    // 571 gives 0.948 and two, and 451 gives 0.749 and one.
    double q = static_cast<double>(score) / reference;
    if (q >= 0.95) return 3;
    if (q >= 0.75) return 2;
    return 1;
}

// Keep the rows in ascending order of levels: Context::getAchievements subtracts the previous
// row's levels and lets a later row replace the grade of an earlier one with the same id.
const std::vector<Achievement> achievements = {
    {27, 2, "fruit", "bronze"},   {32, 1, "water", "bronze"},   {75, 5, "alien", "bronze"},
    {84, 7, "diamond", "bronze"}, {87, 1, "water", "silver"},   {105, 2, "fruit", "silver"},
    {130, 4, "cloud", "bronze"},  {161, 6, "flower", "bronze"}, {999, 5, "alien", "silver"},
};

const std::vector<std::string> kGrades = {"bronze", "silver", "gold"};

bool GradeLess::operator()(const std::string& a, const std::string& b) const {
    for (const std::string& g : kGrades) {
        // b is tested first so that equal grades give false. For bronze and silver, the first
        // entry matches a and gives true.
        if (g == b) return false;
        if (g == a) return true;
    }
    return false;
}

bool GradeLessOrEqual::operator()(const std::string& a, const std::string& b) const {
    // Needed for equal grades, which GradeLess reports as not less, including equal texts outside
    // the list.
    if (a == b) return true;
    return GradeLess{}(a, b);
}

const GradeLess gradeLess{};
const GradeLessOrEqual gradeLessOrEqual{};

}  // namespace vantile
