/*
 * Binds each reward component class to a string name in the component registry it is given. One
 * function holds all the bindings and keeps no state of its own, so adding a reward component
 * means adding its header above and a line to that function.
 */
#include "game/rewards/rewards_components.h"

#include "game/rewards/chest_and_key_button.h"
#include "game/rewards/chest_and_key_main_menu_button_check.h"
#include "game/rewards/chest_and_key_manager.h"
#include "game/rewards/daily_reward_btn_data.h"
#include "game/rewards/daily_reward_system.h"
#include "game/rewards/ads_overlay_script.h"
#include "game/rewards/banner_helper_script.h"
#include "game/rewards/chance_timeout_script.h"
#include "game/rewards/coin_anim.h"
#include "game/rewards/perk_bullet_manager.h"
#include "game/rewards/remove_ads_videos_script.h"
#include "game/rewards/victory_reward_multiplier.h"
#include "platform/engine/component_registry.h"

namespace game::rewards {

// Each string repeats its class name exactly, underscores included, as in "RemoveAdsVideos_Script"
// and "ChanceTimeout_Script". Renaming a class does not change its string, so the two have to be
// kept in step by hand.
void RegisterRewardsComponents(platform::ComponentRegistry& registry) {
    registry.Register<DailyRewardSystem>("DailyRewardSystem");
    registry.Register<DailyRewardBtnData>("DailyRewardBtnData");
    registry.Register<ChestAndKeyManager>("ChestAndKeyManager");
    registry.Register<ChestAndKeyButton>("ChestAndKeyButton");
    registry.Register<ChestAndKeyMainMenuButtonCheck>("ChestAndKeyMainMenuButtonCheck");
    registry.Register<PerkBulletManager>("PerkBulletManager");
    registry.Register<VictoryRewardMultiplier>("VictoryRewardMultiplier");
    registry.Register<CoinAnim>("CoinAnim");
    registry.Register<AdsOverlayScript>("AdsOverlayScript");
    registry.Register<BannerHelperScript>("BannerHelperScript");
    registry.Register<RemoveAdsVideos_Script>("RemoveAdsVideos_Script");
    registry.Register<ChanceTimeout_Script>("ChanceTimeout_Script");
}

}  // namespace game::rewards
