/*
 * Binds component classes to fixed text names in the registry it is given; content refers to a
 * component by that text, so changing a string here breaks content that still uses the old one.
 */
#include "game/enemies/enemies_components.h"

#include "game/enemies/dummy_bullet_fire.h"
#include "game/enemies/enemy_dressing.h"
#include "game/enemies/enemy_status.h"
#include "platform/engine/component_registry.h"

namespace game::enemies {

void RegisterEnemiesComponents(platform::ComponentRegistry& registry) {
    registry.Register<EnemyStatus>("EnemyStatus");
    registry.Register<HumanEnemyItemRandomizor>("HumanEnemyItemRandomizor");
    registry.Register<IK>("IK");
    registry.Register<LookAtTargetObject_Script>("LookAtTargetObject_Script");
    registry.Register<DummyBulletFire>("DummyBulletFire");
    registry.Register<DummyBullet>("DummyBullet");
}

}  // namespace game::enemies
