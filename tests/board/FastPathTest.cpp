// The scans read cached per-cell answers; these tests compare them with the
// plain rule operations (isSameType, isSmashable, sameType) on random boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "BoardTestUtil.h"
#include "board/BoardTools.h"

namespace vantile {

using namespace boardtest;

namespace {

// A random grid: mostly kinds 1..4 (so runs and shapes are common), some
// power-ups, magic pieces, specials, blockers over pieces and holes.
std::string randomGrid(std::mt19937& gen) {
    // Each cell takes one draw to choose between the two sources and a second to pick from the
    // source, so about one cell in six gets one of these fifteen tokens. Plain remainders are used
    // because the standard fixes the numbers mt19937 yields, so a failing board comes back on
    // every platform; the library's distributions give no such promise.
    static const char* extras[] = {"1/b", "2/h", "3/v", "4/x", "10", "7",    "21/2", "22/3",
                                   "_",   ".",   "13",  "51",  "?",  "3/34", "26/1"};
    std::string g;
    for (int i = 0; i < 81; ++i) {
        if (gen() % 6 == 0) {
            g += extras[gen() % (sizeof extras / sizeof *extras)];
        } else {
            g += std::to_string(1 + gen() % 4);
        }
        g += ' ';
    }
    return g;
}

// Whether the piece at `from`, moved into its neighbour `to`, completes there a
// line of three or a 2 by 2 block of its kind that leaves `from` out: the rule,
// tried figure by figure with isSameType.
bool completesAt(Board& b, const Coords& from, const Coords& to) {
    struct Figure {
        int x, y, width, height;  // lowest, leftmost cell and size
    };
    // Ten figures contain `to`: three lines along x, three along y and four blocks. Moving from
    // {4, 4} to {5, 4}, the lines starting at x 3 and 4 and the two blocks starting at x 4 also
    // contain `from`, which leaves six to test.
    std::vector<Figure> figures;
    for (int d = -2; d <= 0; ++d) {
        // Near an edge these starts leave the board: for `to` {0, 0} the first line begins at {-2,
        // 0}. Nothing filters them here, so the result relies on isSameType answering false for
        // cells outside.
        figures.push_back({to.x + d, to.y, 3, 1});
        figures.push_back({to.x, to.y + d, 1, 3});
    }
    for (int dx = -1; dx <= 0; ++dx)
        for (int dy = -1; dy <= 0; ++dy) figures.push_back({to.x + dx, to.y + dy, 2, 2});
    for (const Figure& f : figures) {
        std::vector<Coords> others;
        bool usesFrom = false;
        for (int x = f.x; x < f.x + f.width; ++x) {
            for (int y = f.y; y < f.y + f.height; ++y) {
                const Coords c{x, y};
                usesFrom = usesFrom || c == from;
                // No swap is made on the board. `to` still shows the piece that would leave, so it
                // is kept out of the comparison, and `from` speaks for the piece that would
                // arrive.
                if (!(c == to)) others.push_back(c);
            }
        }
        // After the swap `from` holds the other piece, so a figure that needs this cell is
        // dropped.
        if (usesFrom) continue;
        // With `to` left out, a line has two other cells and a block has three, which decides the
        // overload.
        const bool same = others.size() == 2 ? b.isSameType(from, others[0], others[1])
                                             : b.isSameType(from, others[0], others[1], others[2]);
        if (same) return true;
    }
    return false;
}

// Swapping a with its neighbour b smashes, or either piece completes a figure.
bool referencePair(Board& b, const Coords& first, const Coords& second) {
    // A swap moves both pieces, so completesAt is asked once in each direction, and one completed
    // figure on either side is enough.
    return b.isSmashable(first, second) || completesAt(b, second, first) ||
           completesAt(b, first, second);
}

// Walks column by column and looks only right and up, so each pair appears once, under its left or
// lower cell. The pair along x goes in before the one along y; the tests compare whole lists, so
// this order belongs to the expected result.
CandidateList referenceCandidates(Board& b) {
    CandidateList out;
    // A piece under a blocker is as unswappable as an empty or disabled cell. Both cells must pass
    // before the pair rule is asked.
    auto open = [&](int x, int y) {
        const Board::Cell& c = b.at(x, y);
        return c.enabled && !c.blocker && c.object;
    };
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            if (!open(x, y)) continue;
            if (x < kBoardSide - 1 && open(x + 1, y) && referencePair(b, {x, y}, {x + 1, y}))
                out.push_back({{x, y}, {x + 1, y}});
            if (y < kBoardSide - 1 && open(x, y + 1) && referencePair(b, {x, y}, {x, y + 1}))
                out.push_back({{x, y}, {x, y + 1}});
        }
    }
    return out;
}

