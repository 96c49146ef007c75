// animation_components.h: registers the animation layer's component types for scene files.
#pragma once

namespace platform {
class ComponentRegistry;
void RegisterAnimationComponents(ComponentRegistry& registry);
}  // namespace platform
