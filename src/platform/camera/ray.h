// ray.h: a half-line in world space, as made by cameras (screen point to ray) and used by ray
// casts.
#pragma once

#include "platform/math/vector.h"

namespace platform {

struct Ray {
    Vec3 origin;
    /// Unit length.
    Vec3 direction = Vec3::Forward();
    /// The point `distance` metres along the ray.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