// match() written with the public shape steps.
bool referenceMatch(Board& b) {
    // All shape steps write into this one map: fives in a line, corners, tees, fours, blocks, then
    // threes. A later step therefore meets the marks of the earlier ones, so the order of the
    // loops is part of what is compared with match().
    Board::Map map;
    using P = PowerUp;
    // The bounds keep the last cell of each shape on the board: here the highest start, 4, plus 4
    // gives 8. Shapes three cells wide stop at 6, fours at 5 and blocks at 7 for the same reason.
    for (int x = 0; x < 9; ++x)
        for (int j = 0; j <= 4; ++j)
            b.sameType(map, P::Type, {x, j}, {x, j + 4}, {x, j + 3}, {x, j + 2}, {x, j + 1},
                       {x, j});
    for (int i = 0; i <= 4; ++i)
        for (int y = 0; y < 9; ++y)
            b.sameType(map, P::Type, {i + 2, y}, {i, y}, {i + 1, y}, {i + 2, y}, {i + 3, y},
                       {i + 4, y});
    // Corners: five cells along two sides of a three by three box whose lowest, leftmost cell is
    // {n, i}. The coordinate given before the five cells is the one where both arms meet, so it
    // changes with each of the four turns.
    for (int n = 0; n <= 6; ++n)
        for (int i = 0; i <= 6; ++i) {
            b.sameType(map, P::Cross, {n, i}, {n, i + 2}, {n, i + 1}, {n, i}, {n + 1, i},
                       {n + 2, i});
            b.sameType(map, P::Cross, {n + 2, i}, {n + 2, i + 2}, {n + 2, i + 1}, {n, i},
                       {n + 1, i}, {n + 2, i});
            b.sameType(map, P::Cross, {n, i + 2}, {n, i + 2}, {n + 1, i + 2}, {n + 2, i + 2},
                       {n, i + 1}, {n, i});
            b.sameType(map, P::Cross, {n + 2, i + 2}, {n, i + 2}, {n + 1, i + 2}, {n + 2, i + 2},
                       {n + 2, i + 1}, {n + 2, i});
        }
    // Tees in the same boxes: one full side plus the two cells that run from its middle through
    // the centre. The leading coordinate is the middle of that side. This is a second pass, so
    // every corner on the board has been tried before the first tee.
    for (int n = 0; n <= 6; ++n)
        for (int i = 0; i <= 6; ++i) {
            b.sameType(map, P::Cross, {n + 1, i}, {n + 1, i + 2}, {n + 1, i + 1}, {n, i},
                       {n + 1, i}, {n + 2, i});
            b.sameType(map, P::Cross, {n + 2, i + 1}, {n + 2, i + 2}, {n, i + 1}, {n + 1, i + 1},
                       {n + 2, i + 1}, {n + 2, i});
            b.sameType(map, P::Cross, {n, i + 1}, {n, i + 2}, {n, i + 1}, {n + 1, i + 1},
                       {n + 2, i + 1}, {n, i});
            b.sameType(map, P::Cross, {n + 1, i + 2}, {n, i + 2}, {n + 1, i + 2}, {n + 2, i + 2},
                       {n + 1, i + 1}, {n + 1, i});
        }
    // The leading coordinate is not symmetric between the axes: a four along y names its lowest
    // cell, while a four along x names its second cell from the left.
    for (int x = 0; x < 9; ++x)
        for (int j = 0; j <= 5; ++j)
            b.sameType(map, P::Horizontal, {x, j}, {x, j + 3}, {x, j + 2}, {x, j + 1}, {x, j});
    for (int i = 0; i <= 5; ++i)
        for (int y = 0; y < 9; ++y)
            b.sameType(map, P::Veritical, {i + 1, y}, {i, y}, {i + 1, y}, {i + 2, y}, {i + 3, y});
    for (int i = 0; i <= 7; ++i)
        for (int j = 0; j <= 7; ++j)
            b.sameType(map, P::Bomb, {i, j}, {i, j + 1}, {i + 1, j + 1}, {i, j}, {i + 1, j});
    // Threes carry no power-up, so they bypass sameType and set the marks to 1 directly.
    // isSameType looks at the board and not at the map, so threes inside a longer line are marked
    // again.
    for (int x = 0; x < 9; ++x)
        for (int j = 0; j <= 6; ++j)
            if (b.isSameType({x, j + 2}, {x, j + 1}, {x, j}))
                map.mark({x, j + 2}) = map.mark({x, j + 1}) = map.mark({x, j}) = 1;
    for (int i = 0; i <= 6; ++i)
        for (int y = 0; y < 9; ++y)
            if (b.isSameType({i, y}, {i + 1, y}, {i + 2, y}))
                map.mark({i, y}) = map.mark({i + 1, y}) = map.mark({i + 2, y}) = 1;
    // Neighbour hits go into a copy while the scan reads the untouched map, so a cell hit here
    // does not pass the hit on to its own neighbours.
    Board::Map hits = map;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            if (map.mark({x, y}) != 1) continue;
            for (Coords n :
                 {Coords{x - 1, y}, Coords{x + 1, y}, Coords{x, y - 1}, Coords{x, y + 1}}) {
                if (!n.inside()) continue;
                const Board::Cell& c = b.at(n.x, n.y);
                // A neighbour is hit through its blocker or, without one, when its piece is
                // crackable; other pieces beside a match stay. An existing 1 is kept, so a matched
                // cell is not downgraded to a neighbour hit.
                if (c.enabled && (c.blocker || (c.object && c.object->isCrackable())) &&
                    hits.mark(n) != 1)
                    hits.mark(n) = 2;
            }
        }
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const Board::Cell& c = b.at(x, y);
            // A piece whose collectsBelowRow() is 1, as for kind 51, qualifies in row 0 only,
            // since 0 < 1 but not 1 < 1. There is no look at an earlier mark here: 2 replaces even
            // a 1.
            if (c.enabled && c.object && y < c.object->collectsBelowRow()) hits.mark({x, y}) = 2;
        }
    return b.explode(hits);
}

