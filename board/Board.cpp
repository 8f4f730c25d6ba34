// The board rules, in this order:
//   random engine         rand, seed, getRandom, setRandom
//   effect hooks          the five explode hooks (nothing on a headless board)
//   filling               fill and what a level cell asks for
//   matching              isSameType, sameType (the plain rule operations)
//   the shape table       the shapes match() looks for, in priority order
//   bit boards            one read of the cells for the scans, the candidate patterns
//   scan keys             the cell cache of checkCandidateX/Y, match, smash, swap
//   explosions            explode(map, cell), explode(map)
//   falling               down
//   walking and growth    walk, grow
//   candidates, shuffle   isSmashable, checkCandidateX/Y, getCandidates, shuffle
//   boosters              booster, boosters
#include "board/Board.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <type_traits>
#include <utility>

// The headless pieces, seen here so that the compiler can read their flags
// directly (behind a check of the piece's type) in the scans instead of calling
// through the item interface for every cell.
#include "board/GenBoard.h"

namespace vantile {

namespace {

constexpr uint64_t kModulus = 2147483647;  // 2^31 - 1
constexpr uint64_t kMultiplier = 48271;

inline int idx(int x, int y) {
    return x * kBoardSide + y;
}
inline bool inside(int x, int y) {
    return x >= 0 && x < kBoardSide && y >= 0 && y < kBoardSide;
}

}  // namespace

Board::~Board() {
    clearItems();
}

void Board::clearItems() {
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            Cell& cell = cells_[x][y];
            if (Object* o = std::exchange(cell.object, nullptr)) o->removed();
            if (Blocker* b = std::exchange(cell.blocker, nullptr)) b->removed();
            if (Bottom* t = std::exchange(cell.bottom, nullptr)) t->removed();
        }
    }
    Kept empty;
    empty.enabled = kept_.enabled;
    kept_ = std::move(empty);
    restPending_ = false;
}

// ---------------------------------------------------------------- random engine

uint64_t Board::getRandom() const {
    return state;
}

void Board::setRandom(uint64_t value) {
    state = value;
}

uint32_t Board::rand() {
    state = state * kMultiplier % kModulus;
    return static_cast<uint32_t>(state);
}

void Board::seed(int s) {
    state = static_cast<uint64_t>(static_cast<int64_t>(s)) % kModulus;
    if (state == 0) state = 1;
}

// ---------------------------------------------------------------- effect hooks

void Board::explodeLineVertical(const Coords&) {}
void Board::explodeLineHorizontal(const Coords&) {}
void Board::explodeLineCross(const Coords&) {}
void Board::explodeBomb(const Coords&) {}
void Board::explodeMagic(const Coords&, const std::vector<Coords>&) {}

// ---------------------------------------------------------------- filling

int Board::stagedLayers(int layers, int stage) {
    if (layers > 1 && stage > 0) return layers - stage + 1;
    return layers;
}

Board::ObjectDesc Board::objectDescOf(const Level::Field& f) {
    ObjectDesc desc;
    desc.kind = f.kind;
    if (f.walkable) {
        // A walking piece never carries a power-up and has no alien picture.
        desc.walkable = true;
        desc.afterWalkCreate = f.afterWalkCreate;
    } else {
        desc.powerUp = f.powerUp;
        desc.alien = f.alien;
    }
    desc.unbreakable = f.unbreakable || desc.powerUp == PowerUp::Type;
    desc.collectsBelowRow = f.collectsBelowRow;
    desc.shufflable = f.shufflable;
    return desc;
}

Board::BlockerDesc Board::blockerDescOf(const Level::Field& f) {
    BlockerDesc desc;
    desc.kind = f.blockerKind;
    desc.layers = stagedLayers(f.blockerLayers, f.blockerStage);
    desc.stage = f.blockerStage;
    if (f.growable) {
        // Growing blockers from the level never break; their offspring do.
        desc.growable = true;
        desc.unbreakable = true;
        desc.destroysObjects = f.destroysObjects;
    }
    return desc;
}

Board::BottomDesc Board::bottomDescOf(const Level::Field& f) {
    BottomDesc desc;
    desc.kind = f.bottomKind;
    desc.layers = stagedLayers(f.bottomLayers, f.bottomStage);
    desc.stage = f.bottomStage;
    return desc;
}

void Board::enableCell(const Coords&, const Level::Field&) {}

void Board::fill(const Level& level) {
    seed(level.seed);
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            const Level::Field& f = level.cells[x][y];
            if (!f.enabled) continue;
            Coords c{x, y};
            enableCell(c, f);
            enable(c);
            if (f.hasBottom) putBottom(c, makeBottom(c, bottomDescOf(f)));
            if (f.hasBlocker) putBlocker(c, makeBlocker(c, blockerDescOf(f)));
            if (f.kind >= 1) putObject(c, makeObject(c, objectDescOf(f)));
        }
    }
    for (const auto& [kind, groups] : level.hidden) {
        for (const auto& [letter, where] : groups) {
            Hidden* item = makeHidden(kind, letter, where);
            if (item == nullptr) continue;
            for (const Coords& c : where) {
                // A group cell without a bottom tile does not hold the item.
                if (c.inside() && cells_[c.x][c.y].bottom != nullptr)
                    cells_[c.x][c.y].bottom->hide(item);
            }
        }
    }
}

// ---------------------------------------------------------------- matching

bool Board::isSameType(const Coords& a, const Coords& b, const Coords& c) {
    if (!a.inside() || !b.inside() || !c.inside()) return false;
    const Cell& ca = cells_[a.x][a.y];
    const Cell& cb = cells_[b.x][b.y];
    const Cell& cc = cells_[c.x][c.y];
    if (!ca.object || !cb.object || !cc.object) return false;
    if (ca.blocker || cb.blocker || cc.blocker) return false;
    int kind = ca.object->kind;
    if (cb.object->kind != kind || cc.object->kind != kind) return false;
    return ca.object->isMatchable() && cb.object->isMatchable() && cc.object->isMatchable();
}

bool Board::isSameType(const Coords& a, const Coords& b, const Coords& c, const Coords& d) {
    if (!isSameType(a, b, c) || !d.inside()) return false;
    const Cell& cd = cells_[d.x][d.y];
    return cd.object && !cd.blocker && cd.object->kind == cells_[a.x][a.y].object->kind &&
           cd.object->isMatchable();
}

bool Board::isSameType(const Coords& a, const Coords& b, const Coords& c, const Coords& d,
                       const Coords& e) {
    if (!isSameType(a, b, c, d) || !e.inside()) return false;
    const Cell& ce = cells_[e.x][e.y];
    return ce.object && !ce.blocker && ce.object->kind == cells_[a.x][a.y].object->kind &&
           ce.object->isMatchable();
}

void Board::sameType(Map& map, PowerUp p, const Coords& target, const Coords& a, const Coords& b,
                     const Coords& c, const Coords& d) {
    if (!isSameType(a, b, c, d)) return;
    const Coords shape[4] = {a, b, c, d};
    bool earlier = false;
    for (const Coords& s : shape) {
        earlier = earlier || map.mark(s) != 0;
        map.mark(s) = 1;
    }
    if (p == PowerUp::None || earlier || !target.inside())
        return;  // overlapping shapes give one power-up
    Object* o = cells_[target.x][target.y].object;
    if (o == nullptr || !o->isPowerable()) return;
    map.mark(target) = 1;
    map.powerUp(target) = p;
    for (const Coords& s : shape) cells_[s.x][s.y].object->matchToPowerUp(s, target);
}

void Board::sameType(Map& map, PowerUp p, const Coords& target, const Coords& a, const Coords& b,
                     const Coords& c, const Coords& d, const Coords& e) {
    if (!isSameType(a, b, c, d, e)) return;
    const Coords shape[5] = {a, b, c, d, e};
    bool earlier = false;
    for (const Coords& s : shape) {
        earlier = earlier || map.mark(s) != 0;
        map.mark(s) = 1;
    }
    if (p == PowerUp::None || earlier || !target.inside()) return;
    Object* o = cells_[target.x][target.y].object;
    if (o == nullptr || !o->isPowerable()) return;
    map.mark(target) = 1;
    map.powerUp(target) = p;
    for (const Coords& s : shape) cells_[s.x][s.y].object->matchToPowerUp(s, target);
}

// ---------------------------------------------------------------- the shape table

