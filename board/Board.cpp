// The board rules, in this order:
//   random engine         rand, seed, getRandom, setRandom
//   effect hooks          the five explode hooks (nothing on a headless board)
//   filling               fill and what a level cell asks for
//   matching              isSameType, sameType (the plain rule operations)
//   scan keys             the per-scan cell cache, match, smash, swap
//   explosions            explode(map, cell), explode(map)
//   falling               down
//   walking and growth    walk, grow
//   candidates, shuffle   isSmashable, checkCandidateX/Y, getCandidates, shuffle
//   boosters              booster, boosters
#include "board/Board.h"

#include <utility>

namespace {

constexpr uint64_t kModulus = 2147483647;  // 2^31 - 1
constexpr uint64_t kMultiplier = 48271;
constexpr uint8_t kSupplyUnknown = 0xff;  // supply of a cell not worked out yet

inline int idx(int x, int y) {
    return x * 9 + y;
}
inline bool inside(int x, int y) {
    return x >= 0 && x < 9 && y >= 0 && y < 9;
}

}  // namespace

Board::~Board() {
    clearItems();
}

void Board::clearItems() {
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            Cell& cell = cells[x][y];
            if (Object* o = std::exchange(cell.object, nullptr)) o->removed();
            if (Blocker* b = std::exchange(cell.blocker, nullptr)) b->removed();
            if (Bottom* t = std::exchange(cell.bottom, nullptr)) t->removed();
        }
    }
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

Board::ObjectSpec Board::objectSpecOf(const Level::Field& f) {
    ObjectSpec desc;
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

Board::BlockerSpec Board::blockerSpecOf(const Level::Field& f) {
    BlockerSpec desc;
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

Board::BottomSpec Board::bottomSpecOf(const Level::Field& f) {
    BottomSpec desc;
    desc.kind = f.bottomKind;
    desc.layers = stagedLayers(f.bottomLayers, f.bottomStage);
    desc.stage = f.bottomStage;
    return desc;
}

void Board::enableCell(const Coords&, const Level::Field&) {}

void Board::fill(const Level& level) {
    seed(level.seed);
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const Level::Field& f = level.cells[x][y];
            if (!f.enabled) continue;
            Coords c{x, y};
            Cell& cell = cells[x][y];
            enableCell(c, f);
            cell.enabled = true;
            if (f.hasBottom) cell.bottom = makeBottom(c, bottomSpecOf(f));
            if (f.hasBlocker) cell.blocker = makeBlocker(c, blockerSpecOf(f));
            if (f.kind >= 1) cell.object = makeObject(c, objectSpecOf(f));
        }
    }
    for (const auto& [kind, groups] : level.hidden) {
        for (const auto& [letter, where] : groups) {
            Hidden* item = makeHidden(kind, letter, where);
            if (item == nullptr) continue;
            for (const Coords& c : where) {
                // A group cell without a bottom tile does not hold the item.
                if (c.inside() && cells[c.x][c.y].bottom != nullptr)
                    cells[c.x][c.y].bottom->hide(item);
            }
        }
    }
}

// ---------------------------------------------------------------- matching

bool Board::isSameType(const Coords& a, const Coords& b, const Coords& c) {
    if (!a.inside() || !b.inside() || !c.inside()) return false;
    const Cell& ca = cells[a.x][a.y];
    const Cell& cb = cells[b.x][b.y];
    const Cell& cc = cells[c.x][c.y];
    if (!ca.object || !cb.object || !cc.object) return false;
    if (ca.blocker || cb.blocker || cc.blocker) return false;
    int kind = ca.object->kind;
    if (cb.object->kind != kind || cc.object->kind != kind) return false;
    return ca.object->isMatchable() && cb.object->isMatchable() && cc.object->isMatchable();
}

bool Board::isSameType(const Coords& a, const Coords& b, const Coords& c, const Coords& d) {
    if (!isSameType(a, b, c) || !d.inside()) return false;
    const Cell& cd = cells[d.x][d.y];
    return cd.object && !cd.blocker && cd.object->kind == cells[a.x][a.y].object->kind &&
           cd.object->isMatchable();
}

