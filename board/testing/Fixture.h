#pragma once

#include <string>
#include <string_view>

#include "board/GenBoard.h"
#include "board/Level.h"

namespace vantile {

// A test board written in the level file's own cell tokens: nine rows of nine
// tokens, top row (y = 8) first, whitespace between tokens, e.g.
//
//   BoardFixture f(R"(
//       1  2  3  4  5  6  1  2  3
//       ...                        (nine rows)
//   )", "1 1 2 1", 7);
//
// The text becomes a real level file (seed, moves, spawn list, no goals, the
// grid, no tutorial) parsed by Level::init and filled by Board::fill, so the
// fixture exercises the real parser and fill path. The spawn list is pairs
// "kind weight" (empty: nothing refills). dump() writes the board back in the
// same token form, one row a line, so tests compare boards as text.
class BoardFixture {
public:
    Level level;
    GenBoard board;

    explicit BoardFixture(std::string_view grid, std::string_view spawn = {}, int seed = 1,
                          std::string_view tutorial = "0");

    // The board as nine lines of nine tokens (see dumpBoard).
    [[nodiscard]] std::string dump() const;
};

// The level file text a fixture uses ("seed 30 fixture fixture", spawn count
// and pairs, goal count 0, the grid, then the tutorial section).
std::string fixtureLevelText(std::string_view grid, std::string_view spawn, int seed,
                             std::string_view tutorial = "0");

// Nine lines, top row first, of nine tokens separated by one space. A cell
// prints "." when disabled, else its parts joined by "/": the blocker (kind,
// with "#stage" when it has lost layers: stage = full layers - layers + 1),
// the object (kind, then its power-up letter as a part of its own; a magic
// piece of kind 10 prints just "10"), the bottom tile (as the blocker) and
// "41" plus the group letter when the tile covers a hidden item; an enabled
// empty cell prints "_". A blocker or tile with no layers left prints "#0".
std::string dumpBoard(const Board& board);

}  // namespace vantile