namespace {

// One shape match() looks for: its cells as offsets from an anchor cell, in
// the order their pieces fly into the target, and the power-up the target
// receives (None for the plain runs of three, which only mark their cells).
struct MatchShape {
    PowerUp powerUp;
    Coords target;
    int size;  // cells used, 3 to 5
    std::array<Coords, 5> cells;
};

// One phase of the scan, in priority order: every anchor, x outer and y
// inner, tries the phase's shapes in table order.
struct MatchPhase {
    std::size_t first;  // index of its first shape in kMatchShapes
    std::size_t count;  // number of its shapes
};

constexpr PowerUp kType = PowerUp::Type;
constexpr PowerUp kCross = PowerUp::Cross;

constexpr MatchShape kMatchShapes[] = {
    // 1. Five in a column; the lowest gets a magic piece.
    {kType, {0, 0}, 5, {{{0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}}}},
    // 2. Five in a row; the middle one gets a magic piece.
    {kType, {2, 0}, 5, {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}}},
    // 3. L shapes (three up, three across, one shared end); the corner gets a cross.
    {kCross, {0, 0}, 5, {{{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}}}},
    {kCross, {2, 0}, 5, {{{2, 2}, {2, 1}, {0, 0}, {1, 0}, {2, 0}}}},
    {kCross, {0, 2}, 5, {{{0, 2}, {1, 2}, {2, 2}, {0, 1}, {0, 0}}}},
    {kCross, {2, 2}, 5, {{{0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}}}},
    // 4. T shapes (two lines of three, one ending at the middle of the other);
    //    the meeting cell gets a cross.
    {kCross, {1, 0}, 5, {{{1, 2}, {1, 1}, {0, 0}, {1, 0}, {2, 0}}}},
    {kCross, {2, 1}, 5, {{{2, 2}, {0, 1}, {1, 1}, {2, 1}, {2, 0}}}},
    {kCross, {0, 1}, 5, {{{0, 2}, {0, 1}, {1, 1}, {2, 1}, {0, 0}}}},
    {kCross, {1, 2}, 5, {{{0, 2}, {1, 2}, {2, 2}, {1, 1}, {1, 0}}}},
    // 5. Four in a column; the lowest gets a horizontal line.
    {PowerUp::Horizontal, {0, 0}, 4, {{{0, 3}, {0, 2}, {0, 1}, {0, 0}}}},
    // 6. Four in a row; the second from the left gets a vertical line.
    {PowerUp::Veritical, {1, 0}, 4, {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}},
    // 7. A 2 by 2 block; the lower-left cell gets a bomb.
    {PowerUp::Bomb, {0, 0}, 4, {{{0, 1}, {1, 1}, {0, 0}, {1, 0}}}},
    // 8. Three in a column.
    {PowerUp::None, {0, 0}, 3, {{{0, 2}, {0, 1}, {0, 0}}}},
    // 9. Three in a row.
    {PowerUp::None, {0, 0}, 3, {{{0, 0}, {1, 0}, {2, 0}}}},
};

constexpr MatchPhase kMatchPhases[] = {
    // first, count
    {0, 1},   // 1. five in a column
    {1, 1},   // 2. five in a row
    {2, 4},   // 3. L shapes
    {6, 4},   // 4. T shapes
    {10, 1},  // 5. four in a column
    {11, 1},  // 6. four in a row
    {12, 1},  // 7. 2 by 2 blocks
    {13, 1},  // 8. three in a column
    {14, 1},  // 9. three in a row
};

// What match() looks for first to find a shape: a straight run (a column or a
// row of `size` cells from the anchor up or right), a 2 by 2 block from the
// anchor, or any other figure, which is found cell by cell.
enum class ShapeForm { Column, Row, Square, Other };

constexpr bool shapeHolds(const MatchShape& shape, const Coords& c) {
    for (int i = 0; i < shape.size; ++i) {
        if (shape.cells[i] == c) return true;
    }
    return false;
}

// Whether the shape holds every cell of the w by h rectangle at (x, y).
constexpr bool shapeCovers(const MatchShape& shape, int x, int y, int w, int h) {
    for (int dx = 0; dx < w; ++dx) {
        for (int dy = 0; dy < h; ++dy) {
            if (!shapeHolds(shape, {x + dx, y + dy})) return false;
        }
    }
    return true;
}

constexpr ShapeForm formOf(const MatchShape& shape) {
    if (shapeCovers(shape, 0, 0, 1, shape.size)) return ShapeForm::Column;
    if (shapeCovers(shape, 0, 0, shape.size, 1)) return ShapeForm::Row;
    if (shape.size == 4 && shapeCovers(shape, 0, 0, 2, 2)) return ShapeForm::Square;
    return ShapeForm::Other;
}

// Whether the shape holds a column of three and a row of three (somewhere
// within it), and whether it holds one of them or a 2 by 2 block.
constexpr bool holdsColumnAndRow(const MatchShape& shape) {
    bool column = false;
    bool row = false;
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            column = column || shapeCovers(shape, x, y, 1, 3);
            row = row || shapeCovers(shape, x, y, 3, 1);
        }
    }
    return column && row;
}
constexpr bool holdsRunOrBlock(const MatchShape& shape) {
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            if (shapeCovers(shape, x, y, 1, 3) || shapeCovers(shape, x, y, 3, 1) ||
                shapeCovers(shape, x, y, 2, 2)) {
                return true;
            }
        }
    }
    return false;
}

// Every shape belongs to exactly one phase, in order; its cells are distinct,
// lie up and right of the anchor on a board, and hold its target; straight
// runs are three to five long; every other figure holds a column and a row of
// three (match() looks for those only where both exist), and every shape a
// run of three or a block (a kind without one is passed over).
constexpr bool tableIsSound() {
    std::size_t next = 0;
    for (const MatchPhase& p : kMatchPhases) {
        if (p.first != next || p.count < 1) return false;
        next += p.count;
    }
    if (next != std::size(kMatchShapes)) return false;
    for (const MatchShape& shape : kMatchShapes) {
        if (shape.size < 3 || shape.size > 5) return false;
        for (int i = 0; i < shape.size; ++i) {
            const Coords& c = shape.cells[i];
            if (c.x < 0 || c.y < 0 || c.x >= kBoardSide || c.y >= kBoardSide) return false;
            for (int j = 0; j < i; ++j) {
                if (shape.cells[j] == c) return false;
            }
        }
        if (!shapeHolds(shape, shape.target) || !holdsRunOrBlock(shape)) return false;
        const ShapeForm form = formOf(shape);
        if (form == ShapeForm::Other && !holdsColumnAndRow(shape)) return false;
    }
    return true;
}
static_assert(tableIsSound(), "kMatchPhases and kMatchShapes do not fit together");

// Calls f(std::integral_constant<std::size_t, I>{}) for I = 0 to N - 1 in
// order: a loop whose index is a constant in the body.
template <std::size_t N, typename F>
constexpr void forEachIndex(F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f(std::integral_constant<std::size_t, I>{}), ...);
    }
    (std::make_index_sequence<N>{});
}

}  // namespace

// ---------------------------------------------------------------- the candidate patterns

