// physics_internal.h: what the physics layer's own sources share: conversions to and from Bullet,
// world poses read from transforms, and the Bullet state each physics component carries.
// Only src/platform/physics/*.cpp include it, so Bullet stays out of every public header.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/transform.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace platform {
class Collider;
class Rigidbody;
class PhysicsWorld;
}  // namespace platform

namespace platform::detail {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(Vec3 position, Quat rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}
inline Vec3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat{static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                static_cast<float>(q.w())}
        .Normalized();
}

/// A transform's world pose, read in one walk up its parents.
struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    /// Names the chain of ancestors, so a change of parent anywhere above shows.
    uint64_t chainKey = 0;
    /// Number of ancestors.
    int depth = 0;
    bool SamePlace(const WorldPose& o) const {
        return position == o.position && rotation == o.rotation;
    }
};
WorldPose ReadWorldPose(const Transform& t);

/// Where a collider's shape sits in the world: its object's pose moved by the scaled centre.
inline btTransform ShapeTransform(const WorldPose& pose, Vec3 center) {
    Vec3 p = pose.position + pose.rotation * Scale(pose.scale, center);
    return ToBt(p, pose.rotation);
}

/// What the user pointer of one of our collision objects points at (its user index).
enum ObjectKind : int { kForeignObject = 0, kColliderObject = 1, kBodyObject = 2 };

struct ColliderBinding {
    PhysicsWorld* world = nullptr;  // set while in the world
    uint32_t id = 0;                // fresh on every entry into the world; names contact pairs
    std::unique_ptr<btCollisionShape> shape;
    Vec3 shapeScale;                                  // the world scale the shape was made for
    std::unique_ptr<btCollisionObject> own;           // a static collider or a trigger
    Rigidbody* owner = nullptr;                       // the body it moves with, if any
    int childIndex = -1;                              // index in the owner's compound, or -1
    uint64_t chainKey = 0;                            // the ancestor chain when placed
    btTransform placed = btTransform::getIdentity();  // world pose, or body-relative for a child
    size_t slot = 0;                                  // index in the world's list
};

struct RigidbodyBinding {
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> children;  // compound members, in child order
    WorldPose pose;                   // the object's pose at the last sync or write-back
    bool appliedKinematic = false;
    btVector3 velocityBeforeStep{0, 0, 0};
    size_t slot = 0;
};

struct JointBinding {
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody* a = nullptr;        // the joint's own body, while made
    Rigidbody* b = nullptr;        // the connected body, or nullptr for the world
    bool connectedWasSet = false;  // a connected body was given; its loss leaves the joint unmade
    size_t slot = 0;
};

}  // namespace platform::detail
