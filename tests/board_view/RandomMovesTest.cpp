// A few hundred moves on the packaged levels: random candidate swaps, now and then a
// booster, each played on the virtual clock to rest and followed by the view check.
#include <gtest/gtest.h>

#include <random>

#include "ViewFixture.h"
#include "engine/testing/Sanitized.h"
#include "tools/levelfiles/DirectoryLevelFiles.h"

namespace vantile::viewtest {

namespace {

constexpr int kMovesPerLevel = 26;

class RandomMoves : public ViewTest {
protected:
    static std::vector<Level> levels() {
        DirectoryLevelFiles files(VANTILE_ASSETS_DIR);
        std::vector<Level> out;
        for (int n = 1; files.exists(Level::pathOf(n)); ++n)
            out.emplace_back(files.wholeText(Level::pathOf(n)), "");
        return out;
    }
};

}  // namespace

TEST_F(RandomMoves, TheViewsAgreeWithTheRulesAfterEveryMoveOnEveryPackagedLevel) {
    const std::vector<Level> all = levels();
    ASSERT_GE(all.size(), 10u);
    std::mt19937 pick(20240611);
    const PowerUp boosters[] = {PowerUp::Veritical, PowerUp::Horizontal, PowerUp::Bomb,
                                PowerUp::Cross};
    int moves = 0;
    for (std::size_t n = 0; n < all.size(); ++n) {
        // Under the sanitizers a sample of the levels; all of them in the Release build.
        if (!engine::testing::sweepsLevel(static_cast<int>(n))) continue;
        Play play(all[n]);
        play.view->setShuffleWhenStuck(true);
        for (const auto& [kind, count] : all[n].goals)
            play.view->setGoal(kind, count,
                               engine::Vec2(static_cast<float>(400 + 200 * kind % 800), 2600));
        show(play);
        const std::string name = "level " + std::to_string(n + 1);
        // The board as the level builds it, before any move.
        for (const std::string& p : play.disagreements()) ADD_FAILURE() << name << ": " << p;
        for (int m = 0; m < kMovesPerLevel; ++m) {
            const std::string when = name + " move " + std::to_string(m + 1);
            CandidateList candidates;
            play.board->getCandidates(candidates);
            if (m % 7 == 6 || candidates.empty()) {
                const Coords at{static_cast<int>(pick() % 9), static_cast<int>(pick() % 9)};
                play.board->booster(at, boosters[pick() % 4]);
            } else {
                const Candidate& c = candidates[pick() % candidates.size()];
                ASSERT_TRUE(play.board->swap(c.first, c.second)) << when;
            }
            ++moves;
            expectAtRest(play, when);
            if (HasFailure()) return;  // one broken board tells enough
        }
    }
    EXPECT_GE(moves, 300);
}

}  // namespace vantile::viewtest