bool Board::isSameType(const Coords& a, const Coords& b, const Coords& c, const Coords& d,
                       const Coords& e) {
    if (!isSameType(a, b, c, d) || !e.inside()) return false;
    const Cell& ce = cells[e.x][e.y];
    return ce.object && !ce.blocker && ce.object->kind == cells[a.x][a.y].object->kind &&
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
    Object* o = cells[target.x][target.y].object;
    if (o == nullptr || !o->isPowerable()) return;
    map.mark(target) = 1;
    map.powerUp(target) = p;
    for (const Coords& s : shape) cells[s.x][s.y].object->matchToPowerUp(s, target);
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
    Object* o = cells[target.x][target.y].object;
    if (o == nullptr || !o->isPowerable()) return;
    map.mark(target) = 1;
    map.powerUp(target) = p;
    for (const Coords& s : shape) cells[s.x][s.y].object->matchToPowerUp(s, target);
}

// ---------------------------------------------------------------- scan keys

void Board::refreshKeys() {
    // Padding cells keep key 0 and power-up None from construction.
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const Cell& cell = cells[x][y];
            const Object* o = cell.object;
            int k = key(x, y);
            keys_[k] = (o != nullptr && cell.blocker == nullptr && o->isMatchable())
                           ? (uint64_t{1} << 32) | static_cast<uint32_t>(o->kind)
                           : 0;
            powers_[k] = o != nullptr ? static_cast<char>(o->powerUp) : PowerUp::None;
        }
    }
}

bool Board::same3(int a, int b, int c) const {
    uint64_t k = keys_[a];
    return k != 0 && keys_[b] == k && keys_[c] == k;
}

bool Board::same4(int a, int b, int c, int d) const {
    return same3(a, b, c) && keys_[d] == keys_[a];
}

bool Board::same5(int a, int b, int c, int d, int e) const {
    return same4(a, b, c, d) && keys_[e] == keys_[a];
}

bool Board::smashKeys(int a, int b) const {
    if (keys_[a] == 0 || keys_[b] == 0) return false;
    char pa = powers_[a];
    char pb = powers_[b];
    return (pa != PowerUp::None && pb != PowerUp::None) || pa == PowerUp::Type ||
           pb == PowerUp::Type;
}

void Board::applyShape(Map& map, PowerUp p, const Coords& target, const Coords* shape, int n) {
    bool earlier = false;
    for (int i = 0; i < n; ++i) {
        earlier = earlier || map.mark(shape[i]) != 0;
        map.mark(shape[i]) = 1;
    }
    if (p == PowerUp::None || earlier || !target.inside())
        return;  // overlapping shapes give one power-up
    Object* o = cells[target.x][target.y].object;
    if (o == nullptr || !o->isPowerable()) return;
    map.mark(target) = 1;
    map.powerUp(target) = p;
    for (int i = 0; i < n; ++i)
        cells[shape[i].x][shape[i].y].object->matchToPowerUp(shape[i], target);
}

Board::ScanShapes Board::scanShapes() const {
    ScanShapes out;
    for (int x = 0; x < 9; ++x) {
        int run = 1;
        for (int y = 1; y < 9; ++y) {
            uint64_t k = keys_[key(x, y)];
            run = (k != 0 && k == keys_[key(x, y - 1)]) ? run + 1 : 1;
            if (run > out.column) out.column = run;
        }
    }
    for (int y = 0; y < 9; ++y) {
        int run = 1;
        for (int x = 1; x < 9; ++x) {
            uint64_t k = keys_[key(x, y)];
            run = (k != 0 && k == keys_[key(x - 1, y)]) ? run + 1 : 1;
            if (run > out.row) out.row = run;
        }
    }
    for (int i = 0; i <= 7 && !out.square; ++i) {
        for (int j = 0; j <= 7; ++j) {
            if (same4(key(i, j + 1), key(i + 1, j + 1), key(i, j), key(i + 1, j))) {
                out.square = true;
                break;
            }
        }
    }
    return out;
}

