/*
 * Adds the Camera component to the given registry under the name "Camera".
 */
#include "platform/camera/camera_components.h"

#include "platform/camera/camera.h"
#include "platform/engine/component_registry.h"

namespace platform {

void RegisterCameraComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
}

}  // namespace platform
