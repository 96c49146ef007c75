/*
 * Passes a joint's lifetime and settings on to the physics scene that holds it. OnEnable registers
 * the joint; disabling, destroying and the destructor each take it out again. link_->scene is
 * non-null just while the joint is registered, so a repeated removal does nothing. Setters store
 * their value and call Changed, which reaches the scene only during that time.
 */
#include "platform/physics/joints.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

Joint::Joint() : link_(std::make_unique<detail::JointLink>()) {}

Joint::~Joint() {
    if (link_->scene) link_->scene->RemoveJoint(*this);
}

void Joint::Changed() {
    if (link_->scene) link_->scene->JointChanged(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = RefTo(body);
    // Records that a body was asked for, so its later loss is not read as a joint to the world.
    // Passing null clears this.
    link_->connectedWasSet = body != nullptr;
    Changed();
}

void Joint::SetAnchor(Vec3 localAnchor) {
    anchor_ = localAnchor;
    Changed();
}

void Joint::SetAxis(Vec3 localAxis) {
    axis_ = localAxis;
    Changed();
}

void Joint::SetBreakForce(float newtons) {
    breakForce_ = newtons;
    Changed();
}

void Joint::SetBreakTorque(float newtonMetres) {
    breakTorque_ = newtonMetres;
    Changed();
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Changed();
}

Rigidbody* Joint::body() const {
    return GetComponent<Rigidbody>();
}

bool Joint::isHolding() const {
    // Applies pending changes first, so a joint enabled just now can already count as holding.
    if (link_->scene) link_->scene->Flush();
    return link_->constraint != nullptr;
}

void Joint::Fields(FieldVisitor& v) {
    v("connectedBody", connectedBody_);
    v("anchor", anchor_);
    v("axis", axis_);
    v("breakForce", breakForce_);
    v("breakTorque", breakTorque_);
    v("enableCollision", enableCollision_);
}

void Joint::OnEnable() {
    engine().Module<PhysicsWorld>().scene().AddJoint(*this);
}

void Joint::OnDisable() {
    if (link_->scene) link_->scene->RemoveJoint(*this);
}

void Joint::OnDestroy() {
    if (link_->scene) link_->scene->RemoveJoint(*this);
}

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    Changed();
}

void HingeJoint::SetLimits(JointLimits limits) {
    limits_ = limits;
    Changed();
}

float HingeJoint::angle() const {
    const detail::JointLink& jl = detail::PhysicsScene::LinkOf(*this);
    auto* hinge = dynamic_cast<btHingeConstraint*>(jl.constraint.get());
    // Bullet reports radians. The cast gives null while no constraint exists, which leads to 0.
    return hinge ? hinge->getHingeAngle() * kRad2Deg : 0.f;
}

void HingeJoint::Fields(FieldVisitor& v) {
    Joint::Fields(v);
    v("useLimits", useLimits_);
    v("limits", limits_);
}

}  // namespace platform
