// haptics_components.h: registers the haptics layer's component types for scene files.
#pragma once

namespace platform {
class ComponentRegistry;
void RegisterHapticsComponents(ComponentRegistry& registry);
}  // namespace platform
