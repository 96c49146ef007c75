// navigation_components.h: registers the navigation layer's component types for scene files.
#pragma once

namespace platform {
class ComponentRegistry;
void RegisterNavigationComponents(ComponentRegistry& registry);
}  // namespace platform
