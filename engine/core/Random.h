#pragma once
// The engine's shared random generator, for decoration and rewards (the board has its own).
// Seeded from the system at start; tests seed it to repeat exactly.

#include <cstdint>

namespace engine {

// Uniform integer in [0, 2147483647].
[[nodiscard]] int32_t random();
// Uniform integer in [low, high] (both included); asserts low <= high.
[[nodiscard]] int32_t random(int32_t low, int32_t high);
// Uniform float in [0, 1).
[[nodiscard]] float randomFloat();
// Restarts the sequence from a seed.
void setRandomSeed(uint32_t seed);

}  // namespace engine
