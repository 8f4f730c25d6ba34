// The board's random engine: the minimal-standard sequence, seeding rules and
// the state hand-over between boards.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "board/GenBoard.h"

namespace vantile {

class RandomSequence : public ::testing::TestWithParam<int> {};

// The stored state is the seed widened to 64 bits with its sign and reduced modulo 2^31 - 1. The
// standard engine turns a remainder of 0 into 1, which covers the seeds 0 and INT_MAX.
TEST_P(RandomSequence, EqualsTheStandardMinimalEngine) {
    GenBoard board;
    board.seed(GetParam());
    // The reference is seeded with the value our seed rule stores.
    uint64_t stored = static_cast<uint64_t>(static_cast<int64_t>(GetParam())) % 2147483647u;
    std::minstd_rand reference(static_cast<std::minstd_rand::result_type>(stored));
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(board.rand(), reference()) << "draw " << i;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSequence,
                         ::testing::Values(1, 2, 17, 1001, 48271, 123456789, INT_MAX - 1, INT_MAX,
                                           0, -1, -12345, INT_MIN));

TEST(RandomSeed, ZeroAndTheModulusBothLeaveStateOne) {
    GenBoard board;
    board.seed(0);
    EXPECT_EQ(board.getRandom(), 1u);
    board.seed(2147483647);
    EXPECT_EQ(board.getRandom(), 1u);
}

TEST(RandomSeed, NegativeSeedsWrapThroughUnsigned64Bit) {
    GenBoard board;
    board.seed(-1);
    // 2^31 leaves remainder 1, so 2^64 leaves 4 and 2^64 - 1 leaves 3.
    EXPECT_EQ(board.getRandom(), 18446744073709551615ull % 2147483647ull);
}

TEST(RandomSeed, FirstDrawsAfterSeedOne) {
    GenBoard board;
    board.seed(1);
    EXPECT_EQ(board.rand(), 48271u);
    // 48271 * 48271 is 2330089441, and subtracting 2147483647 gives 182605794.
    EXPECT_EQ(board.rand(), 182605794u);
}

TEST(RandomState, StartsAtOneAndMovesBetweenBoards) {
    GenBoard a;
    EXPECT_EQ(a.getRandom(), 1u);
    a.seed(99);
    a.rand();
    a.rand();
    GenBoard b;
    b.setRandom(a.getRandom());
    // The state is a single number, so handing it over is enough for both boards to continue with
    // the same draws.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.rand(), b.rand());
}

}  // namespace vantile
