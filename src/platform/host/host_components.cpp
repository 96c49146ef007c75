/*
 * Registers no component types: the registry is left exactly as passed in.
 */
#include "platform/host/host_components.h"

#include "platform/engine/component_registry.h"

namespace platform {

void RegisterHostComponents(ComponentRegistry& registry) {}

}  // namespace platform
