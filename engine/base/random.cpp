#include "base/random.h"

#include <utility>

namespace engine {

Random& Random::shared() {
    static Random r;
    return r;
}

int Random::intInRange(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    // Hand-rolled rather than std::uniform_int_distribution so that a seed
    // gives the same draws with every standard library.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    return static_cast<int>(lo + static_cast<std::int64_t>(engine_() % span));
}

float Random::unit() {
    return static_cast<float>((engine_() >> 40) * (1.0 / 16777216.0));
}

}  // namespace engine
