// The reward files' reader and rules: each broken file names its file and the field at fault;
// the shipped files pass.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "game/rewards/reward_tables.h"
#include "game/rewards/rewards_content_rules.h"
#include "support/temp_dir.h"

namespace {

using game::rewards::ReadChestAndKeyRewards;
using game::rewards::ReadDailyRewards;

// Feeds the daily and the chest-and-key readers small JSON texts, each with one thing wrong, and
// then runs the content check over the shipped folder and over a temporary one. Coins and Prizes
// build the valid entries around the fault: Coins(2) gives two coin days of 100 and 200, joined by
// a comma, without the enclosing brackets. Problems come back as issues with a file and a field,
// and the tests look for the expected field among them.
std::string Coins(int n) {
    std::string days;
    for (int i = 0; i < n; ++i)
        days += fmt::format("{}{{\"RewardTypeis\": \"Coin\", \"CoinsToBeAdded\": {}}}",
                            i ? ", " : "", 100 * (i + 1));
    return days;
}

// Returns the entries without brackets, so a case can append one of its own: Prizes(2) gives gold
// prizes of 10 and 20. The comma goes before each entry but the first.
std::string Prizes(int n) {
    std::string items;
    for (int i = 0; i < n; ++i)
        items += fmt::format("{}{{\"ItemType\": \"Gold\", \"ItemAmount\": {}}}", i ? ", " : "",
                             10 * (i + 1));
    return items;
}

struct BrokenCase {
    const char* name;
    // Chooses the reader: true for daily rewards, false for chest and key rewards.
    bool daily;
    std::string text;
    const char* field;  // the field the problem names
};

class BrokenRewardFile : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenRewardFile, NamesFileAndField) {
    const BrokenCase& c = GetParam();
    testing_support::TempDir dir("rewards");
    const auto file = dir.Write("r.json", c.text);
    std::vector<platform::ContentIssue> issues;
    // The returned tables are ignored, since only the issues matter here.
    if (c.daily)
        ReadDailyRewards(file, issues);
    else
        ReadChestAndKeyRewards(file, issues);
    ASSERT_FALSE(issues.empty());
    std::vector<std::string> fields;
    // Every issue must name this file, but one matching field is enough, as a single fault may be
    // reported in more than one place.
    for (auto& issue : issues) {
        EXPECT_EQ(issue.file, file.string());
        fields.push_back(issue.field);
    }
    EXPECT_NE(std::find(fields.begin(), fields.end(), c.field), fields.end())
        << fmt::format("{}", fmt::join(fields, ", "));
}

// Coins(6) fills days 0 to 5 correctly, so an added seventh day is days[6] and the fault lies
// there. Likewise Prizes(7) is one short by itself, while Prizes(7) with the BestItem entry has
// the full eight, which leaves the type of Items[7] as the fault. Key counts of 3 stand in the
// other chest cases; 4 is the one refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRewardFile,
    testing::Values(
        BrokenCase{"SixDays", true, "{\"days\": [" + Coins(6) + "]}", "days"},
        BrokenCase{"UnknownKind", true,
                   "{\"days\": [" + Coins(6) + ", {\"RewardTypeis\": \"Gems\"}]}",
                   "days[6].RewardTypeis"},
        BrokenCase{"CoinDayWithAGun", true,
                   "{\"days\": [" + Coins(6) +
                       ", {\"RewardTypeis\": \"Coin\", \"CoinsToBeAdded\": 5, "
                       "\"WeaponIdTobeAdded\": 2}]}",
                   "days[6].WeaponIdTobeAdded"},
        BrokenCase{"PackWithoutItsBullet", true,
                   "{\"days\": [" + Coins(6) +
                       ", {\"RewardTypeis\": \"Pack\", \"CoinsToBeAdded\": 5, "
                       "\"WeaponIdTobeAdded\": 2, \"CharacterIdToBeAdded\": 1}]}",
                   "days[6].BulletIdToBeAdded"},
        BrokenCase{"SevenPrizes", false,
                   "{\"MultiplierValues\": [1], \"KeysToAddOnReward\": [3], \"tables\": "
                   "[{\"BestItemType\": \"Sniper\", \"BestItemIndex\": 1, \"BestItemImage\": "
                   "\"icon_gun_1\", \"Items\": [" +
                       Prizes(7) + "]}]}",
                   "tables[0].Items"},
        BrokenCase{"NoStages", false,
                   "{\"MultiplierValues\": [], \"KeysToAddOnReward\": [3], \"tables\": []}",
                   "MultiplierValues"},
        BrokenCase{"TooManyKeys", false,
                   "{\"MultiplierValues\": [1], \"KeysToAddOnReward\": [4], \"tables\": "
                   "[{\"BestItemType\": \"Sniper\", \"BestItemIndex\": 1, \"BestItemImage\": "
                   "\"icon_gun_1\", \"Items\": [" +
                       Prizes(8) + "]}]}",
                   "KeysToAddOnReward[0]"},
        BrokenCase{"BestItemPrizeInTheList", false,
                   "{\"MultiplierValues\": [1], \"KeysToAddOnReward\": [3], \"tables\": "
                   "[{\"BestItemType\": \"Sniper\", \"BestItemIndex\": 1, \"BestItemImage\": "
                   "\"icon_gun_1\", \"Items\": [" +
                       Prizes(7) + ", {\"ItemType\": \"BestItem\", \"ItemAmount\": 1}]}]}",
                   "tables[0].Items[7].ItemType"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST(RewardContent, TheShippedFilesPass) {
    auto issues = game::rewards::CheckRewardsContent(SNIPER_CONTENT_DIR);
    for (auto& issue : issues)
        ADD_FAILURE() << issue.ToString();
}

// Both files are well formed, but weapon 99 and bullet 40 are not in the catalogue, which shows
// only when the files are checked against it.
TEST(RewardContent, ItemsOutsideTheCatalogueAreNamed) {
    testing_support::TempDir dir("rewards");
    std::filesystem::create_directories(dir.path() / "catalogues");
    // The shipped catalogue is copied in, so the ids are judged against the real items. Its folder
    // has to exist first, because copy_file does not create it.
    std::filesystem::copy_file(
        std::filesystem::path(SNIPER_CONTENT_DIR) / "catalogues" / "loadout.json",
        dir.path() / "catalogues" / "loadout.json");
    dir.Write("rewards/daily_rewards.json",
              "{\"days\": [" + Coins(6) +
                  ", {\"RewardTypeis\": \"Weapon\", \"WeaponIdTobeAdded\": 99}]}");
    dir.Write("rewards/chest_and_key.json",
              "{\"MultiplierValues\": [1], \"KeysToAddOnReward\": [3], \"tables\": "
              "[{\"BestItemType\": \"Bullet\", \"BestItemIndex\": 40, \"BestItemImage\": "
              "\"icon_gun_1\", \"Items\": [" +
                  Prizes(8) + "]}]}");
    std::vector<std::string> fields;
    for (auto& issue : game::rewards::CheckRewardsContent(dir.path()))
        fields.push_back(issue.field);
    // Besides the two ids, the check must also report "days" for the list as a whole. Further
    // issues would not fail the test, as each field is only looked for.
    for (const char* field : {"days[6].WeaponIdTobeAdded", "tables[0].BestItemIndex", "days"})
        EXPECT_NE(std::find(fields.begin(), fields.end(), field), fields.end())
            << field << " in " << fmt::format("{}", fmt::join(fields, ", "));
}

}  // namespace
