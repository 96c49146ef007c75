// menu_components.h: registers the main menu's, the shop's and the loadout's component types.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game::menus {

void RegisterMenuComponents(platform::ComponentRegistry& registry);

}  // namespace game::menus
