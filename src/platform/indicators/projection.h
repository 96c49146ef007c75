// projection.h: world points to screen pixels through a camera, for markers that follow
// world objects.
//
// Camera convention: it looks along its transform's forward (+Z), up is +Y; the vertical field of
// view spans the screen height. Screen pixels have their origin bottom-left.
#pragma once

#include "platform/math/vector.h"

namespace platform {

class Transform;

/// Screen x and y in pixels, and the depth in metres along the view (<= 0 is behind the camera).
Vec3 PerspectiveProject(const Transform& camera, float verticalFovDegrees, Vec2 screenSize,
                        Vec3 world);

}  // namespace platform
