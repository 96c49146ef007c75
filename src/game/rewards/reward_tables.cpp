/*
 * Turns the daily calendar and chest prize files into tables and keeps them for the run. The parse
 * functions wrap a document in a ContentNode, and ReadDaily or ReadChest walks it, noting problems
 * and carrying on so that one pass finds many. They return a table even when it has faults, so the
 * issue list must be looked at before the table is used. RewardTables does this through Load,
 * which caches the result by name and gives out null for a file with problems.
 */
#include "game/rewards/reward_tables.h"

#include "platform/engine/content_reader.h"
#include "platform/engine/engine.h"

namespace game::rewards {

namespace {

using platform::ContentName;
using platform::ContentNode;

constexpr int kMaxCoins = 1'000'000;
constexpr int kMaxItemIndex = 1000;
constexpr int kMaxMultiplier = 1000;
// A stage adds at most the three keys the popup shows.
constexpr int kMaxKeys = 3;

DailyRewardTable ReadDaily(const ContentNode& root) {
    DailyRewardTable t;
    if (!root.Object({"days"}) || !root.Require({"days"})) return t;
    for (const ContentNode& record : root.List("days")) {
        DailyRewardDay d;
        // The position supplies the starting day number: with two days already read, the third
        // record begins as day 3, and a DayId in the record is read over it.
        d.DayId = static_cast<int>(t.days.size()) + 1;
        if (record.Object({"DayId", "RewardTypeis", "CoinsToBeAdded", "WeaponIdTobeAdded",
                           "CharacterIdToBeAdded", "BulletIdToBeAdded"})) {
            // The result is ignored on purpose of completeness: a record without its kind still
            // has its other fields checked, as the Coin day that the default stands for.
            record.Require({"RewardTypeis"});
            record.Int("DayId", d.DayId, 1, 1000);
            record.Enum("RewardTypeis", d.RewardTypeis,
                        {ContentName<RewardType>{"Coin", RewardType::Coin},
                         ContentName<RewardType>{"Weapon", RewardType::Weapon},
                         ContentName<RewardType>{"Pack", RewardType::Pack}});
            // Each kind names exactly what it grants, so a slip (coins on a gun day) shows.
            switch (d.RewardTypeis) {
                case RewardType::Coin:
                    record.Require({"CoinsToBeAdded"});
                    // A Coin day must grant at least 1 coin, whereas a Pack accepts 0 because it
                    // grants other things as well.
                    record.Int("CoinsToBeAdded", d.CoinsToBeAdded, 1, kMaxCoins);
                    for (auto key :
                         {"WeaponIdTobeAdded", "CharacterIdToBeAdded", "BulletIdToBeAdded"})
                        if (record.Has(key)) record.Issue(key, "a Coin day grants no item");
                    break;
                case RewardType::Weapon:
                    record.Require({"WeaponIdTobeAdded"});
                    // Item indices start at 0, so 0 is a real item here and not a sign that the
                    // weapon is absent.
                    record.Int("WeaponIdTobeAdded", d.WeaponIdTobeAdded, 0, kMaxItemIndex);
                    for (auto key : {"CoinsToBeAdded", "CharacterIdToBeAdded", "BulletIdToBeAdded"})
                        if (record.Has(key)) record.Issue(key, "a Weapon day grants only its gun");
                    break;
                case RewardType::Pack:
                    // A pack has to spell out all four grants, so a forgotten one is reported
                    // instead of quietly becoming item 0.
                    record.Require({"CoinsToBeAdded", "WeaponIdTobeAdded", "CharacterIdToBeAdded",
                                    "BulletIdToBeAdded"});
                    record.Int("CoinsToBeAdded", d.CoinsToBeAdded, 0, kMaxCoins);
                    record.Int("WeaponIdTobeAdded", d.WeaponIdTobeAdded, 0, kMaxItemIndex);
                    record.Int("CharacterIdToBeAdded", d.CharacterIdToBeAdded, 0, kMaxItemIndex);
                    record.Int("BulletIdToBeAdded", d.BulletIdToBeAdded, 0, kMaxItemIndex);
                    break;
            }
        }
        // Faulty records are added too. This keeps the count equal to the number of records, so a
        // bad day does not also cause a wrong-length problem, and later days keep their positions.
        t.days.push_back(d);
    }
    // The length is judged only when "days" is an array; a value of another type would otherwise
    // also be reported as a calendar of 0 days.
    if (root.Has("days") && root.Child("days")->value().is_array() &&
        static_cast<int>(t.days.size()) != kDailyRewardDays)
        root.Issue("days", "lists " + std::to_string(t.days.size()) + " days; the calendar has " +
                               std::to_string(kDailyRewardDays));
    return t;
}

// Reads a list in which the position is the stage number. The bounds are inclusive and apply to
// each value.
std::vector<int> Stages(const ContentNode& root, std::string_view key, int min, int max) {
    std::vector<int> values;
    for (const ContentNode& item : root.List(key)) {
        // Each value starts at the minimum and is added whether or not it reads well, so a bad
        // entry for stage 1 does not shift stage 2 into its place.
        int v = min;
        item.AsInt(v, min, max);
        values.push_back(v);
    }
    if (root.Has(key) && root.Child(key)->value().is_array() && values.empty())
        root.Issue(key, "needs a value for stage 0 at least");
    return values;
}

ChestAndKeyRewards ReadChest(const ContentNode& root) {
    ChestAndKeyRewards r;
    // If a top-level key is missing or the shape is wrong, an empty result is returned at once,
    // with the reason left in the issues.
    if (!root.Object({"MultiplierValues", "KeysToAddOnReward", "tables"}) ||
        !root.Require({"MultiplierValues", "KeysToAddOnReward", "tables"}))
        return r;
    r.MultiplierValues = Stages(root, "MultiplierValues", 1, kMaxMultiplier);
    // 0 keys is allowed: the popup then offers only the way out.
    r.KeysToAddOnReward = Stages(root, "KeysToAddOnReward", 0, kMaxKeys);
    for (const ContentNode& record : root.List("tables")) {
        ChestAndKeyScriptable t;
        if (record.Object({"Items", "BestItemType", "BestItemIndex", "BestItemImage"})) {
            // As with the calendar, a missing key is noted and reading goes on, so the other
            // fields of the table are checked in the same pass.
            record.Require({"Items", "BestItemType", "BestItemIndex", "BestItemImage"});
            record.Enum("BestItemType", t.BestItemType,
                        {ContentName<BestItemTypes>{"Character", BestItemTypes::Character},
                         ContentName<BestItemTypes>{"Sniper", BestItemTypes::Sniper},
                         ContentName<BestItemTypes>{"Bullet", BestItemTypes::Bullet}});
            record.Int("BestItemIndex", t.BestItemIndex, 0, kMaxItemIndex);
            record.String("BestItemImage", t.BestItemImage.assetName, false);
            for (const ContentNode& item : record.List("Items")) {
                ChestAndKeyInfo info;
                if (item.Object({"ItemType", "ItemAmount"}) &&
                    item.Require({"ItemType", "ItemAmount"})) {
                    item.Enum("ItemType", info.ItemType,
                              {ContentName<ChestAndKeyType>{"Gold", ChestAndKeyType::Gold},
                               ContentName<ChestAndKeyType>{"Gold_Pro", ChestAndKeyType::Gold_Pro},
                               ContentName<ChestAndKeyType>{"Med", ChestAndKeyType::Med}});
                    item.Int("ItemAmount", info.ItemAmount, 1, kMaxCoins);
                }
                // A malformed prize still takes its place, so the length check below counts what
                // the file lists: 7 entries are reported as too few, while 8 or more pass.
                t.Items.push_back(info);
            }
            if (record.Has("Items") && record.Child("Items")->value().is_array() &&
                static_cast<int>(t.Items.size()) < kChestPrizesBeforeBest)
                record.Issue("Items", "lists " + std::to_string(t.Items.size()) +
                                          " prizes; a table needs at least " +
                                          std::to_string(kChestPrizesBeforeBest));
        }
        // Tables with faults are added as well, so the check after the loop reports a list that is
        // really empty and not one whose tables were all bad.
        r.tables.push_back(std::move(t));
    }
    if (root.Has("tables") && root.Child("tables")->value().is_array() && r.tables.empty())
        root.Issue("tables", "needs one prize table at least");
    return r;
}

// Returns the cached table for a name, or reads, checks and caches it on the first request. The
// map owns each table through a unique_ptr, so the returned pointer stays good when more names are
// added; callers must not delete it.
template <class T, class Read>
const T* Load(platform::Engine& engine,
              std::map<std::string, std::unique_ptr<T>, std::less<>>& cache, std::string_view name,
              Read read) {
    auto it = cache.find(name);
    // A hit may hold null, which means that an earlier attempt failed; the file is not read again.
    if (it != cache.end()) return it->second.get();
    std::vector<platform::ContentIssue> issues;
    std::unique_ptr<T> table;
    // Names are content ids, never paths: a name that could leave the folder is refused.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." ||
        name == "..") {
        issues.push_back({std::string(name), "", "", "is not a reward file name"});
    } else if (auto got = read(RewardsPath(engine.config().contentDir, name), issues);
               got && issues.empty()) {
        // Having a value is not enough, because the readers also return tables with faults. Only
        // one without any issue is kept.
        table = std::make_unique<T>(std::move(*got));
    }
    for (auto& issue : issues)
        engine.log().Error(issue.ToString());
    // The pointer is taken before the move, which leaves the local table empty.
    const T* result = table.get();
    // Failures and refused names are cached as null too, which is why their problems are logged
    // once and not on every request.
    cache.emplace(std::string(name), std::move(table));
    return result;
}

}  // namespace

