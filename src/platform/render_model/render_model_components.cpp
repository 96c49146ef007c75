/*
 * Ties the component type names used in scene files to their classes, so that the registry can
 * create them by name.
 */
#include "platform/render_model/render_model_components.h"

#include "platform/engine/component_registry.h"
#include "platform/render_model/figure_renderer.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/render_model/scene_lighting.h"
#include "platform/render_model/scope_overlay.h"

namespace platform {

void RegisterRenderModelComponents(ComponentRegistry& registry) {
    // These strings are part of the content format: the content check compares "MeshRenderer" and
    // "FigureRenderer" literally, so renaming one means changing both places and the content.
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<FigureRenderer>("FigureRenderer");
    registry.Register<SceneLighting>("SceneLighting");
    registry.Register<ScopeOverlay>("ScopeOverlay");
}

}  // namespace platform