// down() written step by step from the rule, eagerly computing every supply.
bool referenceDown(Board& b) {
    // 1 is a piece that may still leave its cell, 0 a cell with none to give, 2 a cell filled
    // during this step. Row 9 lies above the board and stands for the refill, at most one piece
    // for each column in a step.
    int movable[9][10];
    // 2 means a piece is due down the cell's own column, 1 that it can only come from a diagonal,
    // 0 that none is coming.
    int supply[9][9];
    auto free = [&](int x, int y) {
        return b.at(x, y).object != nullptr && b.at(x, y).blocker == nullptr;
    };
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) movable[x][y] = free(x, y) ? 1 : 0;
        movable[x][9] = 1;
    }
    // Goes from the top down because each cell asks about the row above it. The y == 8 case must
    // stay ahead of the free(x, y + 1) test, which would otherwise ask the board for row 9.
    for (int y = 8; y >= 0; --y) {
        for (int x = 0; x < 9; ++x) {
            const Board::Cell& c = b.at(x, y);
            int s = 0;
            if (!c.enabled || c.blocker)
                s = 0;
            else if (y == 8)
                s = 2;
            else if (free(x, y + 1) && !c.object)
                s = 2;
            else if (supply[x][y + 1] > 0)
                s = 2;
            else if (x < 8 && (supply[x + 1][y + 1] > 0 || free(x + 1, y + 1)))
                s = 1;
            else if (x > 0 && (supply[x - 1][y + 1] > 0 || free(x - 1, y + 1)))
                s = 1;
            supply[x][y] = s;
        }
    }
    struct Move {
        Coords from, to;
        Object* piece;
    };
    std::vector<Move> moves;
    // A piece slides sideways only when it cannot drop straight, that is when the cell under it is
    // filled, blocked or disabled. A cell filled earlier in this step holds 2 and counts as
    // filled.
    auto blockedBelow = [&](int x, int y) {
        return movable[x][y] > 0 || b.at(x, y).blocker || !b.at(x, y).enabled;
    };
    // Goes from the bottom up, so a cell that has just given its piece away shows 0 and is
    // refilled in the same pass. With pieces in rows 1 and 2 over an empty row 0, row 0 takes the
    // first and row 1 then takes the second, so the column moves as one.
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const Board::Cell& c = b.at(x, y);
            if (!c.enabled || c.blocker || movable[x][y] != 0) continue;
            Coords src{-1, -1};
            // Only 1 counts as a source, so a piece that arrived in this pass cannot travel two
            // cells. A cell with supply 2 whose upper neighbour is not ready gets nothing yet: it
            // waits for its own column instead of taking a diagonal piece.
            if (movable[x][y + 1] == 1)
                src = {x, y + 1};
            else if (supply[x][y] == 1) {
                if (x < 8 && movable[x + 1][y + 1] == 1 && blockedBelow(x + 1, y))
                    src = {x + 1, y + 1};
                else if (x > 0 && movable[x - 1][y + 1] == 1 && blockedBelow(x - 1, y))
                    src = {x - 1, y + 1};
            }
            if (src.x < 0) continue;
            movable[x][y] = 2;
            movable[src.x][src.y] = 0;
            // Refills are drawn while planning, left to right along the top row, and that order
            // decides which piece each column gets. Pieces from the board can be read here because
            // nothing has been moved yet.
            Object* piece =
                src.y == 9 ? b.randomObject(src, PowerUp::None) : b.at(src.x, src.y).object;
            moves.push_back({src, {x, y}, piece});
        }
    }
    // Every piece is lifted before any is set down, because the target of one move is often the
    // source of another. Row 9 is not a board cell, so there is nothing to lift from it.
    for (const Move& m : moves)
        if (m.from.y < 9) b.takeObject(m.from);
    for (const Move& m : moves) b.putObject(m.to, m.piece);
    bool changed = false;
    std::vector<const Object*> moved;
    for (const Move& m : moves) {
        // A refill can come out as nothing; such a move does not count as a change.
        if (!m.piece) continue;
        changed = true;
        moved.push_back(m.piece);
        if (!m.piece->falling)
            m.piece->beginFall(m.to);
        else
            m.piece->continueFall(m.to);
        b.refresh(m.to);
    }
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            Object* o = b.at(x, y).object;
            // A piece that was falling but got no move this time lands. Landing counts as a
            // change, so after the last movement one more call returns true before the first
            // false.
            if (o && o->falling && std::find(moved.begin(), moved.end(), o) == moved.end()) {
                o->endFall();
                b.refresh({x, y});
                changed = true;
            }
        }
    return changed;
}

