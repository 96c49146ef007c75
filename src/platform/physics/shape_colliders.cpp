/*
 * Turns the sizes of box, sphere and capsule colliders into Bullet shapes and volumes. Setters
 * return early on an unchanged value; otherwise they store it and then call ShapeChanged, so
 * anything reading the size from there on gets the new one. MakeShape returns a fresh shape that
 * the caller owns, with the scale already worked into its dimensions. Sphere and capsule take
 * shape and volume from one shared size helper each, which keeps the two consistent.
 */
#include "platform/physics/shape_colliders.h"

#include <btBulletCollisionCommon.h>
#include <algorithm>
#include <numbers>

#include "platform/physics/physics_scene.h"

namespace platform {

namespace {
// Below this a dimension counts as degenerate; Bullet needs something to collide with.
constexpr float kMinExtent = 1e-4f;
constexpr float kDefaultMargin = 0.04f;
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

void BoxCollider::SetSize(Vec3 size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("size", size_);
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vec3 scale) const {
    Vec3 half = Scale(size_, scale) * 0.5f;
    // Bullet takes half extents, and the absolute value lets a negative size or scale give the
    // same box as a positive one. A size of (2, 0, 4) at scale 1 becomes (1, 0.0001, 2), and its
    // margin then shrinks to 0.00005.
    half = {std::max(std::fabs(half.x), kMinExtent), std::max(std::fabs(half.y), kMinExtent),
            std::max(std::fabs(half.z), kMinExtent)};
    auto box = std::make_unique<btBoxShape>(detail::ToBt(half));
    // The margin lies inside a box's faces; keep it smaller than thin boxes.
    box->setMargin(std::min(kDefaultMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

// Works from the size without the minimum extent, so a box that is flat along one axis has volume
// 0.
float BoxCollider::Volume(Vec3 scale) const {
    Vec3 s = Scale(size_, scale);
    return std::fabs(s.x * s.y * s.z);
}

void SphereCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("radius", radius_);
}

namespace {
// A sphere cannot be stretched, so the largest axis scale applies to all of it: radius 0.5 at
// scale (1, 3, 2) gives 1.5.
float SphereRadius(float radius, Vec3 scale) {
    return std::max(std::fabs(radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
}
}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vec3 scale) const {
    return std::make_unique<btSphereShape>(SphereRadius(radius_, scale));
}

float SphereCollider::Volume(Vec3 scale) const {
    float r = SphereRadius(radius_, scale);
    return 4.f / 3.f * kPi * r * r * r;
}

void CapsuleCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    if (direction_ == direction) return;
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("radius", radius_);
    v("height", height_);
    v("direction", direction_);
}

namespace {
struct CapsuleSize {
    float radius;
    float cylinder;  // length of the straight part
};
CapsuleSize CapsuleDimensions(float radius, float height, CapsuleCollider::Direction d,
                              Vec3 scale) {
    float axis = d == CapsuleCollider::Direction::X   ? scale.x
                 : d == CapsuleCollider::Direction::Y ? scale.y
                                                      : scale.z;
    float across = d == CapsuleCollider::Direction::X   ? std::max(scale.y, scale.z)
                   : d == CapsuleCollider::Direction::Y ? std::max(scale.x, scale.z)
                                                        : std::max(scale.x, scale.y);
    float r = std::max(std::fabs(radius) * across, kMinExtent);
    // A height below the diameter is raised to it, leaving a sphere with a straight part of 0 and
    // not a negative length.
    float h = std::max(std::fabs(height) * axis, 2 * r);
    return {r, h - 2 * r};
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vec3 scale) const {
    CapsuleSize s = CapsuleDimensions(radius_, height_, direction_, scale);
    // Bullet has a separate class for each capsule axis; the plain btCapsuleShape runs along Y.
    switch (direction_) {
        case Direction::X:
            return std::make_unique<btCapsuleShapeX>(s.radius, s.cylinder);
        case Direction::Z:
            return std::make_unique<btCapsuleShapeZ>(s.radius, s.cylinder);
        case Direction::Y:
        default:
            return std::make_unique<btCapsuleShape>(s.radius, s.cylinder);
    }
}

float CapsuleCollider::Volume(Vec3 scale) const {
    CapsuleSize s = CapsuleDimensions(radius_, height_, direction_, scale);
    // Cylinder plus two half spheres, with the common pi r² taken out: radius 1 and straight part
    // 4 give about 16.76.
    return kPi * s.radius * s.radius * (s.cylinder + 4.f / 3.f * s.radius);
}

}  // namespace platform
