/*
 * Plain functions that work only on their arguments and keep no state, so the same input gives the
 * same answer.
 */
#include "play/TutorialRules.h"

#include <algorithm>

namespace vantile {

int tutorialPanelY(const std::set<std::pair<int, int>>& cells, int rows, int yOff, int ySize) {
    int top = -1;
    // Rows run from 0 to 8, so 9 is above any real row and the first cell replaces it.
    int bottom = cells.empty() ? -1 : 9;
    for (const auto& cell : cells) {
        top = std::max(top, cell.second);
        bottom = std::min(bottom, cell.second);
    }
    // With yOff 385, ySize 168 and 9 rows, cells in rows 4 and 5 give 385 + 168 * 3 = 889, one row
    // below the lowest. Cells in rows 0 and 1 take the other branch: 385 + 168 * 2 + 168 = 889.
    if (!cells.empty() && bottom >= 2 && bottom > 10 - rows) return yOff + ySize * (bottom - 1);
    return yOff + ySize * (top + 1) + ySize;
}

MaskChange tutorialMaskChange(const std::set<std::pair<int, int>>& from,
                              const std::set<std::pair<int, int>>& to) {
    MaskChange change;
    for (const auto& cell : from)
        if (to.count(cell) == 0) change.darken.push_back(Coords{cell.first, cell.second});
    for (const auto& cell : to)
        if (from.count(cell) == 0) change.open.push_back(Coords{cell.first, cell.second});
    return change;
}

std::optional<Candidate> hintSwap(const CandidateList& candidates, int tutorialStep,
                                  const std::vector<Level::TutorialMove>& tutorialMoves,
                                  int32_t r) {
    if (candidates.empty()) return std::nullopt;
    if (tutorialStep >= 0 && tutorialStep < static_cast<int>(tutorialMoves.size())) {
        const Level::TutorialMove& m = tutorialMoves[tutorialStep];
        return Candidate{Coords{m.x1, m.y1}, Coords{m.x2, m.y2}};
    }
    // The cast keeps the index in range for a negative r: -1 becomes 4294967295, which with 4
    // candidates picks index 3.
    const auto index = static_cast<uint32_t>(r) % candidates.size();
    return candidates[index];
}

HintNudge hintNudge(const Coords& a, const Coords& b) {
    HintNudge nudge;
    if (a.x == b.x) {
        nudge.vertical = true;
        nudge.distance = a.y < b.y ? 25 : -25;
    } else {
        nudge.distance = a.x < b.x ? 25 : -25;
    }
    return nudge;
}

}  // namespace vantile
