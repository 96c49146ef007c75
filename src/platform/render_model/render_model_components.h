// render_model_components.h: registers the render descriptions for scene files.
#pragma once

namespace platform {
class ComponentRegistry;
void RegisterRenderModelComponents(ComponentRegistry& registry);
}  // namespace platform
