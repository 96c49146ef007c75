#include "game/enemies/enemies_components.h"

#include "game/enemies/simple_enemy.h"
#include "platform/engine/component_registry.h"

namespace game::enemies {

void RegisterEnemiesComponents(platform::ComponentRegistry& registry) {
    registry.Register<SimpleEnemy>("SimpleEnemy");
}

}  // namespace game::enemies