namespace {

// A swap is a move candidate when one of its two pieces, in the cell it
// arrives at, completes a line of three or a 2 by 2 block of its kind that
// does not use the cell it leaves (or when the two pieces smash). For a piece
// arriving at (0, 0) from (1, 0), these are the other cells of every such
// line and block; the three other cases (the piece at (0, 0) moving right,
// and the two pieces of a vertical swap) are the same patterns mirrored and
// turned by patternCell. The bit boards and checkCandidateX/Y both read them.
struct CandidatePattern {
    int size;  // cells used, 2 or 3
    std::array<Coords, 3> cells;
};

constexpr CandidatePattern kCandidatePatterns[] = {
    {2, {{{-2, 0}, {-1, 0}}}},            // a row ending at the cell
    {2, {{{0, -2}, {0, -1}}}},            // a column ending at the cell
    {2, {{{0, -1}, {0, 1}}}},             // a column through the cell
    {2, {{{0, 1}, {0, 2}}}},              // a column starting at the cell
    {3, {{{-1, 0}, {-1, -1}, {0, -1}}}},  // a block to the lower left
    {3, {{{-1, 1}, {0, 1}, {-1, 0}}}},    // a block to the upper left
};

// The two cells of a swap: (0, 0) and its neighbour (1, 0) along x, (0, 1) along y.
enum class Axis { X, Y };
// The piece a pattern moves: the neighbour into (0, 0), or the piece at
// (0, 0) into the neighbour's cell.
enum class Mover { Second, First };
constexpr Mover kMovers[] = {Mover::Second, Mover::First};

constexpr Coords neighbourOf(Axis axis) {
    return axis == Axis::X ? Coords{1, 0} : Coords{0, 1};
}

// The cell the moving piece leaves.
constexpr Coords moverCell(Axis axis, Mover mover) {
    return mover == Mover::Second ? neighbourOf(axis) : Coords{0, 0};
}

// Cell c of a pattern (written for the neighbour moving along x) for this
// axis and mover, relative to (0, 0).
constexpr Coords patternCell(Axis axis, Mover mover, const Coords& c) {
    const Coords along = mover == Mover::Second ? c : Coords{1 - c.x, c.y};
    return axis == Axis::X ? along : Coords{along.y, along.x};
}

// The table holds every line of three and every 2 by 2 block through (0, 0)
// that leaves (1, 0) out, each once, as its cells other than (0, 0).
constexpr bool candidatePatternsAreComplete() {
    struct Figure {
        Coords from;  // its lowest, leftmost cell
        int width;
        int height;
    };
    // Every line of three and 2 by 2 block that holds (0, 0).
    std::array<Figure, 10> figures{};
    int n = 0;
    for (int d = -2; d <= 0; ++d) {
        figures[n++] = {{d, 0}, 3, 1};
        figures[n++] = {{0, d}, 1, 3};
    }
    for (int dx = -1; dx <= 0; ++dx) {
        for (int dy = -1; dy <= 0; ++dy) figures[n++] = {{dx, dy}, 2, 2};
    }
    int used = 0;
    for (const Figure& f : figures) {
        auto within = [&](const Coords& c) {
            return c.x >= f.from.x && c.x < f.from.x + f.width && c.y >= f.from.y &&
                   c.y < f.from.y + f.height;
        };
        if (within({1, 0})) continue;
        // The figure's cells other than (0, 0) are exactly one pattern.
        int matching = 0;
        for (const CandidatePattern& p : kCandidatePatterns) {
            bool all = p.size == f.width * f.height - 1;
            for (int i = 0; i < p.size; ++i) {
                const Coords& c = p.cells[i];
                all = all && within(c) && !(c == Coords{0, 0});
                for (int j = 0; j < i; ++j) all = all && !(p.cells[j] == c);
            }
            matching += all ? 1 : 0;
        }
        if (matching != 1) return false;
        ++used;
    }
    return used == static_cast<int>(std::size(kCandidatePatterns));
}
static_assert(candidatePatternsAreComplete(),
              "kCandidatePatterns is not every line and block through a cell, each once");

// The largest offset any pattern reaches from (0, 0), over every axis and mover.
constexpr int candidateReach() {
    int reach = 0;
    for (Axis axis : {Axis::X, Axis::Y}) {
        for (Mover mover : kMovers) {
            for (const CandidatePattern& p : kCandidatePatterns) {
                for (int i = 0; i < p.size; ++i) {
                    const Coords c = patternCell(axis, mover, p.cells[i]);
                    reach = std::max({reach, c.x, -c.x, c.y, -c.y});
                }
            }
        }
    }
    return reach;
}

}  // namespace

// ---------------------------------------------------------------- bit boards

namespace {

// The scans (match, candidates) work on bit boards: one bit per cell at
// x * kStride + y, so a column is a run of nine bits followed by four that are
// always clear. Shifting a board by dx * kStride + dy reads every cell's
// neighbour at (dx, dy); a neighbour off the board lands on a clear bit (the
// gap between columns is as wide as the largest row offset the patterns use,
// 4), so no range checks are needed. Bits rise with x outer and y inner: the
// order in which the rules visit cells.
__extension__ using Bits = unsigned __int128;
constexpr int kStride = kBoardSide + 4;
static_assert(kStride * kBoardSide <= 128, "a board of cells does not fit its bit board");

constexpr int bitOf(int x, int y) {
    return x * kStride + y;
}

// The bit of every cell, by x * kBoardSide + y.
constexpr std::array<Bits, kBoardCells> kCellBit = [] {
    std::array<Bits, kBoardCells> out{};
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y)
            out[static_cast<std::size_t>(x * kBoardSide + y)] = Bits{1} << bitOf(x, y);
    }
    return out;
}();

// Bit (x, y) of the result is bit (x + dx, y + dy) of m.
template <int Dx, int Dy>
constexpr Bits from(Bits m) {
    constexpr int kShift = Dx * kStride + Dy;
    if constexpr (kShift >= 0) {
        return m >> kShift;
    } else {
        return m << -kShift;
    }
}

// Index of the lowest set bit of a non-zero board.
int lowestBit(Bits m) {
    const auto low = static_cast<uint64_t>(m);
    if (low != 0) return std::countr_zero(low);
    return 64 + std::countr_zero(static_cast<uint64_t>(m >> 64));
}

// The kept boards as the scans read them. A matchable piece without a blocker
// is what the scans call keyed (the rules' isSameType asks exactly that of
// each cell); pieces of one kind line up.
template <typename KeptT>
struct ScanBits {
    const KeptT& kept;
    Bits unblocked = ~kept.blocked;
    Bits open = kept.enabled & kept.occupied & unblocked;  // enabled, no blocker, a piece
    Bits keyed = kept.matchable & unblocked;               // a matchable piece without a blocker
    Bits powered = kept.powered & unblocked;               // keyed, with a power-up
    Bits magic = kept.magic & unblocked;                   // keyed, a magic piece

    // Calls f(keyed cells of one kind) for every kind present.
    template <typename F>
    void forEachKind(F&& f) const {
        for (uint64_t k = kept.used; k != 0; k &= k - 1)
            f(kept.byKind[std::countr_zero(k)] & unblocked);
        for (const auto& other : kept.other) f(other.cells & unblocked);
    }
};

// Column x of a board as nine bits, row y at bit y.
uint32_t columnOf(Bits m, int x) {
    return static_cast<uint32_t>(m >> (x * kStride)) & ((1U << kBoardSide) - 1);
}

// Every shape has a cell in its anchor's row and none below it, so an anchor
// in a gap between columns reads a clear bit and is never found; no shape
// reaches further up than the gap is wide.
constexpr bool shapesFitTheGaps() {
    for (const MatchShape& shape : kMatchShapes) {
        bool onAnchorRow = false;
        for (int i = 0; i < shape.size; ++i) {
            const Coords& c = shape.cells[i];
            if (c.y < 0 || c.y > kStride - kBoardSide) return false;
            onAnchorRow = onAnchorRow || c.y == 0;
        }
        if (!onAnchorRow) return false;
    }
    return true;
}
static_assert(shapesFitTheGaps(), "a shape of kMatchShapes does not fit the bit boards");

// The anchors at which shape S of kMatchShapes lies on cells of one kind.
template <std::size_t S>
Bits shapeAnchors(Bits k) {
    constexpr const MatchShape& kShape = kMatchShapes[S];
    Bits m = ~Bits{0};
    forEachIndex<static_cast<std::size_t>(kShape.size)>(
        [&](auto c) { m &= from<kShape.cells[c].x, kShape.cells[c].y>(k); });
    return m;
}

// Bit (x, y) set where swapping (x, y) with its neighbour along the axis lines
// up cells of the kind whose cells are k: a pattern of kCandidatePatterns.
template <Axis A>
Bits axisCandidates(Bits k) {
    static_assert(candidateReach() <= kStride - kBoardSide,
                  "a candidate pattern reaches further than the gap between columns");
    Bits out = 0;
    forEachIndex<std::size(kMovers)>([&](auto m) {
        constexpr Mover kMover = kMovers[m];
        constexpr Coords kFrom = moverCell(A, kMover);
        Bits any = 0;
        forEachIndex<std::size(kCandidatePatterns)>([&](auto p) {
            constexpr const CandidatePattern& kPattern = kCandidatePatterns[p];
            Bits all = ~Bits{0};
            forEachIndex<static_cast<std::size_t>(kPattern.size)>([&](auto c) {
                constexpr Coords kCell = patternCell(A, kMover, kPattern.cells[c]);
                all &= from<kCell.x, kCell.y>(k);
            });
            any |= all;
        });
        out |= from<kFrom.x, kFrom.y>(k) & any;
    });
    return out;
}

}  // namespace

// ---------------------------------------------------------------- kept cells

void Board::enable(const Coords& c) {
    cells_[c.x][c.y].enabled = true;
    keep(c);
}

void Board::putObject(const Coords& c, Object* o) {
    Cell& cell = cells_[c.x][c.y];
    assert(cell.object == nullptr && "Board::putObject: the cell holds an object");
    cell.object = o;
    keep(c);
}

void Board::putBlocker(const Coords& c, Blocker* b) {
    Cell& cell = cells_[c.x][c.y];
    assert(cell.blocker == nullptr && "Board::putBlocker: the cell holds a blocker");
    cell.blocker = b;
    keep(c);
}

void Board::putBottom(const Coords& c, Bottom* t) {
    Cell& cell = cells_[c.x][c.y];
    assert(cell.bottom == nullptr && "Board::putBottom: the cell holds a bottom tile");
    cell.bottom = t;
    keep(c);
}

Object* Board::takeObject(const Coords& c) {
    Object* o = std::exchange(cells_[c.x][c.y].object, nullptr);
    keep(c);
    return o;
}

