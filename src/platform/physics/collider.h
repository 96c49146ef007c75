// collider.h: the base of the collider components (box, sphere, capsule; see shape_colliders.h).
//
// A collider gives its object a shape in the physics world. Its centre and dimensions are in the
// object's local space and follow the object's world scale (absolute values; a sphere or a capsule
// takes the largest scale of the axes its radius spans). Which body it belongs to is decided the
// way a 3D engine does it:
//   - a solid collider on an object with a Rigidbody, or on a descendant of one (the nearest), is
//     part of that body's compound shape and moves with it;
//   - a trigger collider never pushes anything; it is its own object in the world that follows its
//     transform each step, but still reports the nearest Rigidbody above it as attachedRigidbody;
//   - a collider with no Rigidbody above it is static: it follows its transform each step (moving
//     one is allowed, it just does not push bodies).
// Disabling the collider or deactivating its object takes it out of the world (OnDisable); enabling
// puts it back. Changes made while enabled (shape, trigger flag, a new Rigidbody above) take effect
// before the next step or query.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/math/vector.h"

class btCollisionShape;

namespace platform {

class Rigidbody;
namespace detail {
struct ColliderLink;
class PhysicsScene;
}  // namespace detail

/// An axis-aligned box in world space, metres.
struct Bounds {
    Vec3 center;
    /// Half the size along each axis.
    Vec3 extents;
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.f; }
    bool Contains(Vec3 p) const;
};

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    virtual ColliderShape shape() const = 0;

    /// A trigger reports OnTriggerEnter instead of colliding.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Centre of the shape in the object's local space (scaled with the object), metres.
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 localCenter);

    /// The Rigidbody this collider moves with (on its object or the nearest parent), or nullptr.
    Rigidbody* attachedRigidbody() const;
    /// World bounds of the shape as the physics world last placed it (empty when not in it).
    Bounds bounds() const;
    /// In the physics world (enabled on an active object).
    bool isRegistered() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// The Bullet shape for these dimensions at world scale `scale` (absolute values), centred
    /// at the origin.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const = 0;
    /// Volume at world scale `scale`, cubic metres (weights the centre of mass).
    virtual float Volume(Vec3 scale) const = 0;
    /// Call after a dimension changed.
    void ShapeChanged();

private:
    friend class detail::PhysicsScene;
    bool isTrigger_ = false;
    Vec3 center_;
    std::unique_ptr<detail::ColliderLink> link_;
};

}  // namespace platform
