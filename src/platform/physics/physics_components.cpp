/*
 * Registers the concrete colliders, the rigid body and the joints under string names; the bases
 * Collider and Joint get no entry here.
 */
#include "platform/physics/physics_components.h"

#include "platform/engine/component_registry.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_colliders.h"

namespace platform {

// Changing a string here breaks the match with scene files that use it.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<HingeJoint>("HingeJoint");
    registry.Register<FixedJoint>("FixedJoint");
}

}  // namespace platform