Blocker* Board::takeBlocker(const Coords& c) {
    Blocker* b = std::exchange(cells_[c.x][c.y].blocker, nullptr);
    keep(c);
    return b;
}

Bottom* Board::takeBottom(const Coords& c) {
    return std::exchange(cells_[c.x][c.y].bottom, nullptr);  // no bit board holds tiles
}

void Board::setKind(const Coords& c, int kind) {
    cells_[c.x][c.y].object->kind = kind;
    keep(c);
}

void Board::setPowerUp(const Coords& c, PowerUp p) {
    cells_[c.x][c.y].object->powerUp = p;
    keep(c);
}

void Board::refresh(const Coords& c) {
    keep(c);
}

void Board::refreshAs(const Board& twin) {
    kept_ = twin.kept_;
    restPending_ = false;
#ifndef NDEBUG
    const Kept taken = kept_;
    refreshAll();
    bool same = taken.enabled == kept_.enabled && taken.blocked == kept_.blocked &&
                taken.occupied == kept_.occupied && taken.falling == kept_.falling &&
                taken.below == kept_.below && taken.matchable == kept_.matchable &&
                taken.powered == kept_.powered && taken.magic == kept_.magic &&
                taken.used == kept_.used && taken.other.size() == kept_.other.size();
    for (uint64_t k = kept_.used; k != 0; k &= k - 1) {
        const int kind = std::countr_zero(k);
        same = same && taken.byKind[kind] == kept_.byKind[kind];
    }
    for (const KindBoard& other : taken.other) {
        same = same && std::any_of(kept_.other.begin(), kept_.other.end(), [&](const KindBoard& o) {
                   return o.kind == other.kind && o.cells == other.cells;
               });
    }
    assert(same && "Board::refreshAs: the cells do not hold what the twin's do");
    (void)same;
#endif
}

void Board::refreshAll() {
    kept_.enabled = 0;
    kept_.blocked = 0;
    kept_.occupied = 0;
    kept_.falling = 0;
    kept_.below = 0;
    kept_.matchable = 0;
    kept_.powered = 0;
    kept_.magic = 0;
    for (uint64_t k = kept_.used; k != 0; k &= k - 1) kept_.byKind[std::countr_zero(k)] = 0;
    kept_.used = 0;
    kept_.other.clear();
    restPending_ = false;
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) keepNew(x, y);
    }
}

void Board::keep(int x, int y) {
    static_assert(kBitStride == kStride && kTableKinds <= 64, "Board.h and Board.cpp disagree");
    restPending_ = false;
    Kept& k = kept_;
    const auto i = static_cast<std::size_t>(idx(x, y));
    const Bits bit = Bits{1} << bitOf(x, y);
    if ((k.matchable & bit) != 0) {
        // Off the board of the kind it was recorded under.
        const int kind = k.kindAt[i];
        if (kind >= 0 && kind < kTableKinds) {
            k.byKind[kind] &= ~bit;
            if (k.byKind[kind] == 0) k.used &= ~(uint64_t{1} << kind);
        } else {
            for (auto it = k.other.begin(); it != k.other.end(); ++it) {
                if (it->kind != kind) continue;
                it->cells &= ~bit;
                if (it->cells == 0) k.other.erase(it);
                break;
            }
        }
    }
    const Bits out = ~bit;
    k.enabled &= out;
    k.blocked &= out;
    k.occupied &= out;
    k.falling &= out;
    k.below &= out;
    k.matchable &= out;
    k.powered &= out;
    k.magic &= out;
    keepNew(x, y);
}

void Board::keepCells(Bits cells) {
    Kept& k = kept_;
    if (cells == 0) return;
    if (!k.other.empty()) {
        // Kinds outside the table keep the order they were met in, which
        // only cell-by-cell upkeep follows exactly.
        for (Bits r = cells; r != 0; r &= r - 1) {
            const int b = lowestBit(r);
            keep(b / kStride, b % kStride);
        }
        return;
    }
    restPending_ = false;
    const Bits out = ~cells;
    if ((k.matchable & cells) != 0) {
        for (uint64_t u = k.used; u != 0; u &= u - 1) {
            const int kind = std::countr_zero(u);
            k.byKind[kind] &= out;
            if (k.byKind[kind] == 0) k.used &= ~(uint64_t{1} << kind);
        }
    }
    k.enabled &= out;
    k.blocked &= out;
    k.occupied &= out;
    k.falling &= out;
    k.below &= out;
    k.matchable &= out;
    k.powered &= out;
    k.magic &= out;
    for (Bits r = cells; r != 0; r &= r - 1) {
        const int b = lowestBit(r);
        keepNew(b / kStride, b % kStride);
    }
}

void Board::keepNew(int x, int y) {
    Kept& k = kept_;
    const auto i = static_cast<std::size_t>(idx(x, y));
    const Bits bit = Bits{1} << bitOf(x, y);
    const Cell& cell = cells_[x][y];
    k.enabled |= cell.enabled ? bit : 0;
    k.blocked |= cell.blocker != nullptr ? bit : 0;
    const Object* o = cell.object;
    if (o == nullptr) return;
    k.occupied |= bit;
    if (o->falling) k.falling |= bit;
    if (cell.enabled && y < o->collectsBelowRow()) k.below |= bit;
    if (!o->isMatchable()) return;
    k.matchable |= bit;
    if (o->powerUp != PowerUp::None) k.powered |= bit;
    if (o->powerUp == PowerUp::Type) k.magic |= bit;
    const int kind = o->kind;
    k.kindAt[i] = kind;
    if (kind >= 0 && kind < kTableKinds) {
        k.byKind[kind] |= bit;
        k.used |= uint64_t{1} << kind;
        return;
    }
    for (KindBoard& other : k.other) {
        if (other.kind == kind) {
            other.cells |= bit;
            return;
        }
    }
    k.other.push_back({kind, bit});
}

// Every candidate of the board as two bit boards: bit (x, y) of xs when
// (x, y) and (x + 1, y) make a candidate, of ys for (x, y) and (x, y + 1).
void Board::candidateBits(BitBoard& xs, BitBoard& ys) const {
    const ScanBits<Kept> scan{kept_};
    // Two power-ups, or a magic piece with any matchable piece, smash.
    const Bits keyed = scan.keyed;
    const Bits powered = scan.powered;
    const Bits magic = scan.magic;
    xs = keyed & from<1, 0>(keyed) & ((powered & from<1, 0>(powered)) | magic | from<1, 0>(magic));
    ys = keyed & from<0, 1>(keyed) & ((powered & from<0, 1>(powered)) | magic | from<0, 1>(magic));
    scan.forEachKind([&](Bits k) {
        xs |= axisCandidates<Axis::X>(k);
        ys |= axisCandidates<Axis::Y>(k);
    });
    xs &= scan.open & from<1, 0>(scan.open);
    ys &= scan.open & from<0, 1>(scan.open);
}

// ---------------------------------------------------------------- scan keys

void Board::refreshKeys() {
    // Padding cells keep key 0 and power-up None from construction.
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            const Cell& cell = cells_[x][y];
            const Object* o = cell.object;
            int k = key(x, y);
            keys_[k] = (o != nullptr && cell.blocker == nullptr && o->isMatchable())
                           ? (uint64_t{1} << 32) | static_cast<uint32_t>(o->kind)
                           : 0;
            powers_[k] = o != nullptr ? static_cast<char>(o->powerUp) : PowerUp::None;
        }
    }
}

bool Board::smashKeys(int a, int b) const {
    if (keys_[a] == 0 || keys_[b] == 0) return false;
    char pa = powers_[a];
    char pb = powers_[b];
    return (pa != PowerUp::None && pb != PowerUp::None) || pa == PowerUp::Type ||
           pb == PowerUp::Type;
}

void Board::applyShape(Map& map, PowerUp p, const Coords& anchor, const Coords& target,
                       const Coords* shape, int n) {
    std::array<Coords, 5> at;
    bool earlier = false;
    for (int i = 0; i < n; ++i) {
        at[i] = {anchor.x + shape[i].x, anchor.y + shape[i].y};
        earlier = earlier || map.mark(at[i]) != 0;
        map.mark(at[i]) = 1;
    }
    const Coords to{anchor.x + target.x, anchor.y + target.y};
    if (p == PowerUp::None || earlier || !to.inside())
        return;  // overlapping shapes give one power-up
    Object* o = cells_[to.x][to.y].object;
    if (o == nullptr || !o->isPowerable()) return;
    map.mark(to) = 1;
    map.powerUp(to) = p;
    for (int i = 0; i < n; ++i) cells_[at[i].x][at[i].y].object->matchToPowerUp(at[i], to);
}

