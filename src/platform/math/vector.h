// vector.h: small value types for 2D/3D maths (metres, unless a field says otherwise).
//
// Plain aggregates with free operators, no SIMD: the game's maths is a few hundred vectors a frame,
// and readable code beats cleverness here.
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

struct Vec2 {
    float x = 0, y = 0;
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(float s, Vec2 a) { return a * s; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    // Exact, component by component; computed values that differ only by rounding need ApproxEqual
    // instead.
    friend constexpr bool operator==(Vec3 a, Vec3 b) = default;

    float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(LengthSquared()); }
    /// Unit vector in the same direction; zero stays zero.
    Vec3 Normalized() const {
        // A length of 1e-12 or less counts as zero, which avoids dividing by it. The zero result
        // doubles as a signal: LookRotation tests for it to detect a missing direction.
        float len = Length();
        return len > 1e-12f ? *this / len : Vec3{};
    }

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};

constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Argument order matters, since swapping the two flips the sign. Cross(Up, Forward) gives Right,
// the relation LookRotation uses to build its axes.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}
// t is not clamped, so values outside 0..1 extrapolate: from 0 to 10 with t = 1.5 gives 15.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
/// Moves `from` towards `to` by at most `maxStep` metres.
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = d.Length();
    // Returning the target itself once it is within reach makes arrival exact and prevents
    // overshoot. Otherwise the step is a unit direction times maxStep: from x = 0 towards x = 10
    // with a step of 3 gives x = 3.
    if (len <= maxStep || len < 1e-9f) return to;
    return from + d / len * maxStep;
}

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

// The upper bound is applied last, so hi wins if the bounds are given the wrong way round.
inline float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
inline float LerpF(float a, float b, float t) {
    return a + (b - a) * t;
}
// The tolerance is absolute, not relative. Above 128 neighbouring floats are at least 1.5e-5
// apart, wider than the default eps, so there only equal values pass.
inline bool ApproxEqual(float a, float b, float eps = 1e-5f) {
    return std::fabs(a - b) <= eps;
}
// The tolerance limits the straight-line distance between the points, not the difference on each
// axis.
inline bool ApproxEqual(Vec3 a, Vec3 b, float eps = 1e-4f) {
    return Distance(a, b) <= eps;
}

}  // namespace platform
