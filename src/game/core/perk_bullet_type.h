// perk_bullet_type.h: the perk bullet of a shot. Chosen before a mission, carried by the firing
// system, applied by the enemies it kills.
#pragma once

namespace game::core {

enum class PerkBulletType { None = 0, Fire = 1, Ice = 2, Lighting = 3 };

}  // namespace game::core