bool Board::match() {
    Map map;
    refreshKeys();
    // A phase can only find its shape when the board holds a long enough run
    // (five for phases 1 and 2, three each way for the L and T shapes, four
    // for 5 and 6, three for 8 and 9) or a square (7); skipping a phase that
    // cannot find anything changes nothing. Without any run or square only
    // the collection at the bottom remains.
    const ScanShapes runs = scanShapes();
    if (runs.column < 3 && runs.row < 3 && !runs.square) {
        bool any = false;
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                const Cell& cell = cells[x][y];
                if (cell.enabled && cell.object && y < cell.object->collectsBelowRow()) {
                    map.marks[idx(x, y)] = 2;
                    any = true;
                }
            }
        }
        return any && explode(map);
    }
    // The shape steps of the scan; same answers as sameType, read from the keys.
    auto five = [&](PowerUp p, Coords t, Coords a, Coords b, Coords c, Coords d, Coords e) {
        if (!same5(key(a.x, a.y), key(b.x, b.y), key(c.x, c.y), key(d.x, d.y), key(e.x, e.y))) {
            return;
        }
        const Coords shape[5] = {a, b, c, d, e};
        applyShape(map, p, t, shape, 5);
    };
    auto four = [&](PowerUp p, Coords t, Coords a, Coords b, Coords c, Coords d) {
        if (!same4(key(a.x, a.y), key(b.x, b.y), key(c.x, c.y), key(d.x, d.y))) return;
        const Coords shape[4] = {a, b, c, d};
        applyShape(map, p, t, shape, 4);
    };
    // 1. Columns of five.
    for (int x = 0; x < 9 && runs.column >= 5; ++x) {
        for (int j = 0; j <= 4; ++j) {
            five(PowerUp::Type, {x, j}, {x, j + 4}, {x, j + 3}, {x, j + 2}, {x, j + 1}, {x, j});
        }
    }
    // 2. Rows of five.
    for (int i = 0; i <= 4 && runs.row >= 5; ++i) {
        for (int y = 0; y < 9; ++y) {
            five(PowerUp::Type, {i + 2, y}, {i, y}, {i + 1, y}, {i + 2, y}, {i + 3, y}, {i + 4, y});
        }
    }
    const bool corners = runs.column >= 3 && runs.row >= 3;
    // 3. L shapes, target the corner.
    for (int n = 0; n <= 6 && corners; ++n) {
        for (int i = 0; i <= 6; ++i) {
            five(PowerUp::Cross, {n, i}, {n, i + 2}, {n, i + 1}, {n, i}, {n + 1, i}, {n + 2, i});
            five(PowerUp::Cross, {n + 2, i}, {n + 2, i + 2}, {n + 2, i + 1}, {n, i}, {n + 1, i},
                 {n + 2, i});
            five(PowerUp::Cross, {n, i + 2}, {n, i + 2}, {n + 1, i + 2}, {n + 2, i + 2}, {n, i + 1},
                 {n, i});
            five(PowerUp::Cross, {n + 2, i + 2}, {n, i + 2}, {n + 1, i + 2}, {n + 2, i + 2},
                 {n + 2, i + 1}, {n + 2, i});
        }
    }
    // 4. T shapes, target the meeting cell.
    for (int n = 0; n <= 6 && corners; ++n) {
        for (int i = 0; i <= 6; ++i) {
            five(PowerUp::Cross, {n + 1, i}, {n + 1, i + 2}, {n + 1, i + 1}, {n, i}, {n + 1, i},
                 {n + 2, i});
            five(PowerUp::Cross, {n + 2, i + 1}, {n + 2, i + 2}, {n, i + 1}, {n + 1, i + 1},
                 {n + 2, i + 1}, {n + 2, i});
            five(PowerUp::Cross, {n, i + 1}, {n, i + 2}, {n, i + 1}, {n + 1, i + 1}, {n + 2, i + 1},
                 {n, i});
            five(PowerUp::Cross, {n + 1, i + 2}, {n, i + 2}, {n + 1, i + 2}, {n + 2, i + 2},
                 {n + 1, i + 1}, {n + 1, i});
        }
    }
    // 5. Columns of four.
    for (int x = 0; x < 9 && runs.column >= 4; ++x) {
        for (int j = 0; j <= 5; ++j) {
            four(PowerUp::Horizontal, {x, j}, {x, j + 3}, {x, j + 2}, {x, j + 1}, {x, j});
        }
    }
    // 6. Rows of four.
    for (int i = 0; i <= 5 && runs.row >= 4; ++i) {
        for (int y = 0; y < 9; ++y) {
            four(PowerUp::Veritical, {i + 1, y}, {i, y}, {i + 1, y}, {i + 2, y}, {i + 3, y});
        }
    }
    // 7. Two-by-two blocks.
    for (int i = 0; i <= 7 && runs.square; ++i) {
        for (int j = 0; j <= 7; ++j) {
            four(PowerUp::Bomb, {i, j}, {i, j + 1}, {i + 1, j + 1}, {i, j}, {i + 1, j});
        }
    }
    // 8. Columns of three.
    for (int x = 0; x < 9 && runs.column >= 3; ++x) {
        for (int j = 0; j <= 6; ++j) {
            if (same3(key(x, j + 2), key(x, j + 1), key(x, j))) {
                map.marks[idx(x, j + 2)] = 1;
                map.marks[idx(x, j + 1)] = 1;
                map.marks[idx(x, j)] = 1;
            }
        }
    }
    // 9. Rows of three.
    for (int i = 0; i <= 6 && runs.row >= 3; ++i) {
        for (int y = 0; y < 9; ++y) {
            if (same3(key(i, y), key(i + 1, y), key(i + 2, y))) {
                map.marks[idx(i, y)] = 1;
                map.marks[idx(i + 1, y)] = 1;
                map.marks[idx(i + 2, y)] = 1;
            }
        }
    }
    // 10. Cracking around matches; cells marked here do not spread further.
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (map.marks[idx(x, y)] != 1) continue;
            markCrack(map, x - 1, y);
            markCrack(map, x + 1, y);
            markCrack(map, x, y - 1);
            markCrack(map, x, y + 1);
        }
    }
    // 11. Pieces that are collected at the bottom.
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const Cell& cell = cells[x][y];
            if (cell.enabled && cell.object && y < cell.object->collectsBelowRow()) {
                map.marks[idx(x, y)] = 2;
            }
        }
    }
    return explode(map);
}

