// rigidbody.h: a body that the physics world moves (dynamic) or that follows its transform
// (kinematic).
//
// The body's shape is the compound of the solid colliders on its object and on descendants that
// have no nearer Rigidbody (see collider.h). Its centre of mass is the volume-weighted centre of
// those colliders. A dynamic body writes its world pose to its object's transform after every step;
// moving the transform of a dynamic body from code teleports it. A kinematic body is moved only by
// its transform (or MovePosition/MoveRotation) and pushes dynamic bodies without being pushed.
// Setting isKinematic takes effect at once: a body that starts kinematic hangs where it is until it
// is made dynamic, and then falls from the next step.
//
// Forces follow the usual modes: Force and Acceleration act over the next step (mass-dependent and
// not), Impulse and VelocityChange change the velocity at once. Velocity, forces and constraints
// are ignored while kinematic.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace platform {

namespace detail {
struct BodyLink;
class PhysicsScene;
}  // namespace detail

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

/// Degrees of freedom a body may not use (world axes); bit flags.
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
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

/// The push AddExplosionForce gives a body whose centre of mass is at `centerOfMass`.
Vec3 ExplosionPush(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                   float upwardsModifier, Vec3 centerOfMass);

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms (> 0).
    float mass() const { return mass_; }
    void SetMass(float kilograms);
    /// Linear drag, 1/s: each step scales the velocity by 1 - drag · dt (never below 0).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    /// Angular drag, 1/s, as `drag`.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    /// World velocity, m/s.
    Vec3 velocity() const;
    void SetVelocity(Vec3 metresPerSecond);
    /// World angular velocity, radians per second.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 radiansPerSecond);

    /// The body's world position and rotation (its object's pose as of the last step or sync).
    Vec3 position() const;
    Quat rotation() const;
    /// Moves the body (and its transform) now; a kinematic body sweeps there over the next step.
    void MovePosition(Vec3 worldPosition);
    void MoveRotation(Quat worldRotation);
    /// Centre of mass in the object's local frame (unscaled), metres.
    Vec3 centerOfMass() const;
    Vec3 worldCenterOfMass() const;

    /// World force, newtons (or per the mode), at the centre of mass.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// As AddForce, with the force in the body's local axes.
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    /// World torque, newton metres (or per the mode).
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// World force applied at a world point (adds the torque about the centre of mass).
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    /// A push away from `explosionPosition`. The force is `explosionForce` at the centre, falling
    /// off linearly with the distance of the body's centre of mass to zero at `explosionRadius`,
    /// and zero beyond it (a radius of 0 gives the full force at any distance). Its direction runs
    /// from the centre, lowered by `upwardsModifier` metres (which lifts the push), to the centre
    /// of mass.
    void AddExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class detail::PhysicsScene;
    void ApplyMotionSettings();

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    std::unique_ptr<detail::BodyLink> link_;
};

}  // namespace platform
