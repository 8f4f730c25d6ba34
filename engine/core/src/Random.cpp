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
    // Our own mapping of the generator's 32-bit words onto the range, rather than
    // std::uniform_int_distribution, whose algorithm each standard library chooses for itself
    // (the browser build's library would stop the daily wheel on another prize than the desktop
    // one from the same seed). This is the multiply-and-shift method with rejection of the few
    // words that would favour the low values (Lemire, 2019), which is also what the desktop's
    // library does, so seeded runs keep the draws they always had.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(high) - low) + 1U;
    if (span == 0)  // the whole 32-bit range: the word itself, counted up from low
        return static_cast<int32_t>(generator()() + static_cast<uint32_t>(low));
    uint64_t product = uint64_t{generator()()} * span;
    auto fraction = static_cast<uint32_t>(product);
    if (fraction < span) {
        const uint32_t threshold = (0U - span) % span;  // 2^32 mod span
        while (fraction < threshold) {
            product = uint64_t{generator()()} * span;
            fraction = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int32_t>(static_cast<int64_t>(low) + static_cast<int64_t>(product >> 32));
}

float randomFloat() {
    // 24 bits so the result is exact in a float and strictly below 1.
    return static_cast<float>(generator()() >> 8) * (1.0f / 16777216.0f);
}

void setRandomSeed(uint32_t seed) {
    generator().seed(seed);
}

}  // namespace engine
