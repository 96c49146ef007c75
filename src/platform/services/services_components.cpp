/*
 * Leaves the registry untouched: the services layer contributes no scene component types.
 */
#include "platform/services/services_components.h"

#include "platform/engine/component_registry.h"

namespace platform {

void RegisterServicesComponents(ComponentRegistry& registry) {}

}  // namespace platform
