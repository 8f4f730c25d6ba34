#pragma once

#include <vector>

namespace vantile {

// What the level map shows, as numbers: how many screen-high pages it has,
// which levels sit in which of the six slots of a page, which one is current,
// where the scroll starts, where "COMING SOON..." goes and which pages are near
// the visible part. StartScene builds its nodes from these; nothing here needs
// the engine. Level indexes are 0-based (shown as index + 1).
class MapModel {
public:
    static constexpr int kSlotsPerPage = 6;
    static constexpr float kPageHeight = 2816.f;  // one screen of design points

    // One level button: the level index, its page and slot, and whether it is
    // the last unlocked level (the current one).
    struct Slot {
        int level = 0;
        int page = 0;
        int slot = 0;
        bool current = false;
        bool operator==(const Slot&) const = default;
    };

    // A map for a last unlocked level (Context::getLastLevel) and the number of
    // levels in the level list. A last level outside the list (an edited
    // profile, no levels at all) is brought inside it: at least 0, at most
    // levelCount - 1.
    MapModel(int lastLevel, int levelCount);

    [[nodiscard]] int lastLevel() const { return lastLevel_; }

    // lastLevel / 6 + 1, plus one page more when lastLevel % 6 is above 2, so
    // the current level never sits at the very top of the map.
    [[nodiscard]] int pages() const;

    // Every level from the first up to and including the last unlocked one,
    // page by page and slot by slot; levels beyond the list are left out.
    [[nodiscard]] std::vector<Slot> slots() const;

    // The level to centre on: -1 means the last unlocked level; anything else
    // is clamped into the levels the map holds.
    [[nodiscard]] int focusLevel(int requested) const;

    // The vertical scroll percentage (0 top, 100 bottom) that puts a level near
    // the middle of the screen: (pages * 6 - focus - 3) * 100 / (pages * 6),
    // kept within 0..100.
    [[nodiscard]] float focusPercent(int focus) const;

    // Whether "COMING SOON..." is shown: the last unlocked level is the last of
    // the list and has a positive best score.
    [[nodiscard]] bool comingSoon(int lastLevelScore) const;
    // The page and slot where "COMING SOON..." stands: the place of the level
    // after the last one.
    [[nodiscard]] Slot comingSoonSlot() const;

    // Stars shown on a level button for its best score: none for a score of 0
    // or less, else the level's stars (1 to 3).
    [[nodiscard]] static int starsFor(int level, int score);

    // The range of pages [first, last] that meets the band of design y from
    // bottom to top of the map's own (unscrolled) coordinates, widened by
    // `margin` pages on both sides and clamped to the map.
    struct PageRange {
        int first = 0;
        int last = -1;
        bool operator==(const PageRange&) const = default;
    };
    [[nodiscard]] PageRange pagesNear(float bottom, float top, int margin) const;

private:
    int lastLevel_ = 0;
    int levelCount_ = 0;
};

}  // namespace vantile
