// colliders.h: the three collider shapes: box, sphere and capsule (see collider.h for how they
// join the world).
//
// Sizes are in the object's local units and scale with the object's world scale: a box per axis,
// a sphere by the largest scale axis, a capsule's height by its axis's scale and its radius by the
// larger of the other two.
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    /// Full edge lengths, local metres.
    Vec3 size() const { return size_; }
    void SetSize(Vec3 localMetres);

    void Fields(FieldVisitor& v) override;
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 lossyScale) const override;

private:
    Vec3 size_ = Vec3::One();
};

class SphereCollider : public Collider {
public:
    /// Local metres.
    float radius() const { return radius_; }
    void SetRadius(float localMetres);

    void Fields(FieldVisitor& v) override;
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 lossyScale) const override;

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };
    /// Local metres.
    float radius() const { return radius_; }
    void SetRadius(float localMetres);
    /// Full length including both caps, local metres (never less than twice the radius).
    float height() const { return height_; }
    void SetHeight(float localMetres);
    /// The local axis the capsule lies along.
    Axis direction() const { return direction_; }
    void SetDirection(Axis axis);

    void Fields(FieldVisitor& v) override;
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 lossyScale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    Axis direction_ = Axis::Y;
};

}  // namespace platform
