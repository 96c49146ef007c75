// effects_components.h: registers the effects layer's component types for scene files.
#pragma once

namespace platform {
class ComponentRegistry;
void RegisterEffectsComponents(ComponentRegistry& registry);
}  // namespace platform