// Cell {x, y} is character 9 * x + y, so a difference between two strings points at the cell.
std::string fallingOf(const Board& b) {
    std::string s;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            s += b.at(x, y).object && b.at(x, y).object->falling ? 'f' : '.';
    return s;
}

}  // namespace

TEST(FastPath, DownEqualsTheStepByStepRule) {
    std::mt19937 gen(79);
    int steps = 0;
    for (int i = 0; i < 300; ++i) {
        // Random boards with many holes, blockers and disabled cells.
        std::string g;
        static const char* cells[] = {"_", "_", "_", ".", "21", "22/3",
                                      "1", "2", "3", "4", "13", "7"};
        for (int c = 0; c < 81; ++c) {
            g += cells[gen() % (sizeof cells / sizeof *cells)];
            g += ' ';
        }
        const char* spawn = i % 3 == 0 ? "" : "1 1 2 1 3 1";
        BoardFixture a(g, spawn, 1 + i);
        BoardFixture b(g, spawn, 1 + i);
        // Otherwise down() would run the whole fall in one call and could not be compared with a
        // single step of referenceDown.
        a.board.setFallsStraight(false);
        for (int k = 0; k < 12; ++k) {
            bool ra = a.board.down();
            bool rb = referenceDown(b.board);
            ASSERT_EQ(ra, rb) << "board " << i << " step " << k << "\n" << a.dump();
            ASSERT_EQ(a.dump(), b.dump()) << "board " << i << " step " << k;
            ASSERT_EQ(fallingOf(a.board), fallingOf(b.board));
            ASSERT_EQ(a.board.getRandom(), b.board.getRandom());
            steps += ra;
            if (!ra) break;
        }
    }
    // Keeps the test from passing idly: 300 boards with at most 12 steps each allow 3600, and more
    // than 1000 must have changed something.
    EXPECT_GT(steps, 1000);
}

