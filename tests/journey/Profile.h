#pragma once
// The player's profile file (context.plist) as the journey's tests read it: whether it is whole,
// and the facts a restart must never lose.

#include <map>
#include <string>

namespace journey {

struct Profile {
    bool present = false;       // the file exists
    bool whole = false;         // a complete property list whose root is a dictionary
    std::map<int, int> scores;  // level index -> best score (levels won)
    std::map<std::string, int> boosters;
    bool boostersActivated = false;
    int lives = 0;
    double lastDailyGiftClaimed = 0;
    double lastDailyLotteryClaimed = 0;
    int badges = 0;  // claimed
    int terms = 0;   // accepted terms version
    std::string lang;
};

// Reads the profile of a data folder.
[[nodiscard]] Profile readProfile(const std::string& dataFolder);

// Whether `after` keeps everything `before` held: no level won lost, no score or booster
// lower, lives not fewer, no daily claim, badge or accepted terms undone. `why` says what
// went backwards. `livesSpent`: the lives the run in between may have spent starting plays.
[[nodiscard]] bool keeps(const Profile& before, const Profile& after, int livesSpent,
                         std::string& why);

}  // namespace journey
