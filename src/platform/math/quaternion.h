// quaternion.h: unit quaternions for rotations, with Euler-angle helpers in degrees.
//
// Euler convention: a rotation of z degrees about Z, then x about X, then y about Y (the usual
// game-engine order), so yaw is y, pitch is x, roll is z.
#pragma once

#include "platform/math/vector.h"

namespace platform {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    /// Rotation of `degrees` about `axis` (any length but zero).
    static Quat AngleAxis(float degrees, Vec3 axis);
    /// Rotation from Euler angles in degrees (see file comment for the order).
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    /// Rotation that looks along `forward` with `up` as the up hint.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

    /// Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;

    friend Quat operator*(Quat a, Quat b);
    friend Vec3 operator*(Quat q, Vec3 v);
    friend constexpr bool operator==(Quat a, Quat b) = default;
};

float Dot(Quat a, Quat b);
/// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);
Quat Slerp(Quat a, Quat b, float t);
/// Rotates `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
inline bool ApproxEqual(Quat a, Quat b, float degrees = 0.01f) {
    return Angle(a, b) <= degrees;
}

}  // namespace platform
