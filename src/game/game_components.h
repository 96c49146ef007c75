// game_components.h: registers every component type of the game (and of the engine layer's
// scene-facing components) with the engine, so scene files can name them.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game {

/// Adds the game's component types (and the kit's) to `registry`.
void RegisterGameComponents(platform::ComponentRegistry& registry);

}  // namespace game
