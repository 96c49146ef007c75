// core_components.h: registers the game core's component types so scene files can name them.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game::core {

void RegisterCoreComponents(platform::ComponentRegistry& registry);

}  // namespace game::core
