/*
 * Works out which levels the map shows and where, as plain numbers with no drawing. The
 * constructor clamps the last level into the level list, and the pages, slots and scroll position
 * are derived from it; levels, pages and slots count from 0.
 */
#include "ui/MapModel.h"

#include <algorithm>
#include <cmath>

#include "profile/Scores.h"

namespace vantile {

// With no levels the upper bound becomes 0 instead of -1, which keeps the clamp range valid.
MapModel::MapModel(int lastLevel, int levelCount)
    : lastLevel_(std::clamp(lastLevel, 0, std::max(0, levelCount - 1))),
      levelCount_(std::max(0, levelCount)) {}

int MapModel::pages() const {
    // A last level in slot 3 or higher of its page adds one more page above; in slots 0 to 2 it
    // does not.
    return lastLevel_ / kSlotsPerPage + 1 + (lastLevel_ % kSlotsPerPage > 2 ? 1 : 0);
}

std::vector<MapModel::Slot> MapModel::slots() const {
    std::vector<Slot> out;
    if (levelCount_ == 0) return out;
    out.reserve(static_cast<size_t>(lastLevel_) + 1);
    for (int level = 0; level <= lastLevel_; ++level) {
        out.push_back({level, level / kSlotsPerPage, level % kSlotsPerPage, level == lastLevel_});
    }
    return out;
}

int MapModel::focusLevel(int requested) const {
    if (requested == -1) return lastLevel_;
    // The limit is the last slot on the pages, which may lie beyond the last level.
    return std::clamp(requested, 0, pages() * kSlotsPerPage - 1);
}

float MapModel::focusPercent(int focus) const {
    const int total = pages() * kSlotsPerPage;
    // With 20 slots, focus 5 gives (20 - 5 - 3) * 100 / 20 = 60. Focus 19 gives -10, clamped to 0.
    const float percent = static_cast<float>(total - focus - 3) * 100.f / static_cast<float>(total);
    return std::clamp(percent, 0.f, 100.f);
}

bool MapModel::comingSoon(int lastLevelScore) const {
    return levelCount_ > 0 && lastLevel_ == levelCount_ - 1 && lastLevelScore > 0;
}

MapModel::Slot MapModel::comingSoonSlot() const {
    const int next = lastLevel_ + 1;
    return {next, next / kSlotsPerPage, next % kSlotsPerPage, false};
}

int MapModel::starsFor(int level, int score) {
    if (score <= 0) return 0;
    // Levels count from 0 here, but the score table is asked with numbers from 1.
    return getScoreStars(level + 1, score);
}

MapModel::PageRange MapModel::pagesNear(float bottom, float top, int margin) const {
    const int last = pages() - 1;
    // Written as a negation so that a NaN edge also gives the empty range.
    if (!(top >= bottom)) return {0, -1};
    const auto pageOf = [](float y) {
        const float page = std::floor(y / kPageHeight);
        // Clamped before the cast, because converting a float too large for an int is undefined.
        return static_cast<int>(std::clamp(page, -1e6f, 1e6f));
    };
    // A page p covers [p * 2816, (p + 1) * 2816); a band touching a page's lower
    // edge from below does not meet it.
    int first = pageOf(bottom) - margin;
    // Steps just below the top edge: a band from 0 to 2816 meets page 0 only.
    int upper = pageOf(std::nextafter(top, -INFINITY)) + margin;
    first = std::max(first, 0);
    upper = std::min(upper, last);
    if (first > upper) return {0, -1};
    return {first, upper};
}

}  // namespace vantile
