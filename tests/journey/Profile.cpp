/*
 * Turns the saved context.plist into plain numbers and maps, then judges two such readings against
 * each other. readProfile fills the fields in stages, file found, file complete, values read, and
 * returns early with the defaults for whatever it did not reach. keeps compares a reading taken
 * earlier with a later one, so it relies on present and whole being set before it trusts the
 * values.
 */
#include "tests/journey/Profile.h"

#include <filesystem>
#include <vector>

#include "engine/core/Plist.h"
#include "engine/core/Value.h"
#include "tests/journey/Run.h"

namespace journey {

namespace {

// Returns a pointer into the map, so the result is usable only while that map lives; null stands
// for a missing key.
const engine::Value* find(const engine::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

Profile readProfile(const std::string& dataFolder) {
    Profile p;
    const std::string path = dataFolder + "/context.plist";
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, so an
    // unreadable path counts as absent.
    p.present = std::filesystem::exists(path, ec);
    if (!p.present) return p;
    const std::string text = readAll(path);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    const engine::ValueMap map = engine::plistToValueMap(bytes, "context.plist");
    // A written profile always holds its terms and lives; a torn one parses to nothing.
    p.whole = text.find("</plist>") != std::string::npos && find(map, "terms") != nullptr &&
              find(map, "lives") != nullptr;
    if (!p.whole) return p;
    if (const engine::Value* v = find(map, "scores")) {
        for (const engine::Value& entry : v->asValueVector()) {
            const engine::ValueMap& e = entry.asValueMap();
            const engine::Value* level = find(e, "level");
            const engine::Value* score = find(e, "score");
            // Entries lacking either key are skipped, and when a level appears twice the later
            // entry wins.
            if (level != nullptr && score != nullptr) p.scores[level->asInt()] = score->asInt();
        }
    }
    if (const engine::Value* v = find(map, "boosters")) {
        for (const auto& [name, count] : v->asValueMap()) p.boosters[name] = count.asInt();
    }
    if (const engine::Value* v = find(map, "achievements")) {
        p.badges = static_cast<int>(v->asValueVector().size());
    }
    // A missing key reads as 0, the same as a stored zero.
    auto number = [&map](const char* key) {
        const engine::Value* v = find(map, key);
        return v == nullptr ? 0.0 : v->asDouble();
    };
    p.boostersActivated = number("boosters_activated") != 0;
    p.lives = static_cast<int>(number("lives"));
    p.lastDailyGiftClaimed = number("lastDailyGiftClaimed");
    p.lastDailyLotteryClaimed = number("lastDailyLotteryClaimed");
    p.terms = static_cast<int>(number("terms"));
    if (const engine::Value* v = find(map, "lang")) p.lang = v->asString();
    return p;
}

bool keeps(const Profile& before, const Profile& after, int livesSpent, std::string& why) {
    why.clear();
    // With no earlier file there is nothing to lose, so even an absent later profile passes.
    if (!before.present) return true;
    if (!after.present || !after.whole) {
        why = after.present ? "the profile is torn" : "the profile is gone";
        return false;
    }
    for (const auto& [level, score] : before.scores) {
        auto it = after.scores.find(level);
        // A higher score passes: 500 before and 600 after is kept, 400 after or no entry fails.
        if (it == after.scores.end() || it->second < score) {
            why =
                "level index " + std::to_string(level) + " lost its score " + std::to_string(score);
            return false;
        }
    }
    for (const auto& [name, count] : before.boosters) {
        auto it = after.boosters.find(name);
        if (it == after.boosters.end() || it->second < count) {
            why = "booster " + name + " went down from " + std::to_string(count);
            return false;
        }
    }
    // From here on the checks do not return, so when several fail, why holds the message of the
    // last one.
    if (before.boostersActivated && !after.boostersActivated) why = "boosters deactivated";
    // With 5 lives before and livesSpent 2, 3 lives after still pass and 2 fail.
    if (after.lives < before.lives - livesSpent) {
        why = "lives went down from " + std::to_string(before.lives) + " to " +
              std::to_string(after.lives);
    }
    if (after.lastDailyGiftClaimed < before.lastDailyGiftClaimed) why = "gift claim undone";
    if (after.lastDailyLotteryClaimed < before.lastDailyLotteryClaimed) why = "spin undone";
    if (after.badges < before.badges) why = "a claimed badge lost";
    if (after.terms < before.terms) why = "the terms are no longer accepted";
    return why.empty();
}

}  // namespace journey