bool Board::match() {
    const ScanBits<Kept> scan{kept_};
    // Where every shape of kMatchShapes lies, as anchors (its (0, 0) cell).
    // The longer runs and the L and T shapes grow out of runs of three, so a
    // kind without any is passed over; shapes of several kinds at one anchor
    // cannot overlap, so the anchors of all kinds are merged per shape.
    std::array<Bits, std::size(kMatchShapes)> anchors{};
    scan.forEachKind([&](Bits k) {
        const Bits column3 = k & from<0, 1>(k) & from<0, 2>(k);
        const Bits row3 = k & from<1, 0>(k) & from<2, 0>(k);
        const Bits square = k & from<1, 0>(k) & from<0, 1>(k) & from<1, 1>(k);
        if ((column3 | row3 | square) == 0) return;
        const Bits column4 = column3 & from<0, 3>(k);
        const Bits row4 = row3 & from<3, 0>(k);
        // A straight run of n from its anchor, for n from 3 to 5.
        auto column = [&](auto n) {
            if constexpr (n == 3) return column3;
            if constexpr (n == 4) return column4;
            if constexpr (n == 5) return column4 & from<0, 4>(k);
        };
        auto row = [&](auto n) {
            if constexpr (n == 3) return row3;
            if constexpr (n == 4) return row4;
            if constexpr (n == 5) return row4 & from<4, 0>(k);
        };
        const bool crossing = column3 != 0 && row3 != 0;
        forEachIndex<std::size(kMatchShapes)>([&](auto s) {
            constexpr const MatchShape& kShape = kMatchShapes[s];
            constexpr ShapeForm kForm = formOf(kShape);
            constexpr std::integral_constant<int, kShape.size> kSize{};
            if constexpr (kForm == ShapeForm::Column) {
                anchors[s] |= column(kSize);
            } else if constexpr (kForm == ShapeForm::Row) {
                anchors[s] |= row(kSize);
            } else if constexpr (kForm == ShapeForm::Square) {
                anchors[s] |= square;
            } else if (crossing) {
                anchors[s] |= shapeAnchors<s>(k);
            }
        });
    });
    Bits found = kept_.below;
    for (const Bits& a : anchors) found |= a;
    if (found == 0) return false;  // nothing to hit: the work sheet is not even made
    Map map;
    // Phases 1 to 9 in priority order: at every anchor, x outer and y inner,
    // the phase's shapes in table order, the same steps as sameType (and, for
    // the runs of three, isSameType) would take.
    Bits hit = 0;  // the cells of every shape found (all marked 1)
    forEachIndex<std::size(kMatchPhases)>([&](auto p) {
        constexpr const MatchPhase& kPhase = kMatchPhases[p];
        Bits any = 0;
        forEachIndex<kPhase.count>([&](auto i) { any |= anchors[kPhase.first + i]; });
        for (; any != 0; any &= any - 1) {
            const int b = lowestBit(any);
            const Bits bit = Bits{1} << b;
            const int x = b / kStride;
            const int y = b % kStride;
            forEachIndex<kPhase.count>([&](auto i) {
                constexpr std::size_t kIndex = kPhase.first + i;
                constexpr const MatchShape& kShape = kMatchShapes[kIndex];
                if ((anchors[kIndex] & bit) == 0) return;
                forEachIndex<static_cast<std::size_t>(kShape.size)>([&](auto c) {
                    hit |= kCellBit[idx(x + kShape.cells[c].x, y + kShape.cells[c].y)];
                });
                if constexpr (kShape.powerUp == PowerUp::None) {
                    // A plain run: its cells are hit, nothing is born.
                    for (int c = 0; c < kShape.size; ++c) {
                        map.marks[idx(x + kShape.cells[c].x, y + kShape.cells[c].y)] = 1;
                    }
                } else {
                    applyShape(map, kShape.powerUp, {x, y}, kShape.target, kShape.cells.data(),
                               kShape.size);
                }
            });
        }
    });
    // 10. Cracking around matches, in scan order; cells marked here do not
    // spread further.
    for (; hit != 0; hit &= hit - 1) {
        const int b = lowestBit(hit);
        const int x = b / kStride;
        const int y = b % kStride;
        if (map.marks[idx(x, y)] != 1) continue;
        markCrack(map, x - 1, y);
        markCrack(map, x + 1, y);
        markCrack(map, x, y - 1);
        markCrack(map, x, y + 1);
    }
    // 11. Pieces that are collected at the bottom (nothing on the board has
    // changed since the cells were read).
    for (Bits below = kept_.below; below != 0; below &= below - 1) {
        const int b = lowestBit(below);
        map.marks[idx(b / kStride, b % kStride)] = 2;
    }
    return explode(map);
}

// A neighbour that cracks: inside, enabled, and holding a crackable object or a
// blocker. It gets mark 2: it is hit and only cracked, so a crackable power-up
// piece that was waiting to fire is collected without firing.
void Board::markCrack(Map& map, int x, int y) const {
    if (!inside(x, y)) return;
    const Cell& cell = cells_[x][y];
    if (!cell.enabled) return;
    if (cell.blocker == nullptr && (cell.object == nullptr || !cell.object->isCrackable())) return;
    map.marks[idx(x, y)] = 2;
}

void Board::crackAdjacent(Map& map, const Coords& c) {
    if (!c.inside()) return;
    // The cell itself keeps a pending mark 1: smash cracks around both swapped
    // cells and their power-ups must still fire.
    int32_t& m = map.marks[idx(c.x, c.y)];
    if (m != 1) m = 2;
    markCrack(map, c.x - 1, c.y);
    markCrack(map, c.x + 1, c.y);
    markCrack(map, c.x, c.y - 1);
    markCrack(map, c.x, c.y + 1);
}

void Board::magicSweep(Map& map, const Coords& magic, const Coords& other, PowerUp given) {
    int kind = cells_[other.x][other.y].object->kind;
    std::vector<Coords> targets;
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            Cell& cell = cells_[x][y];
            if (cell.object == nullptr || cell.blocker != nullptr || cell.object->kind != kind) {
                continue;
            }
            map.marks[idx(x, y)] = 1;
            targets.push_back({x, y});
            if (cell.object->powerUp == PowerUp::None && given != PowerUp::None) {
                setPowerUp({x, y}, given);
            }
        }
    }
    explodeMagic(magic, targets);
}

bool Board::smash(const Coords& a, const Coords& b) {
    if (!a.inside() || !b.inside()) return false;
    Object* oa = cells_[a.x][a.y].object;
    Object* ob = cells_[b.x][b.y].object;
    if (oa == nullptr || ob == nullptr) return false;
    PowerUp pa = oa->powerUp;
    PowerUp pb = ob->powerUp;
    if ((pa == PowerUp::None && pb != PowerUp::Type) ||
        (pb == PowerUp::None && pa != PowerUp::Type)) {
        return false;
    }
    if (!oa->isMatchable() || !ob->isMatchable()) return false;

    Map map;
    map.mark(a) = 1;
    map.mark(b) = 1;
    if (pa == PowerUp::Type) {
        oa->setUnbreakable(false);
        if (pb == PowerUp::Type) {
            // Two magic pieces: every piece without a blocker is hit; nothing fires.
            ob->setUnbreakable(false);
            for (int x = 0; x < kBoardSide; ++x) {
                for (int y = 0; y < kBoardSide; ++y) {
                    if (cells_[x][y].object && !cells_[x][y].blocker) map.marks[idx(x, y)] = 2;
                }
            }
        } else {
            magicSweep(map, a, b, pb);
        }
    } else if (pb == PowerUp::Type) {
        ob->setUnbreakable(false);
        magicSweep(map, b, a, pa);
    } else if ((pa == PowerUp::Veritical && pb == PowerUp::Veritical) ||
               (pa == PowerUp::Horizontal && pb == PowerUp::Horizontal)) {
        // Two parallel lines clear a row and a column.
        if (a.x == b.x) {
            setPowerUp(a, PowerUp::Veritical);
            setPowerUp(b, PowerUp::Horizontal);
        } else {
            setPowerUp(a, PowerUp::Horizontal);
            setPowerUp(b, PowerUp::Veritical);
        }
    }
    crackAdjacent(map, a);
    crackAdjacent(map, b);
    explode(map);
    return true;
}

bool Board::swap(const Coords& a, const Coords& b) {
    if (!a.inside() || !b.inside()) return false;
    Cell& ca = cells_[a.x][a.y];
    Cell& cb = cells_[b.x][b.y];
    if (ca.object == nullptr || cb.object == nullptr) return false;
    if (!smash(a, b)) {
        ca.object->swap(cb.object);
        std::swap(ca.object, cb.object);
        keep(a);
        keep(b);
    }
    walked = false;
    grown = false;
    return true;
}

