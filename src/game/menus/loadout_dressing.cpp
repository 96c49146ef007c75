#include "game/menus/loadout_dressing.h"

namespace game::menus {

void DressParts(const std::vector<platform::Ref<platform::GameObject>>& parts,
                const LoadoutMaterial& material, RendererKind kind) {
    // The engine has no renderer components: every object is one without a renderer.
    (void)parts;
    (void)material;
    (void)kind;
}

}  // namespace game::menus
