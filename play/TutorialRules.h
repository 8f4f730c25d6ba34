#pragma once
// The tutorials' and the hint's choices that do not depend on pictures: where the swap
// tutorial's text panel goes, which masks change between two steps, and which swap the hint
// shows and which way its pieces nudge.

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/Coords.h"
#include "board/Level.h"

namespace vantile {

// The y (design points) of the middle of the tutorial's text panel for a step that highlights
// `cells` ((x, y) pairs), on a level `rows` rows high (Level::enableSize().second). Below the
// cells when the lowest is at row 2 or more and above 10 - rows, else above the highest.
// An empty set places it just above the bottom row.
[[nodiscard]] int tutorialPanelY(const std::set<std::pair<int, int>>& cells, int rows, int yOff,
                                 int ySize);

// The masks that change from one step to the next: `darken` are the cells of `from` not in
// `to` (their masks fade to 200), `open` the cells of `to` not in `from` (fade to 0).
struct MaskChange {
    std::vector<Coords> darken;
    std::vector<Coords> open;
};
[[nodiscard]] MaskChange tutorialMaskChange(const std::set<std::pair<int, int>>& from,
                                            const std::set<std::pair<int, int>>& to);

// The swap the hint shows: the tutorial's swap while the swap tutorial runs, else the
// candidate at r mod (count). Nothing without candidates (the hint waits for the reshuffle).
[[nodiscard]] std::optional<Candidate> hintSwap(
    const CandidateList& candidates, int tutorialStep,
    const std::vector<Level::TutorialMove>& tutorialMoves, int32_t r);

// How far (design points) the first piece of a hinted swap moves along the swap's line: +25
// when it lies left of or below the second, -25 otherwise; the second moves the other way.
// `vertical` tells whether the two lie in one column.
struct HintNudge {
    bool vertical = false;
    int distance = 0;
};
[[nodiscard]] HintNudge hintNudge(const Coords& a, const Coords& b);

}  // namespace vantile
