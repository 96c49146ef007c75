// game_math.h: the small vector and scalar helpers the gameplay shares.
//
// The game normalises directions with its own threshold: a vector of length 0.00001 or less
// counts as no direction (the zero vector), which is looser than the engine's own Normalized().
#pragma once

#include <cmath>

#include "platform/math/vector.h"

namespace game::core {

/// Lengths at or below this give no direction.
inline constexpr float kNormalizeEpsilon = 0.00001f;

/// Unit vector along `v`, or zero when `v` is at most kNormalizeEpsilon long.
inline platform::Vec3 NormalizeOrZero(platform::Vec3 v) {
    const float length = v.Length();
    return length > kNormalizeEpsilon ? v / length : platform::Vec3{};
}

/// Angle between two directions in degrees (0..180); 0 when either has no length.
inline float AngleBetween(platform::Vec3 from, platform::Vec3 to) {
    const float denominator = std::sqrt(from.LengthSquared() * to.LengthSquared());
    if (denominator < 1e-15f) return 0.f;
    const float cosine = platform::Clamp(platform::Dot(from, to) / denominator, -1.f, 1.f);
    return std::acos(cosine) * platform::kRad2Deg;
}

/// `current` moved towards `target` by at most `maxDelta`, without overshooting.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

/// An angle in degrees (0..360) as a signed one: above 180 becomes negative.
inline float SignedAngle(float degrees) {
    return degrees > 180.f ? degrees - 360.f : degrees;
}

}  // namespace game::core
