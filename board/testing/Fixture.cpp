/*
 * Turns a grid written as text into a filled board and turns a board back into text, so that tests
 * can state and compare whole positions. The constructor wraps the grid in a complete level text,
 * lets Level parse it and fills the board from the parsed record. In the other direction the dump
 * reads the cells directly and joins the parts of each one into a token.
 */
#include "board/testing/Fixture.h"

#include <string>

namespace vantile {

std::string fixtureLevelText(std::string_view grid, std::string_view spawn, int seed,
                             std::string_view tutorial) {
    // Count the spawn pairs so the list can be written with its count.
    int numbers = 0;
    // A number is counted where its token starts, so a run of blanks counts once: "1 1 2 1" holds
    // four numbers and is written with the count 2.
    bool inToken = false;
    for (char ch : spawn) {
        bool space = ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
        if (!space && !inToken) ++numbers;
        inToken = !space;
    }
    std::string text = std::to_string(seed);
    text += " 30 fixture fixture\n";
    text += std::to_string(numbers / 2);
    text += ' ';
    text += spawn;
    text += "\n0\n";
    text += grid;
    text += '\n';
    text += tutorial;
    text += '\n';
    return text;
}

// Members are built in declaration order, so level is fully parsed before board is given its
// address.
BoardFixture::BoardFixture(std::string_view grid, std::string_view spawn, int seed,
                           std::string_view tutorial)
    : level(fixtureLevelText(grid, spawn, seed, tutorial), "fixture"), board(&level) {
    board.fill(level);
}

std::string BoardFixture::dump() const {
    return dumpBoard(board);
}

namespace {

// Full layer count of a multi-layer kind, as level files create it.
int fullLayers(int kind) {
    switch (kind) {
        case 22:
        case 23:
        case 24:
        case 34:
            return 3;
        case 25:
        case 55:
            return 5;
        case 35:
            return 4;
        default:
            return 1;
    }
}

// The stage counts up as layers go: kind 22 has 3 in full, so 2 left gives 3 - 2 + 1 = 2 and
// prints "22#2", while 3 left prints plain "22".
std::string layered(int kind, int layers) {
    std::string s = std::to_string(kind);
    int full = fullLayers(kind);
    if (layers <= 0) {
        s += "#0";
    } else if (layers != full) {
        s += '#';
        s += std::to_string(full - layers + 1);
    }
    return s;
}

}  // namespace

std::string dumpBoard(const Board& board) {
    std::string out;
    // y grows upwards, so the top row is written first by counting down from 8.
    for (int y = kBoardSide - 1; y >= 0; --y) {
        for (int x = 0; x < kBoardSide; ++x) {
            const Board::Cell& cell = board.at(x, y);
            std::string token;
            if (!cell.enabled) {
                token.push_back('.');
            } else {
                auto part = [&token](const std::string& p) {
                    if (!token.empty()) token += "/";
                    token += p;
                };
                if (cell.blocker != nullptr)
                    part(layered(cell.blocker->kind, cell.blocker->layers));
                if (const Object* o = cell.object) {
                    part(std::to_string(o->kind));
                    if (o->powerUp != PowerUp::None &&
                        !(o->kind == 10 && o->powerUp == PowerUp::Type)) {
                        part(std::string(1, static_cast<char>(o->powerUp)));
                    }
                }
                if (cell.bottom != nullptr) {
                    part(layered(cell.bottom->kind, cell.bottom->layers));
                    if (const Hidden* h = cell.bottom->hidden) {
                        std::string hp = std::to_string(h->kind);
                        // A group goes out as its character, which the range check keeps within
                        // ASCII: kind 41 with group 97 prints "41a".
                        const auto* g = dynamic_cast<const GenHidden*>(h);
                        if (g != nullptr && g->group > 0 && g->group < 128)
                            hp += static_cast<char>(g->group);
                        part(hp);
                    }
                }
                if (token.empty()) token.push_back('_');
            }
            out += token;
            out += x < kBoardSide - 1 ? " " : "\n";
        }
    }
    return out;
}

}  // namespace vantile
