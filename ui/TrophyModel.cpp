/*
 * Derives the trophy room's state from the player context and carries out claims on it. load()
 * rebuilds the strip, the two pending lists and current_ together, so before the first load the
 * strip is empty and claim() does nothing. claim() acts on current_, then runs load() again, so
 * the next challenge comes from the lists as they stand after the claim. The static functions work
 * from their arguments alone.
 */
#include "ui/TrophyModel.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "profile/Scores.h"

namespace vantile {

void TrophyModel::load(Context& context) {
    std::vector<Context::BadgeCollected> collected;
    toClaim_.clear();
    inProgress_.clear();
    context.getAchievements(collected, toClaim_, inProgress_);
    strip_.clear();
    for (const auto& badge : collected) {
        if (isKnownBadge(badge.id, badge.grade)) {
            strip_.push_back(badge);
        } else {
            engine::log(engine::LogLevel::Warn,
                        "TROPHY: claimed badge %d \"%s\" is not a badge of the game; not shown",
                        badge.id, badge.grade.c_str());
        }
    }
    // Must come last: the pick reads the two lists filled above and copies the values out, so
    // current_ holds no reference into them.
    current_ = pickCurrent();
}

std::optional<TrophyModel::Challenge> TrophyModel::pickCurrent() const {
    if (!toClaim_.empty())
        return Challenge{toClaim_.front().id, toClaim_.front().grade, true, 0, 0};
    if (!inProgress_.empty()) {
        const auto& badge = inProgress_.front();
        return Challenge{badge.id, badge.grade, false, badge.current, badge.total};
    }
    return std::nullopt;
}

std::string TrophyModel::progressText(const Challenge& challenge) {
    if (challenge.claimable) return "100%";
    int percent = 0;
    if (challenge.needed > 0) {
        // Widened before multiplying, since done * 100 could overflow an int. 2 of 3 gives 200 / 3
        // = 66.
        const long long p = static_cast<long long>(challenge.done) * 100 / challenge.needed;
        percent = static_cast<int>(std::clamp(p, 0LL, 100LL));
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    return text;
}

engine::Vec2 TrophyModel::stripPosition(engine::Vec2 centre, int count, int index) {
    // Centres the row: with centre.x 796 and three badges, x is 597, 796 and 995; a single badge
    // stands on the centre itself.
    return {centre.x - static_cast<float>(count - 1) * kStripHalfStep +
                static_cast<float>(index) * 2.f * kStripHalfStep,
            centre.y};
}

int TrophyModel::stripIndexOf(int id) const {
    if (strip_.empty()) return -1;
    for (size_t i = 0; i < strip_.size(); ++i) {
        if (strip_[i].id == id) return static_cast<int>(i);
    }
    return static_cast<int>(strip_.size());
}

std::optional<TrophyModel::Claim> TrophyModel::claim(Context& context) {
    if (!current_ || !current_->claimable) return std::nullopt;
    Claim result;
    result.claimed = *current_;
    // Taken before load() below, which rebuilds strip_ and replaces current_.
    result.stripIndex = stripIndexOf(current_->id);
    context.claimAchievement(Context::BadgeToClaim{current_->id, current_->grade, 1});
    load(context);
    result.next = current_;
    if (result.next) {
        for (const char* booster : kRewardBoosters) context.addBooster(booster);
        result.rewarded = true;
    }
    return result;
}

std::string TrophyModel::badgeFrame(int id, const std::string& grade) {
    char name[128];
    std::snprintf(name, sizeof name, "trophy_badge_%02d_%s.png", id, grade.c_str());
    return name;
}

std::string TrophyModel::iconFrame(int id) {
    char name[64];
    std::snprintf(name, sizeof name, "trophy_icon_%02d.png", id);
    return name;
}

// The id is not padded here, unlike in the frame names: 7 gives "trophy_challenge_title_7" but
// "trophy_icon_07.png".
std::string TrophyModel::titleKey(int id) {
    return "trophy_challenge_title_" + std::to_string(id);
}

std::string TrophyModel::descriptionKey(int id) {
    return "trophy_challenge_descr_" + std::to_string(id);
}

// Id and grade are looked up separately; the pairing itself is not checked.
bool TrophyModel::isKnownBadge(int id, const std::string& grade) {
    const bool knownId = std::any_of(achievements.begin(), achievements.end(),
                                     [id](const Achievement& a) { return a.id == id; });
    const bool knownGrade = std::find(kGrades.begin(), kGrades.end(), grade) != kGrades.end();
    return knownId && knownGrade;
}

}  // namespace vantile
