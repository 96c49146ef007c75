/*
 * Leaves the registry as it is: the registration body is empty.
 */
#include "platform/tween/tween_components.h"

#include "platform/engine/component_registry.h"

namespace platform {

void RegisterTweenComponents(ComponentRegistry& registry) {}

}  // namespace platform
