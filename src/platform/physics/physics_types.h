// physics_types.h: the small value types of the physics layer: contact reports, ray hits and the
// enumerations that scene files and game code pass to bodies and queries.
//
// Pointers in Collision and RaycastHit stay valid for the rest of the frame in which they were
// produced (destruction is deferred to the end of the frame); keep a Ref for anything longer.
#pragma once

#include <limits>

#include "platform/math/vector.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// A new contact between two solid colliders, as seen by one of them.
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's object.
    GameObject* gameObject = nullptr;
    /// The other collider's rigid body, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// A contact point, world metres.
    Vec3 point;
    /// Unit contact normal, pointing from the other collider towards this one.
    Vec3 normal;
    /// Velocity of the other body relative to this one just before the contact, metres/second.
    Vec3 relativeVelocity;
};

/// The closest (or one of all) hits of a ray.
struct RaycastHit {
    Collider* collider = nullptr;
    /// The hit collider's object.
    GameObject* gameObject = nullptr;
    /// The rigid body the collider belongs to, or nullptr.
    Rigidbody* rigidbody = nullptr;
    /// Where the ray met the surface, world metres.
    Vec3 point;
    /// Unit surface normal at the hit point.
    Vec3 normal;
    /// Distance from the ray's origin to the hit point, metres.
    float distance = 0;
    Transform* transform() const;
};

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal = 0,  // the world's queriesHitTriggers setting (on by default)
    Ignore = 1,
    Collide = 2,
};

/// How AddForce and its relatives treat their amount.
enum class ForceMode {
    Force = 0,           // newtons, spread over the next step (mass matters)
    Impulse = 1,         // newton-seconds, at once (mass matters)
    VelocityChange = 2,  // metres/second, at once (mass ignored)
    Acceleration = 5,    // metres/second², spread over the next step (mass ignored)
};

/// Axes a rigid body may not move along or turn about (world axes); bit flags.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

/// A ray or sweep length meaning "no limit".
constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

}  // namespace platform
