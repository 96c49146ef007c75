// camera_components.h: registers the camera layer's component types for scene files.
#pragma once

namespace platform {
class ComponentRegistry;
void RegisterCameraComponents(ComponentRegistry& registry);
}  // namespace platform
