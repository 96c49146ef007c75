/*
 * Leaves the registry as it is: the device layer adds no component types.
 */
#include "platform/device/device_components.h"

#include "platform/engine/component_registry.h"

namespace platform {

void RegisterDeviceComponents(ComponentRegistry& registry) {}

}  // namespace platform
