#include "platform/physics/physics_components.h"

#include "platform/engine/component_registry.h"

namespace platform {

void RegisterPhysicsComponents(ComponentRegistry& registry) {}

}  // namespace platform
