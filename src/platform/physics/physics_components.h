// physics_components.h: registers the physics layer's component types for scene files.
#pragma once

namespace platform {
class ComponentRegistry;
void RegisterPhysicsComponents(ComponentRegistry& registry);
}  // namespace platform
