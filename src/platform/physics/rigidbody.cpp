/*
 * Keeps a body's settings in its own fields and its motion in a Bullet body reached through link_.
 * OnEnable hands the body to the world's scene, and a non-null link_->scene is the test used
 * before anything is reported to that scene. Setters store the new value first and then notify, so
 * the scene finds it already in place. Forces are dropped without a scene or while kinematic,
 * whereas velocities go straight to the Bullet body. Poses are read from Bullet while the body is
 * in the world and from the transform otherwise.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_world.h"

namespace platform {

namespace {
// Bullet treats a mass of zero as a static body, so the mass is kept just above it: SetMass(0)
// stores 0.000001 kg.
constexpr float kMinMass = 1e-6f;
}

Rigidbody::Rigidbody() : link_(std::make_unique<detail::BodyLink>()) {}

// Runs before link_ is destroyed, so the scene can still reach the Bullet body while removing it.
Rigidbody::~Rigidbody() {
    if (link_->scene) link_->scene->RemoveBody(*this);
}

// Passes false where SetKinematic passes true: these settings do not switch the body between
// dynamic and kinematic.
void Rigidbody::ApplyMotionSettings() {
    if (link_->scene) link_->scene->BodySettingsChanged(*this, false);
}

void Rigidbody::SetMass(float kilograms) {
    mass_ = std::max(kilograms, kMinMass);
    ApplyMotionSettings();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.f);
    ApplyMotionSettings();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.f);
    ApplyMotionSettings();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplyMotionSettings();
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Without this return, repeating SetKinematic(false) on a moving dynamic body would stop it
    // dead.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (!kinematic) {
        // The velocity Bullet derived from the kinematic moves is not the body's own.
        link_->rb->setLinearVelocity(btVector3(0, 0, 0));
        link_->rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    if (link_->scene) link_->scene->BodySettingsChanged(*this, true);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    ApplyMotionSettings();
}

Vec3 Rigidbody::velocity() const {
    return detail::FromBt(link_->rb->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vec3 metresPerSecond) {
    if (isKinematic_) return;
    // The factor multiplies axis by axis, so an axis with factor 0 loses its part: (3, 5, 0) with
    // factor (1, 0, 1) becomes (3, 0, 0).
    link_->rb->setLinearVelocity(detail::ToBt(metresPerSecond) * link_->rb->getLinearFactor());
    // Bullet does not wake a body when its velocity is set. Zero is left out so that stopping a
    // resting body lets it sleep on.
    if (metresPerSecond != Vec3{}) link_->rb->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return detail::FromBt(link_->rb->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vec3 radiansPerSecond) {
    if (isKinematic_) return;
    link_->rb->setAngularVelocity(detail::ToBt(radiansPerSecond) * link_->rb->getAngularFactor());
    if (radiansPerSecond != Vec3{}) link_->rb->activate(true);
}

Vec3 Rigidbody::position() const {
    if (!link_->inWorld) return transform().position();
    const btTransform& wt = link_->rb->getWorldTransform();
    Quat rot = detail::FromBt(wt.getRotation());
    // Bullet's origin is the centre of mass, so the rotated offset is taken off to get the
    // object's origin. With com (0, 1, 0), Bullet's origin at (0, 5, 0) and no rotation, the
    // result is (0, 4, 0).
    return detail::FromBt(wt.getOrigin()) - rot * link_->com;
}

Quat Rigidbody::rotation() const {
    if (!link_->inWorld) return transform().rotation();
    return detail::FromBt(link_->rb->getWorldTransform().getRotation()).Normalized();
}

void Rigidbody::MovePosition(Vec3 worldPosition) {
    // The transform is written before the sync so that the sync finds the new position; without a
    // scene only the transform moves.
    transform().SetPosition(worldPosition);
    if (link_->scene) link_->scene->SyncBodyNow(*this);
}

void Rigidbody::MoveRotation(Quat worldRotation) {
    transform().SetRotation(worldRotation);
    if (link_->scene) link_->scene->SyncBodyNow(*this);
}

Vec3 Rigidbody::centerOfMass() const {
    // Pending collider changes can shift the centre, so they are settled before it is read; this
    // const getter can therefore cause work in the scene.
    if (link_->scene) link_->scene->Flush();
    return link_->com;
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (link_->scene) link_->scene->Flush();
    if (!link_->inWorld) return transform().TransformPoint(link_->com);
    return detail::FromBt(link_->rb->getWorldTransform().getOrigin());
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!link_->scene || isKinematic_) return;
    btRigidBody& rb = *link_->rb;
    btVector3 f = detail::ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass, so multiplying by it first cancels it. VelocityChange
            // below does the same: 3 m/s on a 4 kg body is an impulse of 12, and 12 / 4 gives 3
            // again.
            rb.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb.applyCentralImpulse(f * mass_);
            break;
    }
    // A sleeping body is not integrated, so the push would have no effect without this. It also
    // runs for a zero force, unlike in SetVelocity.
    rb.activate(true);
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!link_->scene || isKinematic_) return;
    btRigidBody& rb = *link_->rb;
    btVector3 t = detail::ToBt(torque);
    // Angular counterpart of multiplying by the mass: inverting the inverse inertia gives the
    // inertia itself. With an inverse of 0.5 about x, a change of 3 rad/s needs 6, which Bullet
    // turns back into 3. A singular matrix cannot be inverted and yields no torque.
    auto inertiaTimes = [&](const btVector3& v) {
        btMatrix3x3 inv = rb.getInvInertiaTensorWorld();
        return inv.determinant() != 0 ? inv.inverse() * v : btVector3(0, 0, 0);
    };
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            rb.applyTorque(inertiaTimes(t));
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb.applyTorqueImpulse(inertiaTimes(t));
            break;
    }
    rb.activate(true);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!link_->scene || isKinematic_) return;
    // The arm below is measured from the centre of mass, which a pending collider change may still
    // move.
    link_->scene->Flush();
    btRigidBody& rb = *link_->rb;
    btVector3 f = detail::ToBt(force);
    btVector3 arm = detail::ToBt(worldPoint) - rb.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            rb.applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(f, arm);
            break;
        // Only the mass is cancelled here; the spin caused by the arm still depends on the body's
        // inertia.
        case ForceMode::VelocityChange:
            rb.applyImpulse(f * mass_, arm);
            break;
    }
    rb.activate(true);
}

// Strength uses the true distance to the blast, direction the lowered centre. With force 100,
// radius 8, modifier 3, the blast at the origin and the body at (4, 0, 0), the falloff is 0.5 and
// the direction (0.8, 0.6, 0), giving (40, 30, 0).
Vec3 ExplosionPush(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                   float upwardsModifier, Vec3 centerOfMass) {
    float distance = Distance(centerOfMass, explosionPosition);
    float falloff = 1.f;
    if (explosionRadius > 0) {
        if (distance >= explosionRadius) return {};
        falloff = 1.f - distance / explosionRadius;
    }
    Vec3 from = explosionPosition - Vec3::Up() * upwardsModifier;
    Vec3 direction = (centerOfMass - from).Normalized();
    if (direction == Vec3{}) direction = Vec3::Up();  // a blast right at the centre lifts
    return direction * (explosionForce * falloff);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vec3 explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (!link_->scene || isKinematic_) return;
    Vec3 push = ExplosionPush(explosionForce, explosionPosition, explosionRadius, upwardsModifier,
                              worldCenterOfMass());
    // AddForce wakes the body even for a zero force, so bodies out of range are skipped and stay
    // asleep.
    if (push != Vec3{}) AddForce(push, mode);
}

bool Rigidbody::IsSleeping() const {
    // Kinematic bodies and bodies outside the world report false.
    return link_->inWorld && !isKinematic_ && !link_->rb->isActive();
}

void Rigidbody::WakeUp() {
    if (!isKinematic_) link_->rb->activate(true);
}

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    // Velocities are cleared so that the body is at rest when it is marked asleep.
    link_->rb->setLinearVelocity(btVector3(0, 0, 0));
    link_->rb->setAngularVelocity(btVector3(0, 0, 0));
    link_->rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::Fields(FieldVisitor& v) {
    v("mass", mass_);
    v("drag", drag_);
    v("angularDrag", angularDrag_);
    v("useGravity", useGravity_);
    v("isKinematic", isKinematic_);
    v("constraints", constraints_);
}

void Rigidbody::OnEnable() {
    // A mass written through Fields has not passed through SetMass, so the limit is applied again
    // before the scene takes the body.
    mass_ = std::max(mass_, kMinMass);
    engine().Module<PhysicsWorld>().scene().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (link_->scene) link_->scene->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    if (link_->scene) link_->scene->RemoveBody(*this);
}

}  // namespace platform
