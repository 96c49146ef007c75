// rewards_content_rules.h: the rules the reward files of content/rewards/ keep, checked by
// `sniper content check`.
//
// daily_rewards.json: seven readable days, every item index an item of the loadout catalogue,
// every item the shop marks as a daily reward granted by some day. chest_and_key.json: readable
// prize tables of at least eight prizes, each best item an item of its catalogue, a multiplier
// and a key count for stage 0 at least. Any other file there is reported. Each problem names
// file and field.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/engine/content_error.h"

namespace game::rewards {

/// Every problem of the reward files under `contentDir`; empty when all is well.
std::vector<platform::ContentIssue> CheckRewardsContent(const std::filesystem::path& contentDir);

}  // namespace game::rewards
