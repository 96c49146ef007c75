// mission_reward_rules.h: the rules of the mission's reward content, checked by `sniper content
// check`: the perk offers (content/rewards/perk_offers.json) and the zones of the victory
// multiplier's sweep clip named by the controller scene.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/engine/content_error.h"

namespace game::rewards {

/// The multiplier's sweep clip in the shipped controller scene.
inline constexpr const char* kMultiplierSweepClip = "MultiplierSweep";

/// Every problem of the mission reward content under `contentDir`; empty when all is well.
std::vector<platform::ContentIssue> CheckMissionRewardContent(
    const std::filesystem::path& contentDir);

}  // namespace game::rewards
