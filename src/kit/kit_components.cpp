#include "kit/kit_components.h"

#include "platform/engine/component_registry.h"

namespace KorvaneMediation {

void RegisterKitComponents(platform::ComponentRegistry& registry) {}

}  // namespace KorvaneMediation
