#include "platform/animation/animation_components.h"

#include "platform/engine/component_registry.h"

namespace platform {

void RegisterAnimationComponents(ComponentRegistry& registry) {}

}  // namespace platform
