// Saving the profile never draws from the engine's shared generator, which decides rewards
// and decorations: a seeded run repeats exactly whatever the number of saves in between.

#include <vector>

#include "ProfileFixture.h"
#include "engine/core/Random.h"

namespace vantile {
namespace {

class SaveKeepsRandomTest : public ProfileTest {};

TEST_F(SaveKeepsRandomTest, SeededSequenceRepeatsWhateverTheNumberOfSaves) {
    // savesBetween saves (a direct update and a switch that saves) before every pair of draws.
    auto draws = [&](int savesBetween) {
        engine::setRandomSeed(7u);
        std::vector<int> out;
        for (int i = 0; i < 10; ++i) {
            for (int s = 0; s < savesBetween; ++s) {
                ctx()->lives = i % 5;
                EXPECT_TRUE(ctx()->update());
                ctx()->setMusicOn(s % 2 == 0);
            }
            out.push_back(engine::random());
            out.push_back(engine::random(2880, 3240));  // a wheel angle
        }
        return out;
    };
    const std::vector<int> without = draws(0);
    const int before = ctx()->saveCount();
    const std::vector<int> with = draws(3);
    EXPECT_EQ(ctx()->saveCount() - before, 50) << "30 updates and 20 switch changes";
    EXPECT_EQ(with, without);
    EXPECT_EQ(engine::valueAt(saved(), "lives").asInt(), 4);
}

}  // namespace
}  // namespace vantile
