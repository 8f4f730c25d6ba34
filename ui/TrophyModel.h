#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "profile/Context.h"

namespace vantile {

// What the trophy room shows and what a claim changes: the strip of collected
// badges, the current challenge (the first badge ready to claim, else the
// badge in progress closest to done) with its progress text, and the claim
// itself. The badge lists and their order are the player context's
// (Context::getAchievements); this class only reads them, keeps out what the
// room has no picture for, and performs the claim. UIWindowTrophyScene draws
// it.
class TrophyModel {
public:
    // The challenge shown in the middle of the room.
    struct Challenge {
        int id = 0;
        std::string grade;
        bool claimable = false;
        int done = 0;    // levels completed towards it (0 when claimable)
        int needed = 0;  // levels it needs (0 when claimable)
        bool operator==(const Challenge&) const = default;
    };

    // What one claim did, for the animation.
    struct Claim {
        Challenge claimed;
        // Where the claimed badge goes in the strip as it was before the claim:
        // -1 when the strip was empty, an index when a badge of that id is
        // already shown (a higher grade replaces it), the strip's length when
        // the id is new.
        int stripIndex = -1;
        std::optional<Challenge> next;  // the challenge after the claim, if any
        bool rewarded = false;          // the four boosters were credited
    };

    // The boosters a claim gives, one of each, in the order they fly.
    static constexpr const char* kRewardBoosters[] = {"rocket", "gun", "bomb", "dynamite"};

    // Half the distance between two badges of the strip (1592 / 16).
    static constexpr float kStripHalfStep = 99.5f;

    // Reads the three lists from the context. Collected badges whose id is not
    // one of the badge table's, or whose grade is not a known grade, are left
    // out of the strip with one "TROPHY:" log line each (an edited profile).
    void load(Context& context);

    [[nodiscard]] const std::vector<Context::BadgeCollected>& strip() const { return strip_; }
    [[nodiscard]] const std::optional<Challenge>& current() const { return current_; }

    // "100%" for a claimable challenge, otherwise done * 100 / needed as "%d%%"
    // (integer division, kept within 0..100; "0%" when nothing is needed).
    [[nodiscard]] static std::string progressText(const Challenge& challenge);

    // Where badge `index` of `count` stands on a strip centred at `centre`:
    // x0 - (count - 1) * 99.5 + index * 199, y0.
    [[nodiscard]] static engine::Vec2 stripPosition(engine::Vec2 centre, int count, int index);

    // Index of a badge id in the strip; the strip's length when absent; -1 for
    // an empty strip.
    [[nodiscard]] int stripIndexOf(int id) const;

    // Claims the current challenge when it is claimable: records the badge
    // (Context::claimAchievement), reads the lists again and, when a challenge
    // follows, credits the four reward boosters at once (saved, so leaving the
    // room during the animation loses nothing). The last badge of all pays no
    // boosters. Nothing when there is no claimable challenge.
    std::optional<Claim> claim(Context& context);

    // The badge picture "trophy_badge_%02d_%s.png" and the challenge icon
    // "trophy_icon_%02d.png"; texts "trophy_challenge_title_%d" and
    // "trophy_challenge_descr_%d".
    [[nodiscard]] static std::string badgeFrame(int id, const std::string& grade);
    [[nodiscard]] static std::string iconFrame(int id);
    [[nodiscard]] static std::string titleKey(int id);
    [[nodiscard]] static std::string descriptionKey(int id);

    // Whether an id belongs to the badge table and a grade to the grade list.
    [[nodiscard]] static bool isKnownBadge(int id, const std::string& grade);

private:
    [[nodiscard]] std::optional<Challenge> pickCurrent() const;

    std::vector<Context::BadgeCollected> strip_;
    std::vector<Context::BadgeToClaim> toClaim_;
    std::vector<Context::BadgeInProgress> inProgress_;
    std::optional<Challenge> current_;
};

}  // namespace vantile
