/*
 * Builds, combines and interpolates rotations, with angles in degrees at the interface and radians
 * inside. Euler composes three AngleAxis turns and EulerAngles reads them back, so their axis
 * order must stay matched. LookRotation goes through a rotation matrix, and RotateTowards measures
 * with Angle and steps with Slerp. Rotating a vector relies on unit length, so LookRotation and
 * Slerp normalize what they return.
 */
#include "platform/math/quaternion.h"

#include <cmath>

namespace platform {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    // A quaternion stores half the angle: 90 degrees about Up gives about (0, 0.707, 0, 0.707).
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
    // The rightmost factor acts first, so roll is applied before pitch and pitch before yaw.
    return AngleAxis(d.y, Vec3::Up()) * AngleAxis(d.x, Vec3::Right()) *
           AngleAxis(d.z, Vec3::Forward());
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.LengthSquared() < 1e-12f) return Identity();
    Vec3 r = Cross(up, f);
    // When forward lies along up the cross product vanishes, so world forward serves as the hint;
    // if that is parallel too, the right axis is taken directly.
    if (r.LengthSquared() < 1e-12f) r = Cross(Vec3::Forward(), f);
    if (r.LengthSquared() < 1e-12f) r = Vec3::Right();
    r = r.Normalized();
    Vec3 u = Cross(f, r);
    // Rotation matrix columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // In each branch s is four times one component. Choosing by trace, then by largest diagonal
    // entry, keeps s at about 2 or more, so the divisions stay accurate. Looking along (0, 0, -1)
    // has trace -1 and m11 largest, so s is 4 and the result is (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    // Snapping the last 1e-4 degrees to 0 makes a tiny negative rounding error read as 0 instead
    // of almost 360.
    if (r >= 360.f - 1e-4f) r = 0;
    return r;
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    float sinx = 2.f * (w * x - y * z);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sinx = Clamp(sinx, -1.f, 1.f);
    float ex, ey, ez;
    // Near straight up or down, yaw and roll turn about the same axis and only their combination
    // is defined. Yaw takes all of it and roll becomes 0: Euler(90, 50, 20) reads back as (90, 30,
    // 0).
    if (std::fabs(sinx) > 0.9999f) {
        ex = std::copysign(90.f, sinx);
        ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z)) * kRad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinx) * kRad2Deg;
        ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z)) * kRad2Deg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quat Quat::Normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) return Identity();
    return {x / len, y / len, z / len, w / len};
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    // Expanded form of q * v * conjugate(q), which holds only for a unit q.
    Vec3 t = Cross(u, v) * 2.f;
    return v + t * q.w + Cross(u, t);
}

float Dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float Angle(Quat a, Quat b) {
    // q and -q are the same rotation, so the absolute value gives the shorter angle, 0 to 180
    // degrees.
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    d = std::min(d, 1.f);
    return 2.f * std::acos(d) * kRad2Deg;
}

Quat Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float d = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) is close to zero and the weights below lose accuracy,
    // so a linear blend is used and normalized.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= maxDegrees || angle < 1e-6f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3.
    return Slerp(from, to, maxDegrees / angle);
}

}  // namespace platform
