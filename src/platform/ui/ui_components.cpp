#include "platform/ui/ui_components.h"

#include "platform/engine/component_registry.h"

namespace platform {

void RegisterUiComponents(ComponentRegistry& registry) {}

}  // namespace platform
