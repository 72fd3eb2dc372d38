#pragma once
// The engine's shared random generator: uniform integers in a closed range.
// Seedable so that tests and the monkey replay exactly.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static Random& shared();

    void seed(std::uint64_t s) { engine_.seed(s); }
    // Uniform in [lo, hi]; a reversed range is taken as [hi, lo].
    int intInRange(int lo, int hi);
    // Uniform in [0, 1).
    float unit();
    // Uniform in [-1, 1], the spread of particle variances.
    float minusOneToOne() { return unit() * 2.0f - 1.0f; }

private:
    std::mt19937_64 engine_{0x5eed};
};

}  // namespace engine