// A neighbour that cracks: inside, enabled, and holding a crackable object or a
// blocker. It gets mark 2: it is hit and only cracked, so a crackable power-up
// piece that was waiting to fire is collected without firing.
void Board::markCrack(Map& map, int x, int y) const {
    if (!inside(x, y)) return;
    const Cell& cell = cells[x][y];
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
    int kind = cells[other.x][other.y].object->kind;
    std::vector<Coords> targets;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            Cell& cell = cells[x][y];
            if (cell.object == nullptr || cell.blocker != nullptr || cell.object->kind != kind) {
                continue;
            }
            map.marks[idx(x, y)] = 1;
            targets.push_back({x, y});
            if (cell.object->powerUp == PowerUp::None && given != PowerUp::None) {
                cell.object->powerUp = given;
            }
        }
    }
    explodeMagic(magic, targets);
}

bool Board::smash(const Coords& a, const Coords& b) {
    if (!a.inside() || !b.inside()) return false;
    Object* oa = cells[a.x][a.y].object;
    Object* ob = cells[b.x][b.y].object;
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
            for (int x = 0; x < 9; ++x) {
                for (int y = 0; y < 9; ++y) {
                    if (cells[x][y].object && !cells[x][y].blocker) map.marks[idx(x, y)] = 2;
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
            oa->powerUp = PowerUp::Veritical;
            ob->powerUp = PowerUp::Horizontal;
        } else {
            oa->powerUp = PowerUp::Horizontal;
            ob->powerUp = PowerUp::Veritical;
        }
    }
    crackAdjacent(map, a);
    crackAdjacent(map, b);
    explode(map);
    return true;
}

bool Board::swap(const Coords& a, const Coords& b) {
    if (!a.inside() || !b.inside()) return false;
    Cell& ca = cells[a.x][a.y];
    Cell& cb = cells[b.x][b.y];
    if (ca.object == nullptr || cb.object == nullptr) return false;
    if (!smash(a, b)) {
        ca.object->swap(cb.object);
        std::swap(ca.object, cb.object);
    }
    walked = false;
    grown = false;
    return true;
}