// ---------------------------------------------------------------- explosions

bool Board::qualifies(const Coords& c) const {
    const Cell& cell = cells_[c.x][c.y];
    return cell.object != nullptr || cell.blocker != nullptr;
}

bool Board::explode(Map& map, const Coords& c) {
    if (!c.inside()) return false;
    int32_t& m = map.mark(c);
    if (m != 1) return false;
    Cell& cell = cells_[c.x][c.y];
    if (cell.object == nullptr) {
        m = 2;
        return false;
    }
    PowerUp p = cell.object->powerUp;
    if (p == PowerUp::None) return false;
    m = 2;
    if (cell.blocker != nullptr) return false;  // a power-up under a blocker does not fire
    auto hit = [&](int x, int y) {
        if (!inside(x, y)) return;
        int32_t& t = map.marks[idx(x, y)];
        if (t == 0 && qualifies({x, y})) t = 1;
    };
    switch (p) {
        case PowerUp::Veritical:
            explodeLineVertical(c);
            for (int y = 0; y < kBoardSide; ++y) {
                if (y != c.y) hit(c.x, y);
            }
            break;
        case PowerUp::Horizontal:
            explodeLineHorizontal(c);
            for (int x = 0; x < kBoardSide; ++x) {
                if (x != c.x) hit(x, c.y);
            }
            break;
        case PowerUp::Cross:
            explodeLineCross(c);
            for (int i = 0; i < kBoardSide; ++i) {
                if (i == c.x) continue;
                hit(i, c.x + c.y - i);
                hit(i, c.y - c.x + i);
            }
            break;
        case PowerUp::Bomb:
            explodeBomb(c);
            for (int x = c.x - 1; x <= c.x + 1; ++x) {
                for (int y = c.y - 1; y <= c.y + 1; ++y) {
                    if (x != c.x || y != c.y) hit(x, y);
                }
            }
            break;
        default:
            break;  // a magic piece that is hit does nothing by itself
    }
    return true;
}

bool Board::explode(Map& map) {
    bool fired = true;
    while (fired) {
        fired = false;
        for (int x = 0; x < kBoardSide; ++x) {
            for (int y = 0; y < kBoardSide; ++y) {
                if (map.marks[idx(x, y)] == 1 && explode(map, {x, y})) fired = true;
            }
        }
    }
    bool hole = false;
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            if (map.marks[idx(x, y)] == 0) continue;
            Cell& cell = cells_[x][y];
            if (cell.blocker != nullptr) {
                if (cell.blocker->isUnbreakable()) continue;
                if (cell.blocker->crack()) continue;
                takeBlocker({x, y})->collected();
                if (cell.object != nullptr && cell.object->isCrackable()) {
                    takeObject({x, y})->collected();
                    hole = true;
                }
                continue;
            }
            if (cell.object != nullptr && cell.object->isUnbreakable() &&
                !(y < cell.object->collectsBelowRow())) {
                continue;
            }
            if (cell.bottom != nullptr && !cell.bottom->crack()) {
                std::exchange(cell.bottom, nullptr)->collected();
            }
            if (cell.object != nullptr) {
                int kind = cell.object->kind;
                takeObject({x, y})->collected();
                PowerUp born = map.powerUps[idx(x, y)];
                if (born == PowerUp::None) {
                    hole = true;
                } else {
                    putObject({x, y}, withObject({x, y}, kind, born));
                }
            }
        }
    }
    return hole;
}

// ---------------------------------------------------------------- falling
//
// down() works in three steps over one plan: planFall reads the board once and
// decides every move of the step, changing nothing on the board (it only asks
// randomObject for the pieces that enter at the top); applyFall carries the
// moves out and starts or continues the moved pieces' falls; landFall lands
// the pieces that were falling and did not move.

namespace {

// How a cell can be fed; worked out only where needed.
constexpr uint8_t kUnreachable = 0;
constexpr uint8_t kFedDiagonally = 1;
constexpr uint8_t kFedStraight = 2;
constexpr uint8_t kSupplyUnknown = 0xff;  // not worked out yet

// Bit 9 of a column: the spawn row above the board, which always has a piece to give.
constexpr uint32_t kSpawnBit = 1U << kBoardSide;

}  // namespace

// One falling step, decided before anything on the board changes. The arrays
// are scratch that planFall fills before reading, so they are not cleared.
struct Board::FallPlan {
    // A piece moving one cell, from (sx, sy) to (dx, dy); sy 9 is the spawn row
    // above the board. piece is null when a refill had nothing to spawn.
    struct Move {
        int8_t sx, sy, dx, dy;
        Object* piece;
    };
    // The cells as read, per column x with bit y: the cell exists, holds a
    // blocker, holds an object. A hole (where a piece can arrive) is a cell
    // that exists and holds neither.
    std::array<uint32_t, kBoardSide> enabled;
    std::array<uint32_t, kBoardSide> blocked;
    std::array<uint32_t, kBoardSide> occupied;
    // Whether a piece can leave a cell in this step, per column (bit 9 the
    // spawn row): free holds a piece with no blocker over it that has not
    // moved; arrived a piece that moved in during this step and moves no
    // further. A cell in neither has nothing that can move.
    std::array<uint32_t, kBoardSide> free;
    std::array<uint32_t, kBoardSide> arrived;
    std::array<std::array<uint8_t, kBoardSide>, kBoardSide>
        supply;  // kFed..., kUnreachable or kSupplyUnknown
    // Every move ends in a different cell of the board (a cell a piece
    // arrives at takes no second piece in the same step), so a step holds at
    // most one move per cell.
    std::array<Move, kBoardCells> moves;
    int moveCount = 0;
    std::array<uint8_t, kBoardCells>
        falling;  // x * kBoardSide + y of the pieces falling at the start, scan order
    int fallingCount = 0;
};

bool Board::down() {
    if (!straight_) {
        FallPlan plan;
        planFall(plan, kept_.falling);
        if (plan.moveCount == 0 && plan.fallingCount == 0) return false;
        const bool moved = applyFall(plan, nullptr);
        const bool landed = landFall(plan, nullptr);
        return moved || landed;
    }
    // Straight to rest: the same steps in one call, so the same moves and the
    // same draws in the same order, but the pieces' falls are followed here
    // instead of through their fall calls. The call that would end the steps
    // (and has already been made here) is the next call's answer.
    if (std::exchange(restPending_, false)) return false;
    // Once every hole left is fed from straight above (at once, or after the
    // steps that slide pieces past obstacles), the rest of the steps drop
    // whole columns; that needs every refill to bring a piece and no piece
    // falling from before.
    const bool byColumns = kept_.falling == 0 && spawnsEveryTime();
    Bits falling = kept_.falling;
    bool any = false;
    for (;;) {
        bool dropped = false;
        if (byColumns && dropColumns(dropped)) {
            any = any || dropped;
            break;
        }
        FallPlan plan;
        planFall(plan, falling);
        if (plan.moveCount == 0 && plan.fallingCount == 0) break;
        const bool moved = applyFall(plan, &falling);
        const bool landed = landFall(plan, &falling);
        if (!moved && !landed) break;
        any = true;
    }
    restPending_ = any;
    return any;
}

