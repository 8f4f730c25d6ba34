#include "engine/core/Random.h"

#include <cassert>
#include <random>

namespace engine {

namespace {
std::mt19937& generator() {
    static std::mt19937 g{std::random_device{}()};
    return g;
}
}  // namespace

int32_t random() {
    // 31 uniform bits: 0 .. 2147483647.
    return static_cast<int32_t>(generator()() >> 1);
}

int32_t random(int32_t low, int32_t high) {
    assert(low <= high && "random(low, high): low must not exceed high");
    if (low >= high) return low;
    std::uniform_int_distribution<int32_t> dist(low, high);
    return dist(generator());
}

float randomFloat() {
    // 24 bits so the result is exact in a float and strictly below 1.
    return static_cast<float>(generator()() >> 8) * (1.0f / 16777216.0f);
}

void setRandomSeed(uint32_t seed) {
    generator().seed(seed);
}

}  // namespace engine