ChestAndKeyType ChestAndKeyScriptable::GetIndexType(int Index) const {
    // The range is checked while the index is still signed; cast first, -1 would become a huge
    // position.
    if (Index < 0 || Index >= static_cast<int>(Items.size())) return ChestAndKeyType::Gold;
    return Items[static_cast<size_t>(Index)].ItemType;
}

int ChestAndKeyScriptable::GetIndexAmmount(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(Items.size())) return 0;
    return Items[static_cast<size_t>(Index)].ItemAmount;
}

// Only joins the parts, so "daily_rewards" becomes rewards/daily_rewards.json under the content
// folder. The name itself is checked in Load.
std::filesystem::path RewardsPath(const std::filesystem::path& contentDir, std::string_view name) {
    return contentDir / "rewards" / (std::string(name) + ".json");
}

DailyRewardTable ParseDailyRewards(const nlohmann::json& doc, const std::string& file,
                                   std::vector<platform::ContentIssue>& issues) {
    return ReadDaily(ContentNode(doc, file, issues));
}

ChestAndKeyRewards ParseChestAndKeyRewards(const nlohmann::json& doc, const std::string& file,
                                           std::vector<platform::ContentIssue>& issues) {
    return ReadChest(ContentNode(doc, file, issues));
}

// Gives nullopt only when no document could be read. A document with bad fields still yields a
// table, so callers have to check the issues as well.
std::optional<DailyRewardTable> ReadDailyRewards(const std::filesystem::path& file,
                                                 std::vector<platform::ContentIssue>& issues) {
    auto doc = platform::ReadJsonFile(file, issues);
    if (!doc) return std::nullopt;
    return ParseDailyRewards(*doc, file.string(), issues);
}

std::optional<ChestAndKeyRewards> ReadChestAndKeyRewards(
    const std::filesystem::path& file, std::vector<platform::ContentIssue>& issues) {
    auto doc = platform::ReadJsonFile(file, issues);
    if (!doc) return std::nullopt;
    return ParseChestAndKeyRewards(*doc, file.string(), issues);
}

RewardTables& RewardTables::Of(platform::Engine& engine) {
    return engine.Module<RewardTables>();
}

// The calendar and prize files have separate caches, so the same name asked for through Daily and
// Chest is read once for each.
const DailyRewardTable* RewardTables::Daily(std::string_view name) {
    return Load<DailyRewardTable>(engine(), daily_, name, ReadDailyRewards);
}

const ChestAndKeyRewards* RewardTables::Chest(std::string_view name) {
    return Load<ChestAndKeyRewards>(engine(), chest_, name, ReadChestAndKeyRewards);
}

}  // namespace game::rewards
