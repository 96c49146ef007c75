// collision.h: what a component is told when its collider starts touching another.
//
// Sent once per new pair of touching colliders, at the end of the physics step in which they
// first touched (see physics_world.h). Every field describes the *other* side, seen from the
// receiver.
#pragma once

#include "platform/math/vector.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The other side's object: its rigid body's object, else its collider's object.
    GameObject* gameObject = nullptr;
    /// The other collider's rigid body, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// A point of the contact, world metres.
    Vec3 point;
    /// Contact normal in world space, pointing from the other collider towards the receiver.
    Vec3 normal;
    /// Velocity of the other side relative to the receiver just before the contact, m/s.
    Vec3 relativeVelocity;
};

}  // namespace platform
