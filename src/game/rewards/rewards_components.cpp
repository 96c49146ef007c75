#include "game/rewards/rewards_components.h"

#include "game/rewards/daily_reward_btn_data.h"
#include "game/rewards/daily_reward_system.h"
#include "platform/engine/component_registry.h"

namespace game::rewards {

void RegisterRewardsComponents(platform::ComponentRegistry& registry) {
    registry.Register<DailyRewardSystem>("DailyRewardSystem");
    registry.Register<DailyRewardBtnData>("DailyRewardBtnData");
}

}  // namespace game::rewards
