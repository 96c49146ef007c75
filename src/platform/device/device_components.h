// device_components.h: registers the device layer's component types for scene files.
#pragma once

namespace platform {
class ComponentRegistry;
void RegisterDeviceComponents(ComponentRegistry& registry);
}  // namespace platform
