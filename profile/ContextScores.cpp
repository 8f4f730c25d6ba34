// Best scores and badges.
#include <algorithm>

#include "profile/Context.h"
#include "profile/Scores.h"

namespace vantile {

// A level without an entry counts as best 0, so 0 or less is never stored for it. With 60 stored,
// 60 returns before update() and 61 replaces it.
void Context::setScore(int level, int score) {
    auto it = scores.find(level);
    int best = it == scores.end() ? 0 : it->second;
    if (score <= best) return;
    scores[level] = score;
    update();
}

int Context::getScore(int level) {
    // operator[] adds a 0 entry for a level that has none, so an entry alone does not mean the
    // level was completed.
    return scores[level];
}

unsigned Context::getTotalScore() const {
    unsigned total = 0;
    for (const auto& [level, score] : scores) total += static_cast<unsigned>(score);
    return total;
}

// Appends to the three lists without clearing them, so entries already in collectedList also
// decide what can be claimed. The run is counted from key 0: with scores for 0, 1 and 3, n stops
// at 2.
void Context::getAchievements(std::vector<BadgeCollected>& collectedList,
                              std::vector<BadgeToClaim>& toClaimList,
                              std::vector<BadgeInProgress>& inProgressList) {
    // One collected entry per id, with the highest grade claimed.
    for (const BadgeCollected& claimed : achievements) {
        auto it = std::find_if(collectedList.begin(), collectedList.end(),
                               [&](const BadgeCollected& c) { return c.id == claimed.id; });
        if (it == collectedList.end()) {
            collectedList.push_back(claimed);
        } else if (gradeLess(it->grade, claimed.grade)) {
            it->grade = claimed.grade;
        }
    }

    // Levels completed in a row from the first.
    int n = 0;
    while (static_cast<size_t>(n) < scores.size() && scores[n] != 0) ++n;

    // With n = 30 the 27-level badge is reached, and the 32-level one shows 30 - 27 = 3 of 32 - 27
    // = 5.
    int previous = 0;
    // Unqualified, the name would mean the member that holds the claimed badges.
    for (const Achievement& a : vantile::achievements) {
        if (n < a.levels) {
            inProgressList.push_back({a.id, a.grade, n - previous, a.levels - previous});
        } else {
            auto have = std::find_if(collectedList.begin(), collectedList.end(),
                                     [&](const BadgeCollected& c) { return c.id == a.id; });
            // Once silver is collected, the bronze definition of the same id is skipped here.
            if (have == collectedList.end() || !gradeLessOrEqual(a.grade, have->grade)) {
                auto claim = std::find_if(toClaimList.begin(), toClaimList.end(),
                                          [&](const BadgeToClaim& c) { return c.id == a.id; });
                if (claim != toClaimList.end()) {
                    // One claim per id: a run of 110 with nothing collected turns the bronze claim
                    // for id 2 into silver.
                    claim->grade = a.grade;
                } else {
                    toClaimList.push_back({a.id, a.grade, 1});
                }
            }
        }
        previous = a.levels;
    }
    std::stable_sort(toClaimList.begin(), toClaimList.end(), BadgesToClaimLess{});
    std::stable_sort(inProgressList.begin(), inProgressList.end(), BadgesInProgressLess{});
}

void Context::claimAchievement(const BadgeToClaim& badge) {
    for (const BadgeCollected& b : achievements) {
        if (b.id == badge.id && b.grade == badge.grade) return;
    }
    // Each grade gets its own entry; getAchievements folds them into one per id.
    achievements.push_back({badge.id, badge.grade, 0});
    update();
}

bool BadgesToClaimLess::operator()(const Context::BadgeToClaim& a,
                                   const Context::BadgeToClaim& b) const {
    return a.id < b.id;
}

bool BadgesInProgressLess::operator()(const Context::BadgeInProgress& a,
                                      const Context::BadgeInProgress& b) const {
    // The zero check avoids 0/0, a NaN that would break the ordering the sort needs.
    float ra = a.total != 0 ? static_cast<float>(a.current) / static_cast<float>(a.total) : 0.0f;
    float rb = b.total != 0 ? static_cast<float>(b.current) / static_cast<float>(b.total) : 0.0f;
    return ra > rb;
}

const BadgesToClaimLess badgesToClaimLess{};
const BadgesInProgressLess badgesInProgressLess{};

}  // namespace vantile