// A headless board falls straight to rest: one call that returns true, then
// false, leaving the board, the falling flags and the engine exactly as the
// steps do (the same draws in the same order, also when a refill spawns
// nothing and draws again at every step).
TEST(FastPath, AStraightFallEndsAsTheSteps) {
    std::mt19937 gen(82);
    int falls = 0;
    for (int i = 0; i < 300; ++i) {
        std::string g;
        static const char* cells[] = {"_", "_", "_", ".", "21", "22/3",
                                      "1", "2", "3", "4", "13", "7"};
        for (int c = 0; c < 81; ++c) {
            g += cells[gen() % (sizeof cells / sizeof *cells)];
            g += ' ';
        }
        // No spawn list; one whose weights give no kind (a draw, then nothing); a real one.
        static const char* spawns[] = {"", "1 0", "1 1 2 1 3 1", "1 1 2 1 3 1"};
        const char* spawn = spawns[i % 4];
        BoardFixture steps(g, spawn, 1 + i);
        BoardFixture straight(g, spawn, 1 + i);
        steps.board.setFallsStraight(false);
        ASSERT_TRUE(straight.board.fallsStraight());
        // The call that ends the loop returns false and is not counted, so 0 means the board was
        // at rest from the start.
        int stepCalls = 0;
        while (steps.board.down()) ++stepCalls;
        const bool fell = straight.board.down();
        ASSERT_EQ(fell, stepCalls > 0) << g;
        ASSERT_FALSE(straight.board.down()) << g;
        ASSERT_EQ(straight.dump(), steps.dump()) << g;
        ASSERT_EQ(fallingOf(straight.board), fallingOf(steps.board));
        ASSERT_EQ(straight.board.getRandom(), steps.board.getRandom()) << g;
        // Once at rest, a further call plans (and draws) as a further step does.
        ASSERT_EQ(straight.board.down(), steps.board.down());
        ASSERT_EQ(straight.board.getRandom(), steps.board.getRandom()) << g;
        falls += fell;
    }
    EXPECT_GT(falls, 150);
}

TEST(FastPath, CandidatesEqualThePlainRules) {
    std::mt19937 gen(77);
    for (int i = 0; i < 400; ++i) {
        BoardFixture f(randomGrid(gen));
        CandidateList fast;
        f.board.getCandidates(fast);
        ASSERT_EQ(fast, referenceCandidates(f.board)) << f.dump();
        // The single-pair checks answer as the rule both ways, at every pair
        // of the board (whether or not both cells could be swapped).
        for (int x = 0; x < kBoardSide; ++x) {
            for (int y = 0; y < kBoardSide; ++y) {
                if (x < kBoardSide - 1) {
                    ASSERT_EQ(f.board.checkCandidateX(x, y),
                              referencePair(f.board, {x, y}, {x + 1, y}))
                        << x << "," << y << "\n"
                        << f.dump();
                }
                if (y < kBoardSide - 1) {
                    ASSERT_EQ(f.board.checkCandidateY(x, y),
                              referencePair(f.board, {x, y}, {x, y + 1}))
                        << x << "," << y << "\n"
                        << f.dump();
                }
            }
        }
    }
}

TEST(FastPath, HasCandidateAnswersAsTheFullList) {
    std::mt19937 gen(80);
    int with = 0;
    int without = 0;
    for (int i = 0; i < 600; ++i) {
        // Sparse boards too, so that boards without a candidate come up.
        std::string g = randomGrid(gen);
        // On odd boards each character from 1 to 4 becomes '?' about two times in three, which
        // thins out the common kinds. Even boards stay as generated.
        if (i % 2 == 1) {
            for (char& c : g) {
                if (c >= '1' && c <= '4' && gen() % 3 != 0) c = '?';
            }
        }
        BoardFixture f(g);
        CandidateList list;
        const bool any = f.board.getCandidates(list);
        // The return value of getCandidates serves as the reference here; its list is held against
        // the plain rules in CandidatesEqualThePlainRules.
        ASSERT_EQ(hasCandidate(f.board), any) << f.dump();
        (any ? with : without) += 1;
    }
    EXPECT_GT(with, 50);
    EXPECT_GT(without, 50);
}

