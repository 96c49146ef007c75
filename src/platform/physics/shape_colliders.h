// shape_colliders.h: the three primitive colliders: box, sphere and capsule.
//
// Dimensions are in the object's local space and scale with it (see collider.h). Defaults are
// those of a unit cube, a sphere of radius 0.5 and a capsule 2 m tall of radius 0.5 along Y.
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Box; }
    /// Edge lengths in local space, metres.
    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);

    void Fields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    float Volume(Vec3 scale) const override;

private:
    Vec3 size_ = Vec3::One();
};

class SphereCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    /// Metres, before scaling by the largest axis of the object's scale.
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void Fields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    float Volume(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
};

/// A cylinder with half-sphere ends.
class CapsuleCollider : public Collider {
public:
    /// The local axis the capsule runs along.
    enum class Direction { X = 0, Y = 1, Z = 2 };

    ColliderShape shape() const override { return ColliderShape::Capsule; }
    /// Metres, before scaling by the larger of the two cross-axis scales.
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// End to end including the caps, metres, before scaling by the axis scale; never shorter
    /// than the two caps.
    float height() const { return height_; }
    void SetHeight(float height);
    Direction direction() const { return direction_; }
    void SetDirection(Direction direction);

    void Fields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    float Volume(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    Direction direction_ = Direction::Y;
};

}  // namespace platform
