// mission_objects_components.h: registers the spawners and mission objects so scene and template
// files can name them.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game::mission_objects {

void RegisterMissionObjectsComponents(platform::ComponentRegistry& registry);

}  // namespace game::mission_objects
