// indicators_components.h: registers the indicators layer's component types for scene files.
#pragma once

namespace platform {
class ComponentRegistry;
void RegisterIndicatorsComponents(ComponentRegistry& registry);
}  // namespace platform
