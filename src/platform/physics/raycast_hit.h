// raycast_hit.h: results of ray casts, and whether queries see trigger colliders.
#pragma once

#include "platform/math/vector.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// Whether a query hits trigger colliders. UseGlobal follows the world's queriesHitTriggers
/// (true unless changed).
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
    Collider* collider = nullptr;
    /// The hit collider's object.
    GameObject* gameObject = nullptr;
    /// The hit collider's transform.
    Transform* transform = nullptr;
    /// The hit collider's rigid body, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// Where the ray meets the collider's surface, world metres.
    Vec3 point;
    /// Surface normal at the point, world space, unit length.
    Vec3 normal;
    /// From the ray's origin to the point, metres.
    float distance = 0;
};

}  // namespace platform