TEST(FastPath, MatchEqualsThePlainShapeSteps) {
    std::mt19937 gen(78);
    int matched = 0;
    for (int i = 0; i < 400; ++i) {
        std::string g = randomGrid(gen);
        // match() changes its board, so each version needs its own. The equal seed and spawn list
        // make random draws come out alike on both.
        BoardFixture a(g, "1 1 2 1 3 1 4 1", 9);
        BoardFixture b(g, "1 1 2 1 3 1 4 1", 9);
        bool fa = a.board.match();
        bool fb = referenceMatch(b.board);
        ASSERT_EQ(fa, fb) << a.dump();
        ASSERT_EQ(a.dump(), b.dump());
        ASSERT_EQ(a.board.collected, b.board.collected);
        matched += fa;
    }
    EXPECT_GT(matched, 100);  // the boards really exercised the shapes
}

// Kinds no level file writes (0 and below) are matchable all the same; the
// scans sort such kinds apart from the usual ones, and must treat them alike.
TEST(FastPath, UnusualKindsScanAsThePlainRules) {
    std::mt19937 gen(81);
    // The three conditions cannot chain: the new kinds -7, -1 and 0 are none of the values tested
    // for, so no piece is recoloured twice.
    auto recolour = [](BoardFixture& f) {
        for (int x = 0; x < kBoardSide; ++x) {
            for (int y = 0; y < kBoardSide; ++y) {
                const Object* o = f.board.at(x, y).object;
                if (o == nullptr) continue;
                if (o->kind == 1) f.board.setKind({x, y}, -7);
                if (o->kind == 2) f.board.setKind({x, y}, -1);
                if (o->kind == 3) f.board.setKind({x, y}, 0);
            }
        }
    };
    int found = 0;
    int matched = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string g = randomGrid(gen);
        BoardFixture a(g, "4 1", 9);
        BoardFixture b(g, "4 1", 9);
        recolour(a);
        // The other board's pieces are recoloured in place, then read again all at once.
        for (const auto& column : b.board.cells()) {
            // The cell is const but the piece it points to is not, so the kind can be written
            // without going through the board.
            for (const Board::Cell& cell : column) {
                if (cell.object == nullptr) continue;
                int& kind = cell.object->kind;
                kind = kind == 1 ? -7 : kind == 2 ? -1 : kind == 3 ? 0 : kind;
            }
        }
        // The writes above went past setKind, so the cached answers must be renewed before any
        // scan. Board a renews them piece by piece and board b all at once, and both have to give
        // the same candidates.
        b.board.refreshAll();
        CandidateList fast;
        const bool any = a.board.getCandidates(fast);
        ASSERT_EQ(fast, referenceCandidates(a.board)) << a.dump();
        CandidateList again;
        b.board.getCandidates(again);
        ASSERT_EQ(again, fast);
        ASSERT_EQ(hasCandidate(a.board), any);
        const bool fa = a.board.match();
        ASSERT_EQ(fa, referenceMatch(b.board)) << b.dump();
        ASSERT_EQ(a.dump(), b.dump());
        found += static_cast<int>(fast.size());
        matched += fa;
    }
    EXPECT_GT(found, 1000);
    EXPECT_GT(matched, 100);
}

TEST(FastPath, OutOfRangeCandidateChecksAreFalse) {
    // Neighbouring power-ups make both checks true in this corner, so the test also shows that the
    // functions do not simply refuse everything.
    BoardFixture f(grid({{{0, 0}, "1/b"}, {{1, 0}, "2/b"}, {{0, 1}, "3/b"}}));
    EXPECT_TRUE(f.board.checkCandidateX(0, 0));
    EXPECT_TRUE(f.board.checkCandidateY(0, 0));
    // {8, 0} lies on the board but has no right neighbour; in the list for Y below, {0, 8} plays
    // that part. Naming the pair type in the first element is enough for the others to be plain
    // braces.
    for (auto [x, y] : {std::pair{-1, 0}, {8, 0}, {0, -1}, {0, 9}, {-3, -3}, {20, 4}}) {
        EXPECT_FALSE(f.board.checkCandidateX(x, y)) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{-1, 0}, {9, 0}, {0, -1}, {0, 8}, {100, -100}}) {
        EXPECT_FALSE(f.board.checkCandidateY(x, y)) << x << "," << y;
    }
}

}  // namespace vantile
