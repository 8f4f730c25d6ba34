#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace vantile {

// The game's layout constants for the play screen (depths of the board layers and
// heads-up-display elements, positions, font sizes, explosion animations), the
// background picture of each planet and the rewarded-video unit texts, read once
// at start-up from the packaged, read-only "config.plist". The board views and
// the game scene read the members through Config::get().
//
// A missing scalar reads as 0, 0.0 or empty text; a missing section or a section
// of the wrong kind as an empty one; a missing file gives a Config whose members
// are all 0 or empty (with one log line).
class Config {
public:
    // Ad unit texts by purpose.
    struct RewardedVideo {
        std::string test;
        std::string lottery;
        std::string live;
        std::string move;
    };
    // The animation of a collected piece kind or a cracking blocker or tile.
    struct Explosion {
        int index = 0;                         // depth
        float duration = 0;                    // seconds
        std::string frames;                    // printf pattern with one integer (1, 2, 3, ...)
        std::optional<engine::Color3B> color;  // tint, when the entry has "color"
    };
    using Point = std::pair<int, int>;  // (x, y)

    explicit Config(const std::string& file);
    virtual ~Config() = default;

    // Creates the Config from that file and makes it the one get() returns.
    static void load(const std::string& file);
    // The loaded Config; nullptr before load.
    static Config* get();

    RewardedVideo rewardedVideo;                     // "rewarded_video"
    std::map<std::string, std::string> backgrounds;  // "ui_game"/"backgrounds": planet -> file
    std::map<std::string, int> elementsIndexes;      // "ui_game"/"elements_indexes": frame -> depth
    int baseIndex = 0;                               // "items_indexes"/"base"
    int collectedIndex = 0;                          // "items_indexes"/"collected"
    int powerupIndex = 0;                            // "items_indexes"/"powerup"
    int objectIndex = 0;                             // "items_indexes"/"object"
    int blockerIndex = 0;                            // "items_indexes"/"blocker"
    int bottomIndex = 0;                             // "items_indexes"/"bottom"
    int hiddenIndex = 0;                             // "items_indexes"/"hidden"
    int bombExplosionIndex = 0;                      // "vfx"/"bomb_explosion"/"index"
    float bombExplosionDuration = 0;                 // "vfx"/"bomb_explosion"/"duration"
    int lineExplosionIndex = 0;                      // "vfx"/"line_explosion"/"index"
    float lineExplosionDuration = 0;                 // "vfx"/"line_explosion"/"duration"
    std::map<int, Explosion> objectExplosions;       // "vfx"/"object_explosions": kind -> entry
    std::vector<std::string> starNames;              // "stars"/"names"
    std::string characterName;                       // "character"/"name"
    int characterIndex = 0;                          // "character"/"index"
    int characterX = 0;                              // "character"/"coords"/"x"
    int characterY = 0;                              // "character"/"coords"/"y"
    float characterScale = 0;                        // "character"/"scale"
    int movesLeftX = 0;                              // "moves_left"/"coords"/"x"
    int movesLeftY = 0;                              // "moves_left"/"coords"/"y"
    int movesLeftIndex = 0;                          // "moves_left"/"index"
    int movesLeftFontSize = 0;                       // "moves_left"/"font"/"size"
    std::vector<Point> countIconsCoords;             // "count_icons"/"coords", per goal slot
    int countIconsIndex = 0;                         // "count_icons"/"index"
    std::vector<Point> countLabelsOffsets;           // "count_labels"/"offsets", per goal slot
    int countLabelsIndex = 0;                        // "count_labels"/"index"
    int countLabelsFontSize = 0;                     // "count_labels"/"font"/"size"
    int tutorialBlankIndex = 0;                      // "tutorial"/"blank"/"index"
    int tutorialPointerIndex = 0;                    // "tutorial"/"pointer"/"index"
    int menuIndex = 0;                               // "menu"/"index"
    int boardOffsetY = 0;                            // "board"/"offset_y"

private:
    static std::unique_ptr<Config> instance_;
};

}  // namespace vantile
