// The reward content readers (content/rewards/): the daily calendar, the chest popup's prize
// tables and stages, the perk offers, and the victory multiplier's zones from its sweep clip.
// The readers are the game's own: their sources are built into this target alone, over the
// engine layer.
#include "fuzz/fuzz_support.h"
#include "game/rewards/multiplier_zones.h"
#include "game/rewards/perk_offers.h"
#include "game/rewards/reward_tables.h"
#include "platform/animation/animation_library.h"
#include "platform/engine/content_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<platform::ContentIssue> issues;
    auto doc = platform::ParseJson(fuzz::Text(data, size), "rewards.json", issues);
    if (!doc) return 0;
    game::rewards::DailyRewardTable daily =
        game::rewards::ParseDailyRewards(*doc, "daily_rewards.json", issues);
    for (const auto& day : daily.days)
        (void)day.CoinsToBeAdded;
    game::rewards::ChestAndKeyRewards chest =
        game::rewards::ParseChestAndKeyRewards(*doc, "chest_and_key.json", issues);
    for (const auto& table : chest.tables)
        for (int i = -1; i <= static_cast<int>(table.Items.size()); ++i)
            (void)table.GetIndexAmmount(i), (void)table.GetIndexType(i);
    if (auto offers = game::rewards::ParsePerkOffers(*doc, "perk_offers.json", issues))
        for (int level : {0, 1, 4, 6, 7, 100000, 2147483647})
            (void)offers->OfferFor(level);
    platform::AnimationClipData clip =
        platform::ParseAnimationClip(*doc, "MultiplierSweep.json", issues);
    game::rewards::ReadMultiplierZones(clip, "MultiplierSweep.json", issues);
    return 0;
}
