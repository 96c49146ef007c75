/*
 * Generates triangle lists for the primitive shapes and turns them into indexed meshes.
 * BuildPrimitive describes the sides of round shapes as a profile of rings, which Revolve sweeps
 * around Y, while boxes, planes and caps are laid down directly. All of them go through Triangle,
 * which settles the winding from the normals. ShareVertices then merges equal vertices. No state
 * is kept between calls.
 */
#include "render/meshes.h"

#include <array>
#include <cmath>
#include <map>

namespace render {

namespace {

using platform::Vec3;

// One step along a profile; the normal is split into a radial and a vertical part so that Revolve
// can turn point and normal by the same angle.
struct Ring {
    float radius, y;  // profile point
    float nr, ny;     // profile normal
};

void Push(std::vector<MeshVertex>& out, Vec3 p, Vec3 n) {
    out.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
}

// Adds a triangle, flipping it if its winding disagrees with the vertex normals.
void Triangle(std::vector<MeshVertex>& out, Vec3 a, Vec3 na, Vec3 b, Vec3 nb, Vec3 c, Vec3 nc) {
    Vec3 face = platform::Cross(b - a, c - a);
    // A negative dot product means the face points against its normals, and swapping b and c turns
    // it round. Callers may list corners in either order as long as the normals point outwards.
    if (platform::Dot(face, na + nb + nc) < 0) {
        std::swap(b, c);
        std::swap(nb, nc);
    }
    Push(out, a, na);
    Push(out, b, nb);
    Push(out, c, nc);
}

// A surface of revolution around Y from a profile, `segments` around.
void Revolve(std::vector<MeshVertex>& out, const std::vector<Ring>& profile, int segments) {
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const Ring& r0 = profile[i];
        const Ring& r1 = profile[i + 1];
        for (int s = 0; s < segments; ++s) {
            // The last a1 is about 2 pi rather than 0, so its sine is a hair off zero and
            // ShareVertices keeps the vertices along the seam twice.
            float a0 = 6.2831853f * s / segments, a1 = 6.2831853f * (s + 1) / segments;
            auto p = [](const Ring& r, float a) {
                return Vec3{r.radius * std::cos(a), r.y, r.radius * std::sin(a)};
            };
            auto n = [](const Ring& r, float a) {
                return Vec3{r.nr * std::cos(a), r.ny, r.nr * std::sin(a)}.Normalized();
            };
            Vec3 p00 = p(r0, a0), p01 = p(r0, a1), p10 = p(r1, a0), p11 = p(r1, a1);
            Vec3 n00 = n(r0, a0), n01 = n(r0, a1), n10 = n(r1, a0), n11 = n(r1, a1);
            // At a pole the ring's two points coincide, so one of the two triangles would have no
            // area. The threshold also catches the tiny cosine that a float pi/2 gives.
            if (r0.radius > 1e-6f) Triangle(out, p00, n00, p01, n01, p11, n11);
            if (r1.radius > 1e-6f) Triangle(out, p00, n00, p11, n11, p10, n10);
        }
    }
}

void Cap(std::vector<MeshVertex>& out, float y, float radius, float ny, int segments) {
    Vec3 n{0, ny, 0};
    for (int s = 0; s < segments; ++s) {
        float a0 = 6.2831853f * s / segments, a1 = 6.2831853f * (s + 1) / segments;
        Triangle(out, {0, y, 0}, n, {radius * std::cos(a0), y, radius * std::sin(a0)}, n,
                 {radius * std::cos(a1), y, radius * std::sin(a1)}, n);
    }
}

void Hemisphere(std::vector<Ring>& profile, float centreY, float radius, bool top, int rings) {
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / rings;  // 0 equator .. 1 pole
        float phi = t * 1.5707963f;
        float r = std::cos(phi), y = std::sin(phi);
        if (!top) y = -y;
        profile.push_back({radius * r, centreY + radius * y, r, y});
    }
}

}  // namespace

