/*
 * Leaves the registry it is given unchanged; no types are added.
 */
#include "platform/haptics/haptics_components.h"

#include "platform/engine/component_registry.h"

namespace platform {

void RegisterHapticsComponents(ComponentRegistry& registry) {}

}  // namespace platform
