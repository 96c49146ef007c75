#include "game/rewards/rewards_components.h"

#include "game/rewards/chest_and_key_button.h"
#include "game/rewards/chest_and_key_main_menu_button_check.h"
#include "game/rewards/chest_and_key_manager.h"
#include "game/rewards/daily_reward_btn_data.h"
#include "game/rewards/daily_reward_system.h"
#include "platform/engine/component_registry.h"

namespace game::rewards {

void RegisterRewardsComponents(platform::ComponentRegistry& registry) {
    registry.Register<DailyRewardSystem>("DailyRewardSystem");
    registry.Register<DailyRewardBtnData>("DailyRewardBtnData");
    registry.Register<ChestAndKeyManager>("ChestAndKeyManager");
    registry.Register<ChestAndKeyButton>("ChestAndKeyButton");
    registry.Register<ChestAndKeyMainMenuButtonCheck>("ChestAndKeyMainMenuButtonCheck");
}

}  // namespace game::rewards