// ---------------------------------------------------------------- explosions

bool Board::qualifies(const Coords& c) const {
    const Cell& cell = cells[c.x][c.y];
    return cell.object != nullptr || cell.blocker != nullptr;
}

bool Board::explode(Map& map, const Coords& c) {
    if (!c.inside()) return false;
    int32_t& m = map.mark(c);
    if (m != 1) return false;
    Cell& cell = cells[c.x][c.y];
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
            for (int y = 0; y < 9; ++y) {
                if (y != c.y) hit(c.x, y);
            }
            break;
        case PowerUp::Horizontal:
            explodeLineHorizontal(c);
            for (int x = 0; x < 9; ++x) {
                if (x != c.x) hit(x, c.y);
            }
            break;
        case PowerUp::Cross:
            explodeLineCross(c);
            for (int i = 0; i < 9; ++i) {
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
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                if (map.marks[idx(x, y)] == 1 && explode(map, {x, y})) fired = true;
            }
        }
    }
    bool hole = false;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (map.marks[idx(x, y)] == 0) continue;
            Cell& cell = cells[x][y];
            if (cell.blocker != nullptr) {
                if (cell.blocker->isUnbreakable()) continue;
                if (cell.blocker->crack()) continue;
                std::exchange(cell.blocker, nullptr)->collected();
                if (cell.object != nullptr && cell.object->isCrackable()) {
                    std::exchange(cell.object, nullptr)->collected();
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
                std::exchange(cell.object, nullptr)->collected();
                PowerUp born = map.powerUps[idx(x, y)];
                if (born == PowerUp::None) {
                    hole = true;
                } else {
                    cell.object = withObject({x, y}, kind, born);
                }
            }
        }
    }
    return hole;
}

// ---------------------------------------------------------------- falling

