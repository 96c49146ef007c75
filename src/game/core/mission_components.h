// mission_components.h: registers the mission loader and session types so scene files can name
// them.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game::core {

void RegisterMissionComponents(platform::ComponentRegistry& registry);

}  // namespace game::core
