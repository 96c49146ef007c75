/*
 * Swaps the material on one kind of renderer per object and leaves objects without that renderer
 * untouched.
 */
#include "game/menus/loadout_dressing.h"

#include "platform/render_model/figure_renderer.h"
#include "platform/render_model/mesh_renderer.h"

namespace game::menus {

void DressParts(const std::vector<platform::Ref<platform::GameObject>>& parts,
                const LoadoutMaterial& material, RendererKind kind) {
    if (material.empty()) return;
    for (auto& part : parts) {
        platform::GameObject* object = part.get();
        if (!object) continue;
        if (kind == RendererKind::Skinned) {
            if (auto* figure = object->GetComponent<platform::FigureRenderer>())
                figure->material = material;
            continue;
        }
        auto* mesh = object->GetComponent<platform::MeshRenderer>();
        if (!mesh) continue;
        // Copied before the overwrite, since the loop needs the old material to tell which parts
        // shared it; a part with any other material stays as it is.
        const platform::Material before = mesh->material;
        mesh->material = material;
        for (platform::MeshPart& p : mesh->parts)
            if (p.material == before) p.material = material;
    }
}

}  // namespace game::menus
