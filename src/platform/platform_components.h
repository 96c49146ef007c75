// platform_components.h: registers every component type of the engine layer.
#pragma once

namespace platform {
class ComponentRegistry;
void RegisterPlatformComponents(ComponentRegistry& registry);
}  // namespace platform
