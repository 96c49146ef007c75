#include "platform/navigation/navigation_components.h"

#include "platform/engine/component_registry.h"

namespace platform {

void RegisterNavigationComponents(ComponentRegistry& registry) {}

}  // namespace platform
