/*
 * Both overloads draw from the same engine_, so the order of calls decides what each one gets; an
 * empty range returns its lower bound without advancing the sequence.
 */
#include "platform/core/random.h"

#include <cmath>

namespace platform {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(engine_);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // nextafter makes the upper bound reachable.
    std::uniform_real_distribution<float> d(minInclusive, std::nextafter(maxInclusive, INFINITY));
    float v = d(engine_);
    return v > maxInclusive ? maxInclusive : v;
}

}  // namespace platform
