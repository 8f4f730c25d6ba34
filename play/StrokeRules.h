#pragma once
// How a finger on the board becomes a move, apart from the pictures: the stroke's start cell
// and its neighbour in the dominant direction, the cell under an armed booster's touch, and
// which swaps the scene accepts (the tutorial's swap while a tutorial runs, none while the
// booster tutorial waits for its booster, the valid swaps otherwise). Positions are design
// points, in the board geometry the game scene sets (X_OFF, Y_OFF, X_SIZE, Y_SIZE).

#include <optional>
#include <vector>

#include "board/Board.h"
#include "board/Coords.h"
#include "board/Level.h"

namespace vantile {

// Where the board lies: the lower-left corner of cell (0, 0) and the cell size.
struct BoardGeometry {
    int xOff = 40;
    int yOff = 385;
    int xSize = 168;
    int ySize = 168;

    // The centre of a cell (each half in integers, truncating).
    [[nodiscard]] float centreX(int x) const {
        return static_cast<float>(xOff + x * xSize + xSize / 2);
    }
    [[nodiscard]] float centreY(int y) const {
        return static_cast<float>(yOff + y * ySize + ySize / 2);
    }
};

// A stroke's two cells: where it started, and the neighbour it points at.
struct StrokeCells {
    Coords from;
    Coords to;
    bool operator==(const StrokeCells&) const = default;
};

// The cell under a point, or nothing when the point lies left of or below the board (even by
// a fraction of a point) or beyond column or row 8. Non-finite points are off the board.
[[nodiscard]] std::optional<Coords> cellAtPoint(float x, float y, const BoardGeometry& geometry);

// The swap a stroke asks for: its start cell and the neighbour in the dominant direction
// (vertical when the two distances are equal). Nothing when the start is off the board or the
// neighbour is, and nothing for a touch that did not move at all: a tap is not a swap (however
// short, a stroke that moved is one).
[[nodiscard]] std::optional<StrokeCells> strokeToCells(float startX, float startY, float endX,
                                                       float endY, const BoardGeometry& geometry);

// What the scene accepts at the moment.
struct SwapGate {
    int tutorialStep = 0;
    const std::vector<Level::TutorialMove>* tutorialMoves = nullptr;  // may be null (none)
    int boosterTutorialStep = 0;
    int boosterTutorialSteps = 0;
    const CandidateList* candidates = nullptr;  // may be null (none)
};

// Whether the swap of a and b (in either order) is allowed: only the current tutorial swap
// while the swap tutorial runs; no swap while the booster tutorial runs; else any candidate.
[[nodiscard]] bool isSwapAllowed(const Coords& a, const Coords& b, const SwapGate& gate);

}  // namespace vantile
