#include "platform/effects/effects_components.h"

#include "platform/engine/component_registry.h"

namespace platform {

void RegisterEffectsComponents(ComponentRegistry& registry) {}

}  // namespace platform