std::vector<MeshVertex> BuildPrimitive(platform::PrimitiveShape shape, bool detailed) {
    using platform::PrimitiveShape;
    std::vector<MeshVertex> out;
    const int seg = detailed ? 18 : 8;
    const int rings = detailed ? 10 : 6;
    switch (shape) {
        case PrimitiveShape::Box:
        case PrimitiveShape::Composite: {
            const Vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                     {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
            for (Vec3 n : normals) {
                // u must not be parallel to n, or the cross product would vanish; the top and
                // bottom faces therefore take X.
                Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
                Vec3 v = platform::Cross(n, u);
                Vec3 c = n * 0.5f;
                Vec3 a = c - u * 0.5f - v * 0.5f, b = c + u * 0.5f - v * 0.5f;
                Vec3 d = c - u * 0.5f + v * 0.5f, e = c + u * 0.5f + v * 0.5f;
                Triangle(out, a, n, b, n, e, n);
                Triangle(out, a, n, e, n, d, n);
            }
            break;
        }
        case PrimitiveShape::Sphere: {
            std::vector<Ring> profile;
            for (int i = 0; i <= rings; ++i) {
                float phi = -1.5707963f + 3.1415926f * i / rings;
                profile.push_back(
                    {0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
            }
            Revolve(out, profile, seg);
            break;
        }
        case PrimitiveShape::Capsule: {
            std::vector<Ring> bottom, profile;
            Hemisphere(bottom, -0.5f, 0.5f, false, rings / 2);
            // Hemisphere runs from equator to pole, so the lower half is reversed to keep the
            // profile going upwards. The band between the two equators, y -0.5 to 0.5, becomes the
            // straight side.
            profile.assign(bottom.rbegin(), bottom.rend());
            std::vector<Ring> top;
            Hemisphere(top, 0.5f, 0.5f, true, rings / 2);
            profile.insert(profile.end(), top.begin(), top.end());
            Revolve(out, profile, seg);
            break;
        }
        case PrimitiveShape::Cylinder:
            Revolve(out, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, seg);
            Cap(out, 1, 0.5f, 1, seg);
            Cap(out, -1, 0.5f, -1, seg);
            break;
        case PrimitiveShape::Cone: {
            // Slant normal: outwards and up by the cone's half-angle.
            float len = std::sqrt(1.f + 0.25f);
            // The side runs 0.5 inwards over 1 up, so its normal is (1, 0.5) / 1.118, about 0.894
            // out and 0.447 up.
            Revolve(out, {{0.5f, -0.5f, 1 / len, 0.5f / len}, {0.0f, 0.5f, 1 / len, 0.5f / len}},
                    seg);
            Cap(out, -0.5f, 0.5f, -1, seg);
            break;
        }
        case PrimitiveShape::Plane: {
            Vec3 n{0, 1, 0};
            Triangle(out, {-5, 0, -5}, n, {5, 0, -5}, n, {5, 0, 5}, n);
            Triangle(out, {-5, 0, -5}, n, {5, 0, 5}, n, {-5, 0, 5}, n);
            break;
        }
    }
    return out;
}

IndexedMesh ShareVertices(const std::vector<MeshVertex>& triangles) {
    IndexedMesh out;
    std::map<std::array<float, 6>, unsigned short> seen;
    out.indices.reserve(triangles.size());
    for (const MeshVertex& v : triangles) {
        std::array<float, 6> key{v.px, v.py, v.pz, v.nx, v.ny, v.nz};
        // The index offered is the size before the push, so it is right exactly when the key is
        // new. A box goes from 36 vertices to 24, as its corners stay split by face normal.
        auto [it, added] = seen.try_emplace(key, static_cast<unsigned short>(out.vertices.size()));
        if (added) out.vertices.push_back(v);
        out.indices.push_back(it->second);
    }
    return out;
}

}  // namespace render
