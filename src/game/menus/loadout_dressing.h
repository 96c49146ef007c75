// loadout_dressing.h: puts an item's material on the renderers of a set of objects (the lobby
// character and gun, the player rig's body, gun and bullet).
//
// A character takes its outfit on its figure's clothes (face, hands and gear keep theirs). A gun
// or bullet takes its material on the mesh renderer, and so do the renderer's parts that wore the
// renderer's own material until then; parts of another material (a scope's glass, a bullet's
// tip) keep theirs.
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
