// player_components.h: registers the player's types so scene and template files can name them.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game::player {

void RegisterPlayerComponents(platform::ComponentRegistry& registry);

}  // namespace game::player
