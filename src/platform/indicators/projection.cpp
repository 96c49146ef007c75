#include "platform/indicators/projection.h"

#include <cmath>

#include "platform/engine/transform.h"

namespace platform {

Vec3 PerspectiveProject(const Transform& camera, float verticalFovDegrees, Vec2 screenSize,
                        Vec3 world) {
    Vec3 local = camera.rotation().Inverse() * (world - camera.position());
    float half = Clamp(verticalFovDegrees, 1.f, 179.f) * 0.5f * kDeg2Rad;
    float focal = screenSize.y * 0.5f / std::tan(half);
    // Behind the camera the division flips the point through the centre; callers test the depth.
    float z = std::fabs(local.z) < 1e-6f ? 1e-6f : local.z;
    return {screenSize.x * 0.5f + local.x / z * focal, screenSize.y * 0.5f + local.y / z * focal,
            local.z};
}

}  // namespace platform