void Board::planFall(FallPlan& plan, Bits falling) {
    // Every column is read once from the kept boards. A step can only move
    // something into a hole; a board without holes only lands the pieces that
    // are still falling.
    // Per row, bit x: the cells a piece may arrive at in this step, at first
    // the holes; a cell a piece leaves joins its row when that piece moves.
    std::array<uint32_t, kBoardSide> open{};
    uint32_t holes = 0;
    for (int x = 0; x < kBoardSide; ++x) {
        const uint32_t e = columnOf(kept_.enabled, x);
        const uint32_t b = columnOf(kept_.blocked, x);
        const uint32_t h = columnOf(kept_.occupied, x);
        uint32_t f = columnOf(falling, x);
        for (; f != 0; f &= f - 1)
            plan.falling[plan.fallingCount++] = static_cast<uint8_t>(idx(x, std::countr_zero(f)));
        plan.enabled[x] = e;
        plan.blocked[x] = b;
        plan.occupied[x] = h;
        plan.free[x] = (h & ~b) | kSpawnBit;
        plan.arrived[x] = 0;
        const uint32_t hole = e & ~b & ~h;
        holes |= hole;
        for (uint32_t r = hole; r != 0; r &= r - 1) open[std::countr_zero(r)] |= 1U << x;
    }
    if (holes == 0) return;
    const auto& enabled = plan.enabled;
    const auto& blocked = plan.blocked;
    const auto& occupied = plan.occupied;
    auto& free = plan.free;
    auto& arrived = plan.arrived;
    auto has = [](const std::array<uint32_t, kBoardSide>& column, int x, int y) {
        return ((column[x] >> y) & 1U) != 0;
    };
    // Supply is only consulted for holes that cannot be fed straight, so it is
    // worked out on demand, top down, from the board as it was at the start of
    // the step (the cells do not change until the moves apply).
    auto& supply = plan.supply;
    for (auto& column : supply) column.fill(kSupplyUnknown);
    auto heldFree = [&](int x, int y) { return has(occupied, x, y) && !has(blocked, x, y); };
    auto supplyOf = [&](auto&& self, int x, int y) -> uint8_t {
        uint8_t& memo = supply[x][y];
        if (memo != kSupplyUnknown) return memo;
        uint8_t s = kUnreachable;
        if (!has(enabled, x, y) || has(blocked, x, y)) {
            s = kUnreachable;
        } else if (y == kBoardSide - 1) {
            s = kFedStraight;
        } else if (heldFree(x, y + 1) && !has(occupied, x, y)) {
            s = kFedStraight;
        } else if (self(self, x, y + 1) != kUnreachable) {
            s = kFedStraight;
        } else if (x < kBoardSide - 1 &&
                   (self(self, x + 1, y + 1) != kUnreachable || heldFree(x + 1, y + 1))) {
            s = kFedDiagonally;
        } else if (x > 0 && (self(self, x - 1, y + 1) != kUnreachable || heldFree(x - 1, y + 1))) {
            s = kFedDiagonally;
        }
        memo = s;
        return s;
    };
    // A diagonal source only gives its piece when that piece cannot fall straight.
    auto stuckBelow = [&](int x, int y) {
        return has(free, x, y) || has(arrived, x, y) || !has(enabled, x, y) || has(blocked, x, y);
    };
    // Bottom row first, so that a cell a piece leaves can be refilled in the
    // same pass; every piece moves at most one cell. Within a row the open
    // cells go from left to right: exactly the enabled, unblocked cells that
    // hold nothing that could still move.
    for (int y = 0; y < kBoardSide; ++y) {
        for (uint32_t row = open[y]; row != 0; row &= row - 1) {
            const int x = std::countr_zero(row);
            int sx = -1;
            if (has(free, x, y + 1)) {
                sx = x;
            } else if (supplyOf(supplyOf, x, y) == kFedDiagonally) {
                if (x < kBoardSide - 1 && has(free, x + 1, y + 1) && stuckBelow(x + 1, y)) {
                    sx = x + 1;
                } else if (x > 0 && has(free, x - 1, y + 1) && stuckBelow(x - 1, y)) {
                    sx = x - 1;
                }
            }
            if (sx < 0) continue;
            const int sy = y + 1;
            free[x] &= ~(1U << y);
            arrived[x] |= 1U << y;
            free[sx] &= ~(1U << sy);
            arrived[sx] &= ~(1U << sy);
            if (sy < kBoardSide) open[sy] |= 1U << sx;
            Object* piece = sy == kBoardSide ? randomObject({sx, kBoardSide}, PowerUp::None)
                                             : cells_[sx][sy].object;
            assert(plan.moveCount < kBoardCells && "planFall: two moves end in one cell");
            plan.moves[plan.moveCount++] =
                FallPlan::Move{static_cast<int8_t>(sx), static_cast<int8_t>(sy),
                               static_cast<int8_t>(x), static_cast<int8_t>(y), piece};
        }
    }
}

bool Board::spawnsEveryTime() const {
    return false;
}

bool Board::dropColumns(bool& moved) {
    constexpr uint32_t kColumn = (1U << kBoardSide) - 1;
    const Bits holes = kept_.enabled & ~kept_.blocked & ~kept_.occupied;
    const Bits clear = kept_.enabled & ~kept_.blocked;
    moved = false;
    if (holes == 0) return true;  // the one step finds nothing to move
    // Every hole must have only enabled, unblocked cells above it: then every
    // step moves each column's pieces above its lowest hole one cell down and
    // spawns one piece at its top, until the column has no hole left, and no
    // piece ever slides (every hole is fed straight).
    std::array<int, kBoardSide> lowest{};
    std::array<int, kBoardSide> count{};  // holes per column
    int steps = 0;
    for (int x = 0; x < kBoardSide; ++x) {
        const uint32_t h = columnOf(holes, x);
        count[x] = std::popcount(h);
        if (h == 0) continue;
        lowest[x] = std::countr_zero(h);
        const uint32_t above = kColumn & ~((1U << lowest[x]) - 1);
        if ((columnOf(clear, x) & above) != above) return false;
        steps = std::max(steps, count[x]);
    }
    // The pieces that enter, in the order the steps draw them: step by step,
    // and within a step from left to right.
    std::array<std::array<Object*, kBoardSide>, kBoardSide> spawned{};
    for (int s = 0; s < steps; ++s) {
        for (int x = 0; x < kBoardSide; ++x) {
            if (s < count[x]) spawned[x][s] = randomObject({x, kBoardSide}, PowerUp::None);
        }
    }
    // Each column: its pieces from the lowest hole up close ranks, the new
    // ones on top in the order they came.
    Bits changed = 0;
    for (int x = 0; x < kBoardSide; ++x) {
        if (count[x] == 0) continue;
        auto& column = cells_[x];
        int to = lowest[x];
        for (int y = lowest[x]; y < kBoardSide; ++y) {
            if (Object* o = column[y].object) {
                column[y].object = nullptr;
                column[to++].object = o;
            }
        }
        for (int s = 0; s < count[x]; ++s) column[to++].object = spawned[x][s];
        changed |= Bits{kColumn & ~((1U << lowest[x]) - 1)} << bitOf(x, 0);
    }
    keepCells(changed);
    moved = true;
    return true;
}

bool Board::applyFall(const FallPlan& plan, Bits* falling) {
    // Sources are cleared before destinations are set: a cell can be both.
    Bits left = 0;
    Bits reached = 0;
    for (int i = 0; i < plan.moveCount; ++i) {
        const FallPlan::Move& m = plan.moves[i];
        if (m.sy < kBoardSide) {
            cells_[m.sx][m.sy].object = nullptr;
            left |= Bits{1} << bitOf(m.sx, m.sy);
        }
    }
    for (int i = 0; i < plan.moveCount; ++i) {
        const FallPlan::Move& m = plan.moves[i];
        cells_[m.dx][m.dy].object = m.piece;
    }
    bool moved = false;
    for (int i = 0; i < plan.moveCount; ++i) {
        Object* piece = plan.moves[i].piece;
        if (piece == nullptr) continue;  // nothing to spawn: the cell stays empty
        moved = true;
        const Coords to{plan.moves[i].dx, plan.moves[i].dy};
        reached |= Bits{1} << bitOf(to.x, to.y);
        if (falling != nullptr) continue;  // followed below, without the fall calls
        if (!piece->falling) {
            piece->beginFall(to);
        } else {
            piece->continueFall(to);
        }
    }
    if (falling != nullptr) *falling = (*falling & ~left) | reached;
    Bits changed = left;
    for (int i = 0; i < plan.moveCount; ++i) {
        const FallPlan::Move& m = plan.moves[i];
        changed |= Bits{1} << bitOf(m.dx, m.dy);
    }
    keepCells(changed);
    return moved;
}

bool Board::landFall(const FallPlan& plan, Bits* falling) {
    // Pieces that were falling and did not move land, in scan order. A piece
    // that moved sits in a cell it arrived at; a cell it left is empty or
    // holds a piece that arrived.
    bool landed = false;
    for (int i = 0; i < plan.fallingCount; ++i) {
        const int x = plan.falling[i] / kBoardSide;
        const int y = plan.falling[i] % kBoardSide;
        Object* o = cells_[x][y].object;
        if (o == nullptr || ((plan.arrived[x] >> y) & 1U) != 0) continue;
        if (falling != nullptr) {
            // A followed fall ends; a piece that was falling before the call lands.
            *falling &= ~(Bits{1} << bitOf(x, y));
            landed = true;
            if (o->falling) {
                o->endFall();
                keep(x, y);
            }
        } else if (o->falling) {
            o->endFall();
            keep(x, y);
            landed = true;
        }
    }
    return landed;
}

// ---------------------------------------------------------------- walking and growth