bool Board::down() {
    struct Move {
        int8_t sx, sy, dx, dy;
        Object* piece;
    };
    std::array<Move, 90> moves;
    int moveCount = 0;

    auto& movable = movable_;
    auto& supply = supply_;
    // Per cell: enabled, blocker, object, read once. Occupancy, and what was
    // falling before this step. A step can only move something into a hole
    // (an enabled cell without blocker or object); a board without holes only
    // lands the pieces that are still falling.
    constexpr uint8_t E = 1, K = 2, O = 4;
    std::array<std::array<uint8_t, 9>, 9> st;
    std::array<uint8_t, 81> fallingCells;  // x * 9 + y of the pieces falling now, scan order
    int fallingCount = 0;
    bool holes = false;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const Cell& cell = cells[x][y];
            const Object* o = cell.object;
            uint8_t v =
                static_cast<uint8_t>((cell.enabled ? E : 0) | (cell.blocker ? K : 0) | (o ? O : 0));
            st[x][y] = v;
            movable[x][y] = (v & (K | O)) == O ? 1 : 0;
            holes = holes || (v == E);
            if (o != nullptr && o->falling)
                fallingCells[fallingCount++] = static_cast<uint8_t>(idx(x, y));
        }
        movable[x][9] = 1;  // the virtual row new pieces come from
    }
    if (holes) {
        // Supply (2 fed from straight above, 1 only diagonally, 0 unreachable)
        // is only consulted for holes that cannot be fed straight, so it is
        // worked out on demand, top down, from the board as it was at the
        // start of the step (the cells do not change until the moves apply).
        for (auto& column : supply) column.fill(kSupplyUnknown);
        auto heldFree = [&st](int x, int y) { return (st[x][y] & (K | O)) == O; };
        auto supplyOf = [&](auto&& self, int x, int y) -> uint8_t {
            uint8_t& memo = supply[x][y];
            if (memo != kSupplyUnknown) return memo;
            uint8_t v = st[x][y];
            uint8_t s = 0;
            if ((v & E) == 0 || (v & K) != 0) {
                s = 0;
            } else if (y == 8) {
                s = 2;
            } else if (heldFree(x, y + 1) && (v & O) == 0) {
                s = 2;
            } else if (self(self, x, y + 1) > 0) {
                s = 2;
            } else if (x < 8 && (self(self, x + 1, y + 1) > 0 || heldFree(x + 1, y + 1))) {
                s = 1;
            } else if (x > 0 && (self(self, x - 1, y + 1) > 0 || heldFree(x - 1, y + 1))) {
                s = 1;
            }
            memo = s;
            return s;
        };
        // A diagonal source only gives its piece when that piece cannot fall straight.
        auto stuckBelow = [&](int x, int y) {
            return movable[x][y] > 0 || (st[x][y] & (E | K)) != E;
        };
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                if ((st[x][y] & (E | K)) != E || movable[x][y] != 0) continue;
                int sx = -1;
                if (movable[x][y + 1] == 1) {
                    sx = x;
                } else if (supplyOf(supplyOf, x, y) == 1) {
                    if (x < 8 && movable[x + 1][y + 1] == 1 && stuckBelow(x + 1, y)) {
                        sx = x + 1;
                    } else if (x > 0 && movable[x - 1][y + 1] == 1 && stuckBelow(x - 1, y)) {
                        sx = x - 1;
                    }
                }
                if (sx < 0) continue;
                int sy = y + 1;
                movable[x][y] = 2;
                movable[sx][sy] = 0;
                Object* piece =
                    sy == 9 ? randomObject({sx, 9}, PowerUp::None) : cells[sx][sy].object;
                moves[moveCount++] = Move{static_cast<int8_t>(sx), static_cast<int8_t>(sy),
                                          static_cast<int8_t>(x), static_cast<int8_t>(y), piece};
            }
        }
    }
    if (moveCount == 0 && fallingCount == 0) return false;
    for (int i = 0; i < moveCount; ++i) {
        if (moves[i].sy < 9) cells[moves[i].sx][moves[i].sy].object = nullptr;
    }
    bool changed = false;
    for (int i = 0; i < moveCount; ++i) cells[moves[i].dx][moves[i].dy].object = moves[i].piece;
    for (int i = 0; i < moveCount; ++i) {
        Object* piece = moves[i].piece;
        if (piece == nullptr) continue;  // nothing to spawn: the cell stays empty
        changed = true;
        Coords to{moves[i].dx, moves[i].dy};
        if (!piece->falling) {
            piece->beginFall(to);
        } else {
            piece->continueFall(to);
        }
    }
    // Pieces that were falling and did not move land, in scan order. A piece
    // that moved sits in a destination cell (movable 2); a cell it left is
    // empty or holds a piece that moved in.
    for (int i = 0; i < fallingCount; ++i) {
        int x = fallingCells[i] / 9;
        int y = fallingCells[i] % 9;
        Object* o = cells[x][y].object;
        if (o != nullptr && movable[x][y] != 2 && o->falling) {
            o->endFall();
            changed = true;
        }
    }
    return changed;
}

// ---------------------------------------------------------------- walking and growth

