// enemies_components.h: registers the enemy types so scene and template files can name them.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game::enemies {

void RegisterEnemiesComponents(platform::ComponentRegistry& registry);

}  // namespace game::enemies
