// joints.h: joints that tie a Rigidbody to another one (or to the world): hinge and fixed.
//
// A joint sits on an object that has a Rigidbody. Its anchor is a point in that object's local
// space; the matching point on the connected body (or in the world, when no body is connected) is
// taken from where the two are whenever the joint comes into effect (on enabling, after a setting
// changed, when a body returns to the world), so the joint holds the bodies as they are then. It
// stays in effect while both bodies are in the world; a connected body that is inactive holds
// nothing until it returns, and one that was destroyed never becomes the world. Disabling or
// destroying the joint removes it from the world and wakes its bodies, which move freely from the
// next step on. A joint whose force or torque exceeds its break limit breaks: it is removed and its
// component destroyed. Connected bodies do not collide with each other unless enableCollision is
// set.
#pragma once

#include <limits>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/math/vector.h"

namespace platform {

class Rigidbody;
namespace detail {
struct JointLink;
class PhysicsScene;
}  // namespace detail

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    /// The body at the other end; none ties the joint's body to the world.
    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    /// Anchor point in the object's local space, metres.
    Vec3 anchor() const { return anchor_; }
    void SetAnchor(Vec3 localAnchor);
    /// Joint axis in the object's local space (the hinge axis).
    Vec3 axis() const { return axis_; }
    void SetAxis(Vec3 localAxis);
    /// Newtons; infinity never breaks.
    float breakForce() const { return breakForce_; }
    void SetBreakForce(float newtons);
    /// Newton metres; infinity never breaks.
    float breakTorque() const { return breakTorque_; }
    void SetBreakTorque(float newtonMetres);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    /// The Rigidbody on the joint's own object, or nullptr.
    Rigidbody* body() const;
    /// The joint holds its bodies now (both are in the world).
    bool isHolding() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Settings changed: the joint is rebuilt before the next step.
    void Changed();

private:
    friend class detail::PhysicsScene;
    Ref<Rigidbody> connectedBody_;
    Vec3 anchor_;
    Vec3 axis_ = Vec3::Right();
    float breakForce_ = std::numeric_limits<float>::infinity();
    float breakTorque_ = std::numeric_limits<float>::infinity();
    bool enableCollision_ = false;
    std::unique_ptr<detail::JointLink> link_;
};

/// Rotation limits of a hinge, degrees.
struct JointLimits {
    float min = 0;
    float max = 0;
    void Fields(FieldVisitor& v) {
        v("min", min);
        v("max", max);
    }
};

/// Lets the bodies turn about the joint axis through the anchor, and nothing else.
class HingeJoint : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    JointLimits limits() const { return limits_; }
    void SetLimits(JointLimits limits);
    /// Current angle about the axis relative to the start, degrees (0 while not holding).
    float angle() const;

    void Fields(FieldVisitor& v) override;

private:
    friend class detail::PhysicsScene;
    bool useLimits_ = false;
    JointLimits limits_;
};

/// Holds the two bodies in their relative pose.
class FixedJoint : public Joint {};

}  // namespace platform
