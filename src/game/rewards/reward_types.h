// reward_types.h: the enumerations of the daily-reward calendar and the chest-and-key bonus, with
// the values stored keys and content files rely on.
#pragma once

namespace game::rewards {

/// A day of the calendar; the value is what "Daily_Rewards" + day index stores.
enum class DailyRewardStatus { Next = 0, Claim = 1, Claimed = 2 };

/// What a calendar day grants.
enum class RewardType { Coin = 0, Weapon = 1, Pack = 2 };

/// What a chest of the popup holds.
enum class ChestAndKeyType { Gold = 0, Gold_Pro = 1, Med = 2, BestItem = 3 };

/// The shop catalogue of a prize table's best item.
enum class BestItemTypes { Character = 0, Sniper = 1, Bullet = 2 };

}  // namespace game::rewards