bool Board::walk() {
    if (walked) return false;
    std::array<bool, kBoardCells> visited{};
    bool any = false;
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            if (visited[idx(x, y)]) continue;
            Cell& cell = cells_[x][y];
            if (cell.blocker != nullptr || cell.object == nullptr || !cell.object->isWalkable()) {
                continue;
            }
            Coords targets[4];
            int n = 0;
            const Coords around[4] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const Coords& t : around) {
                if (!t.inside() || visited[idx(t.x, t.y)]) continue;
                const Cell& tc = cells_[t.x][t.y];
                if (tc.blocker == nullptr && tc.object != nullptr && !tc.object->isWalkable()) {
                    targets[n++] = t;
                }
            }
            if (n == 0) continue;
            Coords t = targets[rand() % static_cast<uint32_t>(n)];
            Cell& target = cells_[t.x][t.y];
            Object* walker = cell.object;
            int leaves = walker->afterWalkCreate();
            if (leaves >= 31 && leaves <= 39 && cell.bottom == nullptr) {
                putBottom({x, y}, withBottom({x, y}, leaves, 1));
            } else if (leaves >= 1 && leaves <= 19) {
                Object* old = takeObject(t);
                old->kind = 100;
                old->removed();
                putObject(t, withObject(t, leaves, PowerUp::None));
            }
            walker->swap(target.object);
            std::swap(cell.object, target.object);
            keep(x, y);
            keep(t);
            visited[idx(x, y)] = true;
            visited[idx(t.x, t.y)] = true;
            any = true;
        }
    }
    walked = true;
    return any;
}

bool Board::grow() {
    if (grown) return false;
    if (kept_.blocked == 0) {
        grown = true;  // no blocker, so none that grows: nothing to pick, nothing drawn
        return false;
    }
    std::array<bool, kBoardCells> candidate{};
    int count = 0;
    int kind = 0;
    bool destroys = false;
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            const Cell& cell = cells_[x][y];
            if (cell.blocker == nullptr || !cell.blocker->isGrowable()) continue;
            kind = cell.blocker->kind;
            destroys = cell.blocker->destroysObjects();
            const Coords around[4] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const Coords& t : around) {
                if (!t.inside()) continue;
                const Cell& tc = cells_[t.x][t.y];
                if (tc.blocker == nullptr && tc.object != nullptr && !tc.object->isWalkable() &&
                    !candidate[idx(t.x, t.y)]) {
                    candidate[idx(t.x, t.y)] = true;
                    ++count;
                }
            }
        }
    }
    if (count > 0) {
        int pick = static_cast<int>(rand() % static_cast<uint32_t>(count));
        int at = 0;
        for (; at < kBoardCells; ++at) {
            if (candidate[at] && pick-- == 0) break;
        }
        Coords t{at / kBoardSide, at % kBoardSide};
        Cell& cell = cells_[t.x][t.y];
        putBlocker(t, withBlocker(t, kind, 1, true, destroys));
        if (destroys && cell.object != nullptr) {
            Object* o = takeObject(t);
            o->kind = 100;
            o->powerUp = PowerUp::None;
            o->removed();
        }
    }
    grown = true;
    return false;
}

// ---------------------------------------------------------------- candidates and shuffle

bool Board::isSmashable(const Coords& a, const Coords& b) {
    if (!a.inside() || !b.inside()) return false;
    const Cell& ca = cells_[a.x][a.y];
    const Cell& cb = cells_[b.x][b.y];
    if (!ca.object || !cb.object || ca.blocker || cb.blocker) return false;
    if (!ca.object->isMatchable() || !cb.object->isMatchable()) return false;
    PowerUp pa = ca.object->powerUp;
    PowerUp pb = cb.object->powerUp;
    return (pa != PowerUp::None && pb != PowerUp::None) || pa == PowerUp::Type ||
           pb == PowerUp::Type;
}

bool Board::keyedCandidate(int x, int y, bool alongY) const {
    static_assert(candidateReach() <= kPad, "a candidate pattern reaches past the key padding");
    const Axis axis = alongY ? Axis::Y : Axis::X;
    const Coords n = neighbourOf(axis);
    if (smashKeys(key(x, y), key(x + n.x, y + n.y))) return true;
    for (Mover mover : kMovers) {
        const Coords m = moverCell(axis, mover);
        const uint64_t k = keys_[key(x + m.x, y + m.y)];
        if (k == 0) continue;
        for (const CandidatePattern& p : kCandidatePatterns) {
            bool all = true;
            for (int i = 0; i < p.size && all; ++i) {
                const Coords c = patternCell(axis, mover, p.cells[i]);
                all = keys_[key(x + c.x, y + c.y)] == k;
            }
            if (all) return true;
        }
    }
    return false;
}

// Every pattern holds the moving piece, which must be on the board, and a
// neighbour of a swap outside 0..kBoardSide - 1 is off it: outside those
// ranges nothing can hold; inside, the keys read the same answers as
// isSameType and isSmashable.
bool Board::checkCandidateX(int x, int y) {
    if (x < 0 || x >= kBoardSide - 1 || y < 0 || y >= kBoardSide) return false;
    refreshKeys();
    return keyedCandidate(x, y, false);
}

bool Board::checkCandidateY(int x, int y) {
    if (x < 0 || x >= kBoardSide || y < 0 || y >= kBoardSide - 1) return false;
    refreshKeys();
    return keyedCandidate(x, y, true);
}

bool Board::getCandidates(CandidateList& out) {
    out.clear();
    Bits xs = 0;
    Bits ys = 0;
    candidateBits(xs, ys);
    // Bits rise with x outer and y inner: the scan order, x swap before y swap.
    for (Bits all = xs | ys; all != 0; all &= all - 1) {
        const int b = lowestBit(all);
        const int x = b / kStride;
        const int y = b % kStride;
        const Bits bit = Bits{1} << b;
        if ((xs & bit) != 0) out.push_back({{x, y}, {x + 1, y}});
        if ((ys & bit) != 0) out.push_back({{x, y}, {x, y + 1}});
    }
    return !out.empty();
}

bool hasCandidate(Board& board) {
    Bits xs = 0;
    Bits ys = 0;
    board.candidateBits(xs, ys);
    return (xs | ys) != 0;
}

bool Board::shuffle() {
    std::array<Coords, kBoardCells> from;
    std::array<Coords, kBoardCells> to;
    int n = 0;
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            const Cell& cell = cells_[x][y];
            if (cell.object && !cell.blocker && cell.object->isShufflable()) {
                from[n] = {x, y};
                to[n] = {x, y};
                ++n;
            }
        }
    }
    // Every position draws from the whole list (not the unbiased variant).
    for (int l = 0; l < n; ++l) {
        int r = static_cast<int>(rand() % static_cast<uint32_t>(n));
        std::swap(to[l], to[r]);
    }
    std::array<Object*, kBoardCells> moving;
    for (int l = 0; l < n; ++l) {
        moving[l] = cells_[from[l].x][from[l].y].object;
        moving[l]->shuffle(to[l]);
    }
    for (int l = 0; l < n; ++l) cells_[to[l].x][to[l].y].object = moving[l];
    for (int l = 0; l < n; ++l) keep(to[l]);
    return true;
}

// ---------------------------------------------------------------- boosters

namespace {

// Marks what one booster hits; false when it is the dynamite (a shuffle).
template <typename BoardT>
void markBooster(BoardT& board, Board::Map& map, const Coords& c, PowerUp p) {
    auto hit = [&](int x, int y) {
        if (!inside(x, y) || (x == c.x && y == c.y)) return;
        const Board::Cell& cell = board.at(x, y);
        int32_t& m = map.marks[idx(x, y)];
        if (m == 0 && (cell.object != nullptr || cell.blocker != nullptr)) m = 1;
    };
    const Board::Cell& own = board.at(c);
    if (own.object != nullptr || own.blocker != nullptr) map.marks[idx(c.x, c.y)] = 1;
    switch (p) {
        case PowerUp::Veritical:
            board.explodeLineVertical(c);
            for (int y = 0; y < kBoardSide; ++y) hit(c.x, y);
            break;
        case PowerUp::Horizontal:
            board.explodeLineHorizontal(c);
            for (int x = 0; x < kBoardSide; ++x) hit(x, c.y);
            break;
        case PowerUp::Bomb:
            board.explodeBomb(c);
            for (int x = c.x - 1; x <= c.x + 1; ++x) {
                for (int y = c.y - 1; y <= c.y + 1; ++y) hit(x, y);
            }
            break;
        default:
            break;
    }
}

}  // namespace

bool Board::booster(const Coords& c, PowerUp p) {
    if (!c.inside()) return false;  // a cell off the board cannot be aimed at
    if (p == PowerUp::Cross) {
        // The dynamite reshuffles; the chosen cell plays no part (a map marked
        // with it would be dropped unused).
        shuffle();
        return true;
    }
    Map map;
    markBooster(*this, map, c, p);
    explode(map);
    return true;
}

bool Board::boosters(const BoosterList& list) {
    Map map;
    for (const auto& [c, p] : list) {
        if (!c.inside()) continue;  // entries off the board are skipped
        markBooster(*this, map, c, p);
    }
    explode(map);
    return true;
}

}  // namespace vantile
