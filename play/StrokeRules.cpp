#include "play/StrokeRules.h"

#include <cmath>

namespace vantile {

namespace {

bool samePair(const Coords& a, const Coords& b, const Coords& p, const Coords& q) {
    return (a == p && b == q) || (a == q && b == p);
}

// Truncation of a distance (not negative) in design points; values beyond the int range
// are clamped (they are far off the board either way).
int truncated(float value) {
    if (value > 2.0e9f) return 2000000000;
    return static_cast<int>(value);
}

}  // namespace

std::optional<Coords> cellAtPoint(float x, float y, const BoardGeometry& geometry) {
    const float fx = x - static_cast<float>(geometry.xOff);
    const float fy = y - static_cast<float>(geometry.yOff);
    // Strictly left of or below the board is off it (not truncated into column or row 0).
    if (!(fx >= 0.0f) || !(fy >= 0.0f)) return std::nullopt;
    const int dx = truncated(fx);
    const int dy = truncated(fy);
    const Coords cell{dx / geometry.xSize, dy / geometry.ySize};
    if (cell.x > 8 || cell.y > 8) return std::nullopt;
    return cell;
}

std::optional<StrokeCells> strokeToCells(float startX, float startY, float endX, float endY,
                                         const BoardGeometry& geometry) {
    std::optional<Coords> from = cellAtPoint(startX, startY, geometry);
    if (!from) return std::nullopt;
    // A touch that did not move is no stroke.
    if (startX == endX && startY == endY) return std::nullopt;
    const float h = std::fabs(startX - endX);
    const float v = std::fabs(startY - endY);
    Coords to = *from;
    if (h > v) {
        to.x += endX >= startX ? 1 : -1;
    } else {
        to.y += endY >= startY ? 1 : -1;
    }
    if (!to.inside()) return std::nullopt;
    return StrokeCells{*from, to};
}

bool isSwapAllowed(const Coords& a, const Coords& b, const SwapGate& gate) {
    const int tutorialCount =
        gate.tutorialMoves != nullptr ? static_cast<int>(gate.tutorialMoves->size()) : 0;
    if (gate.tutorialStep < tutorialCount) {
        const Level::TutorialMove& m = (*gate.tutorialMoves)[gate.tutorialStep];
        return samePair(a, b, Coords{m.x1, m.y1}, Coords{m.x2, m.y2});
    }
    if (gate.boosterTutorialStep < gate.boosterTutorialSteps) return false;
    if (gate.candidates == nullptr) return false;
    for (const Candidate& c : *gate.candidates)
        if (samePair(a, b, c.first, c.second)) return true;
    return false;
}

}  // namespace vantile
