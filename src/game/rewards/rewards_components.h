// rewards_components.h: registers the reward features' component types (daily rewards, chest and
// key, perk bullets, the victory multiplier and coin burst, the game-side ad placements, the
// revive countdown).
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game::rewards {

void RegisterRewardsComponents(platform::ComponentRegistry& registry);

}  // namespace game::rewards
