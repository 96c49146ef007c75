// tween_components.h: registers the tween layer's component types for scene files.
#pragma once

namespace platform {
class ComponentRegistry;
void RegisterTweenComponents(ComponentRegistry& registry);
}  // namespace platform
