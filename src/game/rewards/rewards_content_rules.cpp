/*
 * Gathers the problems of the reward files into one list instead of stopping at the first. The
 * loadout catalogue is read before anything else and passed by pointer to the daily and chest
 * checks, which read their own file and append to the shared list. A null catalogue means the
 * files are still read but their item indexes are not compared. A last pass over the folder looks
 * for JSON files with unknown names.
 */
#include "game/rewards/rewards_content_rules.h"

#include <algorithm>
#include <set>
#include <string>

#include "game/menus/loadout_catalogue.h"
#include "game/rewards/reward_tables.h"

namespace game::rewards {

namespace {

// These names carry no extension because the folder pass compares them with file stems. The
// message there spells the names out again, so a new reward file needs a change in both places.
constexpr std::string_view kDailyFile = "daily_rewards";
constexpr std::string_view kChestFile = "chest_and_key";
// Read and checked with the mission's rewards (mission_reward_rules.h).
constexpr std::string_view kPerkFile = "perk_offers";
constexpr std::string_view kCatalogue = "loadout";

// Valid indexes run from 0 to size - 1: with 5 items 4 passes, while 5 and -1 fail. An empty list
// accepts no index.
bool InList(int index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) < size;
}

// Checks both directions: each item a day grants must exist in the catalogue, and each item sold
// only as a daily reward must be granted by a day.
void CheckDaily(const std::filesystem::path& file, const menus::LoadoutCatalogue* items,
                std::vector<platform::ContentIssue>& issues) {
    auto table = ReadDailyRewards(file, issues);
    if (!table || !items) return;
    auto issue = [&](size_t day, std::string field, std::string message) {
        issues.push_back(
            {file.string(), "", "days[" + std::to_string(day) + "]." + field, std::move(message)});
    };
    std::set<int> guns, outfits, bullets;
    for (size_t i = 0; i < table->days.size(); ++i) {
        const DailyRewardDay& d = table->days[i];
        // A coin day grants no item, so its item indexes are neither checked nor counted as
        // granted.
        if (d.RewardTypeis == RewardType::Coin) continue;
        // Recorded before the range check; an index outside the catalogue does no harm in the set,
        // since the lookup below asks only for indexes that exist.
        guns.insert(d.WeaponIdTobeAdded);
        if (!InList(d.WeaponIdTobeAdded, items->guns.size()))
            issue(i, "WeaponIdTobeAdded", "is no gun of the loadout catalogue");
        // A weapon day ends here. A pack day grants the gun together with an outfit and a bullet,
        // so it goes on to those two.
        if (d.RewardTypeis != RewardType::Pack) continue;
        outfits.insert(d.CharacterIdToBeAdded);
        bullets.insert(d.BulletIdToBeAdded);
        if (!InList(d.CharacterIdToBeAdded, items->outfits.size()))
            issue(i, "CharacterIdToBeAdded", "is no outfit of the loadout catalogue");
        if (!InList(d.BulletIdToBeAdded, items->bullets.size()))
            issue(i, "BulletIdToBeAdded", "is no bullet of the loadout catalogue");
    }
    // An item the shop sells only as a daily reward must be one: else nobody could get it.
    auto granted = [&](const std::vector<menus::BtnType>& buttons, const std::set<int>& given,
                       std::string_view kind) {
        // The position of a button is also the item's index: if buttons[4] is DailyRewardPurchase,
        // then 4 must be in the set of given items.
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i] == menus::BtnType::DailyRewardPurchase &&
                !given.contains(static_cast<int>(i)))
                issues.push_back({file.string(), "", "days",
                                  "no day grants " + std::string(kind) + " " + std::to_string(i) +
                                      ", which the shop offers only as a daily reward"});
    };
    granted(items->outfitButtons, outfits, "outfit");
    granted(items->gunButtons, guns, "gun");
    granted(items->bulletButtons, bullets, "bullet");
}

void CheckChest(const std::filesystem::path& file, const menus::LoadoutCatalogue* items,
                std::vector<platform::ContentIssue>& issues) {
    auto rewards = ReadChestAndKeyRewards(file, issues);
    if (!rewards || !items) return;
    for (size_t i = 0; i < rewards->tables.size(); ++i) {
        const ChestAndKeyScriptable& t = rewards->tables[i];
        // Starts at 0 so that a type value matching no case below fails the index check instead of
        // passing.
        size_t size = 0;
        std::string_view kind;
        switch (t.BestItemType) {
            case BestItemTypes::Character:
                size = items->outfits.size(), kind = "outfit";
                break;
            case BestItemTypes::Sniper:
                size = items->guns.size(), kind = "gun";
                break;
            case BestItemTypes::Bullet:
                size = items->bullets.size(), kind = "bullet";
                break;
        }
        if (!InList(t.BestItemIndex, size))
            issues.push_back({file.string(), "", "tables[" + std::to_string(i) + "].BestItemIndex",
                              "is no " + std::string(kind) + " of the loadout catalogue"});
    }
}

}  // namespace

std::vector<platform::ContentIssue> CheckRewardsContent(const std::filesystem::path& contentDir) {
    std::vector<platform::ContentIssue> issues;
    // Kept apart from the returned list. A single entry here also turns the catalogue pointer
    // null, so indexes are not judged against lists that were read with errors.
    std::vector<platform::ContentIssue> catalogueIssues;
    auto items =
        menus::ReadLoadoutCatalogue(menus::CataloguePath(contentDir, kCatalogue), catalogueIssues);
    // The catalogue's own problems are the menu rules' to report.
    const menus::LoadoutCatalogue* catalogue = items && catalogueIssues.empty() ? &*items : nullptr;
    CheckDaily(RewardsPath(contentDir, kDailyFile), catalogue, issues);
    CheckChest(RewardsPath(contentDir, kChestFile), catalogue, issues);
    // With an error code, a folder that cannot be opened yields an end iterator instead of an
    // exception, and the loop body does not run.
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(contentDir / "rewards", ec)) {
        // Only entries directly in the folder with the extension .json are judged: bonus.json is
        // reported, notes.txt is passed over.
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".json" && stem != kDailyFile && stem != kChestFile &&
            stem != kPerkFile)
            issues.push_back({entry.path().string(), "", "",
                              "is no reward file (daily_rewards, chest_and_key or perk_offers)"});
    }
    return issues;
}

}  // namespace game::rewards
