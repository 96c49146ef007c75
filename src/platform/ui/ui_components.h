// ui_components.h: registers the ui layer's component types for scene files.
#pragma once

namespace platform {
class ComponentRegistry;
void RegisterUiComponents(ComponentRegistry& registry);
}  // namespace platform