bool Board::walk() {
    if (walked) return false;
    std::array<bool, 81> visited{};
    bool any = false;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (visited[idx(x, y)]) continue;
            Cell& cell = cells[x][y];
            if (cell.blocker != nullptr || cell.object == nullptr || !cell.object->isWalkable()) {
                continue;
            }
            Coords targets[4];
            int n = 0;
            const Coords around[4] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const Coords& t : around) {
                if (!t.inside() || visited[idx(t.x, t.y)]) continue;
                const Cell& tc = cells[t.x][t.y];
                if (tc.blocker == nullptr && tc.object != nullptr && !tc.object->isWalkable()) {
                    targets[n++] = t;
                }
            }
            if (n == 0) continue;
            Coords t = targets[rand() % static_cast<uint32_t>(n)];
            Cell& target = cells[t.x][t.y];
            Object* walker = cell.object;
            int leaves = walker->afterWalkCreate();
            if (leaves >= 31 && leaves <= 39 && cell.bottom == nullptr) {
                cell.bottom = withBottom({x, y}, leaves, 1);
            } else if (leaves >= 1 && leaves <= 19) {
                Object* old = std::exchange(target.object, nullptr);
                old->kind = 100;
                old->removed();
                target.object = withObject(t, leaves, PowerUp::None);
            }
            walker->swap(target.object);
            std::swap(cell.object, target.object);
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
    std::array<bool, 81> candidate{};
    int count = 0;
    int kind = 0;
    bool destroys = false;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const Cell& cell = cells[x][y];
            if (cell.blocker == nullptr || !cell.blocker->isGrowable()) continue;
            kind = cell.blocker->kind;
            destroys = cell.blocker->destroysObjects();
            const Coords around[4] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const Coords& t : around) {
                if (!t.inside()) continue;
                const Cell& tc = cells[t.x][t.y];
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
        for (; at < 81; ++at) {
            if (candidate[at] && pick-- == 0) break;
        }
        Coords t{at / 9, at % 9};
        Cell& cell = cells[t.x][t.y];
        cell.blocker = withBlocker(t, kind, 1, true, destroys);
        if (destroys && cell.object != nullptr) {
            Object* o = std::exchange(cell.object, nullptr);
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
    const Cell& ca = cells[a.x][a.y];
    const Cell& cb = cells[b.x][b.y];
    if (!ca.object || !cb.object || ca.blocker || cb.blocker) return false;
    if (!ca.object->isMatchable() || !cb.object->isMatchable()) return false;
    PowerUp pa = ca.object->powerUp;
    PowerUp pb = cb.object->powerUp;
    return (pa != PowerUp::None && pb != PowerUp::None) || pa == PowerUp::Type ||
           pb == PowerUp::Type;
}

// The patterns split in two: those where B (the right or upper piece) moves
// into A's cell and those where A moves into B's. Each of the first kind holds
// a cell next to A's cell (other than B's) that must match B, each of the
// second a cell next to B's that must match A; when no such neighbour matches,
// that whole half is false and is skipped.
bool Board::candX(int x, int y) const {
    if (smashKeys(key(x, y), key(x + 1, y))) return true;
    const uint64_t a = keys_[key(x, y)];
    const uint64_t b = keys_[key(x + 1, y)];
    if (b != 0 &&
        (keys_[key(x - 1, y)] == b || keys_[key(x, y - 1)] == b || keys_[key(x, y + 1)] == b)) {
        if (same3(key(x - 2, y), key(x - 1, y), key(x + 1, y)) ||
            same3(key(x, y - 2), key(x, y - 1), key(x + 1, y)) ||
            same3(key(x, y - 1), key(x + 1, y), key(x, y + 1)) ||
            same3(key(x + 1, y), key(x, y + 1), key(x, y + 2)) ||
            same4(key(x - 1, y), key(x + 1, y), key(x - 1, y - 1), key(x, y - 1)) ||
            same4(key(x - 1, y + 1), key(x, y + 1), key(x - 1, y), key(x + 1, y))) {
            return true;
        }
    }
    if (a != 0 && (keys_[key(x + 2, y)] == a || keys_[key(x + 1, y - 1)] == a ||
                   keys_[key(x + 1, y + 1)] == a)) {
        return same3(key(x, y), key(x + 2, y), key(x + 3, y)) ||
               same3(key(x + 1, y - 2), key(x + 1, y - 1), key(x, y)) ||
               same3(key(x + 1, y - 1), key(x, y), key(x + 1, y + 1)) ||
               same3(key(x, y), key(x + 1, y + 1), key(x + 1, y + 2)) ||
               same4(key(x, y), key(x + 2, y), key(x + 1, y - 1), key(x + 2, y - 1)) ||
               same4(key(x + 1, y + 1), key(x + 2, y + 1), key(x, y), key(x + 2, y));
    }
    return false;
}

bool Board::candY(int x, int y) const {
    if (smashKeys(key(x, y), key(x, y + 1))) return true;
    const uint64_t a = keys_[key(x, y)];
    const uint64_t b = keys_[key(x, y + 1)];
    if (b != 0 &&
        (keys_[key(x, y - 1)] == b || keys_[key(x - 1, y)] == b || keys_[key(x + 1, y)] == b)) {
        if (same3(key(x, y - 2), key(x, y - 1), key(x, y + 1)) ||
            same3(key(x - 2, y), key(x - 1, y), key(x, y + 1)) ||
            same3(key(x - 1, y), key(x, y + 1), key(x + 1, y)) ||
            same3(key(x, y + 1), key(x + 1, y), key(x + 2, y)) ||
            same4(key(x - 1, y), key(x, y + 1), key(x - 1, y - 1), key(x, y - 1)) ||
            same4(key(x, y + 1), key(x + 1, y), key(x, y - 1), key(x + 1, y - 1))) {
            return true;
        }
    }
    if (a != 0 && (keys_[key(x, y + 2)] == a || keys_[key(x - 1, y + 1)] == a ||
                   keys_[key(x + 1, y + 1)] == a)) {
        return same3(key(x, y), key(x, y + 2), key(x, y + 3)) ||
               same3(key(x - 2, y + 1), key(x - 1, y + 1), key(x, y)) ||
               same3(key(x - 1, y + 1), key(x, y), key(x + 1, y + 1)) ||
               same3(key(x, y), key(x + 1, y + 1), key(x + 2, y + 1)) ||
               same4(key(x - 1, y + 2), key(x, y + 2), key(x - 1, y + 1), key(x, y)) ||
               same4(key(x, y + 2), key(x + 1, y + 2), key(x, y), key(x + 1, y + 1));
    }
    return false;
}

// Every pattern of the X test contains a cell of column x or x + 1 in row y,
// and one beside it further out, so outside 0..7 by 0..8 nothing can hold;
// inside, the keys read the same answers as isSameType and isSmashable.
bool Board::checkCandidateX(int x, int y) {
    if (x < 0 || x > 7 || y < 0 || y > 8) return false;
    refreshKeys();
    return candX(x, y);
}

bool Board::checkCandidateY(int x, int y) {
    if (x < 0 || x > 8 || y < 0 || y > 7) return false;
    refreshKeys();
    return candY(x, y);
}

bool Board::getCandidates(CandidateList& out) {
    out.clear();
    refreshKeys();
    auto open = [this](int x, int y) {
        const Cell& cell = cells[x][y];
        return cell.enabled && cell.blocker == nullptr && cell.object != nullptr;
    };
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (!open(x, y)) continue;
            if (x < 8 && open(x + 1, y) && candX(x, y)) out.push_back({{x, y}, {x + 1, y}});
            if (y < 8 && open(x, y + 1) && candY(x, y)) out.push_back({{x, y}, {x, y + 1}});
        }
    }
    return !out.empty();
}

