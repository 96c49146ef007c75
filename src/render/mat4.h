// mat4.h: the 4x4 matrices of the renderer (column-major, as OpenGL reads them).
#pragma once

#include <array>
#include <cmath>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace render {

struct Mat4 {
    std::array<float, 16> m{};  // column-major: m[col * 4 + row]

    static Mat4 Identity() {
        Mat4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
        return r;
    }
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m.data(); }

    friend Mat4 operator*(const Mat4& a, const Mat4& b) {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += a.at(row, k) * b.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }
    platform::Vec3 TransformPoint(platform::Vec3 p) const {
        float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        return {x, y, z};
    }
};

/// Translation, rotation and scale in that order (scale applied first).
inline Mat4 Trs(platform::Vec3 t, platform::Quat q, platform::Vec3 s) {
    platform::Vec3 x = q * platform::Vec3{1, 0, 0};
    platform::Vec3 y = q * platform::Vec3{0, 1, 0};
    platform::Vec3 z = q * platform::Vec3{0, 0, 1};
    Mat4 r;
    r.m = {x.x * s.x, x.y * s.x, x.z * s.x, 0, y.x * s.y, y.y * s.y, y.z * s.y, 0,
           z.x * s.z, z.y * s.z, z.z * s.z, 0, t.x,       t.y,       t.z,       1};
    return r;
}

/// A view matrix looking from `eye` along `forward` (+Z forward, +Y up convention of the engine,
/// turned into OpenGL's -Z forward).
inline Mat4 LookTo(platform::Vec3 eye, platform::Vec3 forward, platform::Vec3 up) {
    using platform::Cross;
    using platform::Dot;
    platform::Vec3 f = forward.Normalized();
    platform::Vec3 r = Cross(up, f).Normalized();  // engine right (+X) for left-handed +Z forward
    if (r.LengthSquared() < 1e-8f) r = {1, 0, 0};
    platform::Vec3 u = Cross(f, r);
    Mat4 v = Mat4::Identity();
    // OpenGL camera space: x right, y up, looking down -z.
    v.at(0, 0) = r.x, v.at(0, 1) = r.y, v.at(0, 2) = r.z, v.at(0, 3) = -Dot(r, eye);
    v.at(1, 0) = u.x, v.at(1, 1) = u.y, v.at(1, 2) = u.z, v.at(1, 3) = -Dot(u, eye);
    v.at(2, 0) = -f.x, v.at(2, 1) = -f.y, v.at(2, 2) = -f.z, v.at(2, 3) = Dot(f, eye);
    return v;
}

inline Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    float f = 1.f / std::tan(fovYDegrees * 3.14159265f / 360.f);
    Mat4 p;
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    p.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
    p.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
    p.at(3, 2) = -1;
    return p;
}

inline Mat4 Ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 o = Mat4::Identity();
    o.at(0, 0) = 2 / (r - l);
    o.at(1, 1) = 2 / (t - b);
    o.at(2, 2) = -2 / (f - n);
    o.at(0, 3) = -(r + l) / (r - l);
    o.at(1, 3) = -(t + b) / (t - b);
    o.at(2, 3) = -(f + n) / (f - n);
    return o;
}

/// Inverse of a general 4x4 matrix (identity when singular).
Mat4 Inverse(const Mat4& a);

/// The six planes of what a view-projection matrix keeps (clip space inside [-w, w]), for
/// dropping what lies wholly outside before the driver transforms it.
struct Frustum {
    std::array<std::array<float, 4>, 6> planes{};  // a x + b y + c z + d >= 0 inside, normalised

    explicit Frustum(const Mat4& viewProj) {
        for (int i = 0; i < 6; ++i) {
            const int axis = i / 2;
            const float sign = i % 2 == 0 ? 1.f : -1.f;
            std::array<float, 4> p{};
            for (int c = 0; c < 4; ++c)
                p[c] = viewProj.at(3, c) + sign * viewProj.at(axis, c);
            float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (len > 0)
                for (float& v : p)
                    v /= len;
            planes[i] = p;
        }
    }
    /// False when the sphere lies wholly outside one of the planes.
    bool MayContain(platform::Vec3 centre, float radius) const {
        for (const auto& p : planes)
            if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
        return true;
    }
};

}  // namespace render
