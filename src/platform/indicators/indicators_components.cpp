#include "platform/indicators/indicators_components.h"

#include "platform/engine/component_registry.h"

namespace platform {

void RegisterIndicatorsComponents(ComponentRegistry& registry) {}

}  // namespace platform
