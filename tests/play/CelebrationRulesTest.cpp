#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "board/testing/Fixture.h"
#include "play/CelebrationRules.h"

namespace vantile {
namespace {

std::vector<Coords> cells(int n) {
    std::vector<Coords> out;
    for (int i = 0; i < n; ++i) out.push_back(Coords{i / 9, i % 9});
    return out;
}

// A draw function that plays back fixed values.
struct Draws {
    std::vector<int32_t> values;
    std::size_t next = 0;
    int32_t operator()() { return values[next++ % values.size()]; }
};

TEST(CelebrationRulesTest, UpToFiveDistinctBombsOneDrawEach) {
    struct Case {
        int movesLeft;
        int targets;
        std::size_t bombs;
    };
    for (const Case& c :
         std::vector<Case>{{3, 40, 3}, {12, 40, 5}, {5, 5, 5}, {4, 2, 2}, {0, 40, 0}, {7, 0, 0}}) {
        Draws draws{{0, 0, 0, 0, 0, 0, 0}};
        BoosterList bombs = pickCelebrationBombs(cells(c.targets), c.movesLeft, std::ref(draws));
        ASSERT_EQ(bombs.size(), c.bombs) << c.movesLeft << " moves, " << c.targets << " cells";
        EXPECT_EQ(draws.next, c.bombs) << "one draw per bomb, none after the list ran out";
        std::set<std::pair<int, int>> distinct;
        for (const auto& [cell, p] : bombs) {
            EXPECT_EQ(p, PowerUp::Bomb);
            distinct.emplace(cell.x, cell.y);
        }
        EXPECT_EQ(distinct.size(), bombs.size());
    }
}

TEST(CelebrationRulesTest, TheLastCellTakesThePlaceOfEachPick) {
    // Cells c0..c5; draw 1 takes c1 (c5 moves into slot 1), draw 7 takes 7 mod 5 = 2 -> c2,
    // draw 2147483647 takes 2147483647 mod 4 = 3 -> c3.
    const std::vector<Coords> list = cells(6);
    Draws draws{{1, 7, 2147483647}};
    BoosterList bombs = pickCelebrationBombs(list, 3, std::ref(draws));
    ASSERT_EQ(bombs.size(), 3u);
    EXPECT_EQ(bombs[0].first, list[1]);
    EXPECT_EQ(bombs[1].first, list[2]);
    EXPECT_EQ(bombs[2].first, list[3]);
    // With draw 1 then 1: c1, then the cell moved into slot 1, which is c5.
    Draws again{{1, 1}};
    bombs = pickCelebrationBombs(list, 2, std::ref(again));
    EXPECT_EQ(bombs[1].first, list[5]);
}

TEST(CelebrationRulesTest, TargetsAreEnabledCellsWithAPieceInColumnOrder) {
    // Column 0 holds pieces at rows 0 and 2 and nothing at row 1; column 1 is disabled but
    // for a piece at row 4; everything else is disabled.
    BoardFixture f(R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . 3 . . . . . . .
        . . . . . . . . .
        1 . . . . . . . .
        _ . . . . . . . .
        2 . . . . . . . .
    )");
    ASSERT_TRUE(f.board.at(0, 1).enabled);
    EXPECT_EQ(celebrationTargets(f.board), (std::vector<Coords>{{0, 0}, {0, 2}, {1, 4}}));
}

}  // namespace
}  // namespace vantile
