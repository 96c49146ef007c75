// rewards_components.h: registers the reward features' component types (daily rewards, chest and
// key, and the other rewards of the menu and the mission).
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game::rewards {

void RegisterRewardsComponents(platform::ComponentRegistry& registry);

}  // namespace game::rewards
