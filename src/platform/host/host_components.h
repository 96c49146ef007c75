// host_components.h: registers the host layer's component types for scene files.
#pragma once

namespace platform {
class ComponentRegistry;
void RegisterHostComponents(ComponentRegistry& registry);
}  // namespace platform
