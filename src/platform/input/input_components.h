// input_components.h: registers the input layer's component types for scene files.
#pragma once

namespace platform {
class ComponentRegistry;
void RegisterInputComponents(ComponentRegistry& registry);
}  // namespace platform
