// daily_reward_btn_data.h: one day of the daily-reward calendar: its status, what it grants, and
// the three object lists that show it as upcoming, claimable or claimed.
//
// A Coin day plays its coin burst when it grants; a missing burst skips only the burst. The
// reward's picture and label are set by the calendar from its reward table.
#pragma once

#include <vector>

#include "game/rewards/reward_types.h"
#include "platform/engine/component.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace game::menus {
class CoinAnimPort;
}

namespace game::rewards {

class DailyRewardBtnData : public platform::Component {
public:
    DailyRewardStatus Rewardis = DailyRewardStatus::Next;
    /// Day label (content only).
    int DayId = 0;
    RewardType RewardTypeis = RewardType::Coin;
    /// Coins of Coin and Pack days.
    int CoinsToBeAdded = 0;
    /// Gun index of Weapon and Pack days.
    int WeaponIdTobeAdded = 0;
    /// Outfit index of Pack days.
    int CharacterIdToBeAdded = 0;
    /// Bullet index of Pack days.
    int BulletIdToBeAdded = 0;
    platform::Ref<platform::Button> ClaimBtn;
    /// The coin balance to refresh after coins are granted.
    platform::Ref<platform::Text> GoldText;
    std::vector<platform::Ref<platform::GameObject>> NextObjs, ClaimObjs, ClaimedObjs;
    /// Optional coin burst of a Coin day.
    platform::Ref<menus::CoinAnimPort> CoinStarter;
    /// The reward's picture and label, filled from the calendar's table.
    platform::Ref<platform::Image> RewardImage;
    platform::Ref<platform::Text> RewardText;

    /// Shows the list of the current status (and stops the coin burst).
    void SetDailyRewardStatus();
    void SetNext(bool Valx);
    void SetClaim(bool Valx);
    void SetClaimed(bool Valx);
    /// Grants the day's reward.
    void GiveRewardOnClaimBtn();

    void Start() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;
};

}  // namespace game::rewards
