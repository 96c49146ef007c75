// loadout_dressing.h: puts an item's material on the renderers of a set of objects (the lobby
// character and gun, the player rig's gun and bullets).
#pragma once

#include <vector>

#include "game/menus/loadout_types.h"
#include "platform/engine/game_object.h"

namespace game::menus {

/// Which renderer of an object takes the material.
enum class RendererKind { Skinned, Mesh };

/// Gives the renderer of `kind` on each object `material`; objects without one are skipped, and
/// so is an empty material.
void DressParts(const std::vector<platform::Ref<platform::GameObject>>& parts,
                const LoadoutMaterial& material, RendererKind kind);

}  // namespace game::menus
