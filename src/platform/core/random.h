// random.h: the engine's seeded random numbers, with the engine's range rules.
//
// Integers are drawn from [a, b) (upper bound excluded), floats from [a, b] (both included); a
// fixed seed makes a run repeatable.
#pragma once

#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    float value() { return Range(0.f, 1.f); }

private:
    std::mt19937_64 engine_;
};

}  // namespace platform
