#include "platform/camera/camera_components.h"

#include "platform/engine/component_registry.h"

namespace platform {

void RegisterCameraComponents(ComponentRegistry& registry) {}

}  // namespace platform
