// Every asset name the game asks for, derived from the game's naming rules and from the
// words of the level files (mascot and planet). The generator writes exactly these (and
// checks itself against this list); the tests read the same list.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace artgen {

// The mascot (third header word) and planet (fourth header word) of every level file.
struct LevelWords {
    std::set<std::string> mascots;
    std::set<std::string> planets;
};

// Reads levels/level_%03d.txt from 1 upwards until the first missing file. Words that are
// not plain lower-case names ([a-z0-9_]) are skipped with a log line, because they become
// file names.
[[nodiscard]] LevelWords readLevelWords(const std::string& levelsDir);
[[nodiscard]] bool isPlainWord(const std::string& word);

// Item kinds by the picture rules of the board views.
struct Kinds {
    std::vector<int> pieces;      // plain frame "obj_%02d.png"
    std::vector<int> colours;     // also "obj_%02d_b.png" and "obj_%02d_alien.png"
    std::vector<int> animated;    // skeleton "items/animations/obj_%02d.json", "animation"
    std::map<int, int> blockers;  // kind -> layers
    std::map<int, int> bottoms;   // kind -> layers
    std::vector<int> hidden;      // buried items
    std::vector<int> goals;       // every kind that can be a goal: "icon_%02d.png"
    int stagedSkeleton = 55;      // blocker drawn as a skeleton with stage animations
};
[[nodiscard]] const Kinds& kinds();

// Crack stages shown by a multi-layer item of that kind: 1 .. last.
[[nodiscard]] int lastStage(int kind, int layers, bool bottom);

// Badge ids and grades of the trophy room.
[[nodiscard]] const std::vector<int>& badgeIds();
[[nodiscard]] const std::vector<std::string>& badgeGrades();
[[nodiscard]] std::string badgePicture(int id);  // "water", "fruit", ...

// The booster names, in the bar's order: rocket, gun, bomb, dynamite.
[[nodiscard]] const std::vector<std::string>& boosters();

// Prize names of the lottery and the daily gift.
[[nodiscard]] const std::vector<std::string>& prizes();

// Sound names (each "audio/<name>.mp3"), music tracks included.
[[nodiscard]] const std::vector<std::string>& sounds();

// The planet's play-screen background file inside "backgrounds/".
[[nodiscard]] std::string backgroundFile(const std::string& planet);

struct RequiredNames {
    std::vector<std::string> atlases;  // atlas property lists the screens load
    std::vector<std::string> frames;   // frame names that must be in some atlas
    std::vector<std::string> files;    // plain files (images, fonts, sounds, particles)
    std::map<std::string, std::vector<std::string>> skeletons;  // json path -> animations
};

// Everything the game asks for with these level words.
[[nodiscard]] RequiredNames requiredNames(const LevelWords& words);

// printf-style helper for name patterns.
[[nodiscard]] std::string fmt(const char* pattern, int value);
[[nodiscard]] std::string fmt(const char* pattern, int a, int b);
[[nodiscard]] std::string fmt(const char* pattern, const std::string& s);

}  // namespace artgen
