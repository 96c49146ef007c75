// services_components.h: registers the services layer's component types for scene files.
#pragma once

namespace platform {
class ComponentRegistry;
void RegisterServicesComponents(ComponentRegistry& registry);
}  // namespace platform
