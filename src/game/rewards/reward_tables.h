// reward_tables.h: the reward content read from content/rewards/: the seven days of the daily
// calendar and the chest popup's prize tables with their stage values.
//
// File formats:
//
//   daily_rewards.json  {"days": [{"DayId": 1, "RewardTypeis": "Coin", "CoinsToBeAdded": 200},
//                                 {"DayId": 3, "RewardTypeis": "Weapon", "WeaponIdTobeAdded": 5},
//                                 {"DayId": 7, "RewardTypeis": "Pack", "CoinsToBeAdded": 1500,
//                                  "CharacterIdToBeAdded": 5, "WeaponIdTobeAdded": 6,
//                                  "BulletIdToBeAdded": 3}, ...]}          exactly seven days
//   chest_and_key.json  {"MultiplierValues": [1, 2, 3], "KeysToAddOnReward": [3, 3, 2],
//                        "tables": [{"Items": [{"ItemType": "Gold", "ItemAmount": 50}, ...],
//                                    "BestItemType": "Sniper", "BestItemIndex": 6,
//                                    "BestItemImage": "icon_gun_6"}, ...]}
//
// A prize table lists its prizes in reveal order, at least eight (the ninth chest holds the best
// item). One reader serves the runtime and `sniper content check`; every problem names the file
// and the field. Item indices are checked against the loadout catalogue by the content rules.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/rewards/reward_types.h"
#include "platform/engine/content_error.h"
#include "platform/engine/engine_module.h"
#include "platform/ui/sprite.h"

namespace game::rewards {

/// One calendar day's reward.
struct DailyRewardDay {
    int DayId = 0;
    RewardType RewardTypeis = RewardType::Coin;
    int CoinsToBeAdded = 0;
    int WeaponIdTobeAdded = 0;
    int CharacterIdToBeAdded = 0;
    int BulletIdToBeAdded = 0;
};

/// The number of calendar days.
inline constexpr int kDailyRewardDays = 7;

struct DailyRewardTable {
    std::vector<DailyRewardDay> days;
};

/// A prize of a chest (plain value record).
struct ChestAndKeyInfo {
    ChestAndKeyType ItemType = ChestAndKeyType::Gold;
    int ItemAmount = 0;
};

/// One prize table of the chest popup.
struct ChestAndKeyScriptable {
    /// The prizes in reveal order; at least eight.
    std::vector<ChestAndKeyInfo> Items;
    platform::Sprite BestItemImage;
    BestItemTypes BestItemType = BestItemTypes::Sniper;
    /// The best item's index in its shop catalogue.
    int BestItemIndex = 0;

    /// Entry `Index`'s type; Gold for an index outside the list.
    ChestAndKeyType GetIndexType(int Index) const;
    /// Entry `Index`'s amount; 0 for an index outside the list.
    int GetIndexAmmount(int Index) const;
};

/// The fewest prizes a table lists: one per chest before the best item.
inline constexpr int kChestPrizesBeforeBest = 8;

struct ChestAndKeyRewards {
    std::vector<ChestAndKeyScriptable> tables;
    /// Per stage: the multiplier of the closed chests' amounts and the keys a video adds.
    std::vector<int> MultiplierValues, KeysToAddOnReward;
};

/// The reward file named `name` in `contentDir`.
std::filesystem::path RewardsPath(const std::filesystem::path& contentDir, std::string_view name);

std::optional<DailyRewardTable> ReadDailyRewards(const std::filesystem::path& file,
                                                 std::vector<platform::ContentIssue>& issues);
std::optional<ChestAndKeyRewards> ReadChestAndKeyRewards(
    const std::filesystem::path& file, std::vector<platform::ContentIssue>& issues);
/// The readers above on a parsed document of file `file`; the result is usable whenever
/// `issues` stays empty.
DailyRewardTable ParseDailyRewards(const nlohmann::json& doc, const std::string& file,
                                   std::vector<platform::ContentIssue>& issues);
ChestAndKeyRewards ParseChestAndKeyRewards(const nlohmann::json& doc, const std::string& file,
                                           std::vector<platform::ContentIssue>& issues);

/// The run's reward files, each read once on first use.
class RewardTables : public platform::EngineModule {
public:
    explicit RewardTables(platform::Engine& engine) : EngineModule(engine) {}
    static RewardTables& Of(platform::Engine& engine);

    /// The calendar file `name`; nullptr (after logging every problem once) when unusable.
    const DailyRewardTable* Daily(std::string_view name);
    /// The prize file `name`; nullptr (after logging every problem once) when unusable.
    const ChestAndKeyRewards* Chest(std::string_view name);

private:
    std::map<std::string, std::unique_ptr<DailyRewardTable>, std::less<>> daily_;
    std::map<std::string, std::unique_ptr<ChestAndKeyRewards>, std::less<>> chest_;
};

}  // namespace game::rewards
