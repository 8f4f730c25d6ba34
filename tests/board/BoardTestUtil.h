#pragma once

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/testing/Fixture.h"

namespace vantile {

// Readable cells in assertion messages.
// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
inline void PrintTo(const Coords& c, std::ostream* os) {
    *os << "(" << c.x << ", " << c.y << ")";
}

namespace boardtest {

// Kind of the background pattern at a cell: diagonal stripes of kinds 1..3
// (no run of three, no 2 by 2 block).
inline int stripe(int x, int y) {
    return 1 + (x + (8 - y)) % 3;
}

// A grid of the stripe background with some cells replaced by other tokens.
inline std::string grid(const std::vector<std::pair<Coords, std::string>>& put) {
    std::string tokens[9][9];
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) tokens[x][y] = std::to_string(stripe(x, y));
    }
    for (const auto& [c, t] : put) tokens[c.x][c.y] = t;
    std::string out;
    for (int y = 8; y >= 0; --y) {
        for (int x = 0; x < 9; ++x) {
            out += tokens[x][y];
            out += x < 8 ? ' ' : '\n';
        }
    }
    return out;
}

// The same cells all given one token.
inline std::vector<std::pair<Coords, std::string>> cellsOf(const std::vector<Coords>& where,
                                                           const std::string& token) {
    std::vector<std::pair<Coords, std::string>> out;
    for (const Coords& c : where) out.emplace_back(c, token);
    return out;
}

struct CoordsLess {
    bool operator()(const Coords& a, const Coords& b) const {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    }
};
using CellSet = std::set<Coords, CoordsLess>;

// Enabled cells that hold no object.
inline CellSet emptyCells(const Board& board) {
    CellSet out;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (board.at(x, y).enabled && board.at(x, y).object == nullptr) out.insert({x, y});
        }
    }
    return out;
}

inline CellSet rowOf(int y) {
    CellSet s;
    for (int x = 0; x < 9; ++x) s.insert({x, y});
    return s;
}
inline CellSet columnOf(int x) {
    CellSet s;
    for (int y = 0; y < 9; ++y) s.insert({x, y});
    return s;
}
inline CellSet rect(int x0, int y0, int x1, int y1) {
    CellSet s;
    for (int x = std::max(0, x0); x <= std::min(8, x1); ++x) {
        for (int y = std::max(0, y0); y <= std::min(8, y1); ++y) s.insert({x, y});
    }
    return s;
}
// Every board cell on one of the two diagonals through c (c included).
inline CellSet diagonalsOf(Coords c) {
    CellSet s;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (std::abs(x - c.x) == std::abs(y - c.y)) s.insert({x, y});
        }
    }
    return s;
}
inline CellSet unite(CellSet a, const CellSet& b) {
    a.insert(b.begin(), b.end());
    return a;
}

inline int kindAt(const Board& b, Coords c) {
    const Object* o = b.at(c.x, c.y).object;
    return o ? o->kind : 0;
}
inline char powerAt(const Board& b, Coords c) {
    const Object* o = b.at(c.x, c.y).object;
    return o ? static_cast<char>(o->powerUp) : '-';
}

}  // namespace boardtest

}  // namespace vantile
