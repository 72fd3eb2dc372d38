/*
 * Derives the starting seeds of the mini-games' generators from one program-wide optional value,
 * falling back to the clock.
 */
#include "minigames/minigame_common.h"

#include <chrono>


namespace minigame {

namespace {
std::optional<std::uint64_t> gFixedSeed;
}

void setFixedSeed(std::optional<std::uint64_t> seed) { gFixedSeed = seed; }
std::optional<std::uint64_t> fixedSeed() { return gFixedSeed; }

std::uint64_t generatorSeed(std::uint64_t stream) {
    const std::uint64_t base =
        gFixedSeed ? *gFixedSeed
                   : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return base + stream * 0x9e3779b97f4a7c15ull;
}

std::uint32_t minimalStandardSeed(std::uint64_t raw) {
    constexpr std::uint32_t kModulus = 2147483647u;
    // Both 0 and 2147483647 reduce to 0 and so give 1; 4294967295 leaves 1 by itself, being twice
    // the modulus plus 1.
    const std::uint32_t seed = static_cast<std::uint32_t>(raw & 0xffffffffu) % kModulus;
    return seed == 0 ? 1 : seed;
}


}  // namespace minigame