bool Board::shuffle() {
    std::array<Coords, 81> from;
    std::array<Coords, 81> to;
    int n = 0;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const Cell& cell = cells[x][y];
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
    std::array<Object*, 81> moving;
    for (int l = 0; l < n; ++l) {
        moving[l] = cells[from[l].x][from[l].y].object;
        moving[l]->shuffle(to[l]);
    }
    for (int l = 0; l < n; ++l) cells[to[l].x][to[l].y].object = moving[l];
    return true;
}

// ---------------------------------------------------------------- boosters

namespace {

// Marks what one booster hits; false when it is the dynamite (a shuffle).
template <typename BoardT>
void markBooster(BoardT& board, Board::Map& map, const Coords& c, PowerUp p) {
    auto hit = [&](int x, int y) {
        if (!inside(x, y) || (x == c.x && y == c.y)) return;
        const Board::Cell& cell = board.cells[x][y];
        int32_t& m = map.marks[idx(x, y)];
        if (m == 0 && (cell.object != nullptr || cell.blocker != nullptr)) m = 1;
    };
    const Board::Cell& own = board.cells[c.x][c.y];
    if (own.object != nullptr || own.blocker != nullptr) map.marks[idx(c.x, c.y)] = 1;
    switch (p) {
        case PowerUp::Veritical:
            board.explodeLineVertical(c);
            for (int y = 0; y < 9; ++y) hit(c.x, y);
            break;
        case PowerUp::Horizontal:
            board.explodeLineHorizontal(c);
            for (int x = 0; x < 9; ++x) hit(x, c.y);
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
