#include "platform/input/input_components.h"

#include "platform/engine/component_registry.h"

namespace platform {

void RegisterInputComponents(ComponentRegistry& registry) {}

}  // namespace platform
