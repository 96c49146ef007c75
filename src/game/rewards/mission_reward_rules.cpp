/*
 * Checks the perk offers and then the sweep clip's zones, adding the problems of both to one list,
 * so a fault in one does not hide those of the other.
 */
#include "game/rewards/mission_reward_rules.h"

#include "game/rewards/multiplier_zones.h"
#include "game/rewards/perk_offers.h"
#include "platform/animation/animation_library.h"
#include "platform/engine/content_reader.h"

namespace game::rewards {

std::vector<platform::ContentIssue> CheckMissionRewardContent(
    const std::filesystem::path& contentDir) {
    std::vector<platform::ContentIssue> issues;
    ReadPerkOffers(PerkOffersPath(contentDir), issues);
    const std::filesystem::path clipFile =
        contentDir / "animations" / (std::string(kMultiplierSweepClip) + ".json");
    if (auto doc = platform::ReadJsonFile(clipFile, issues)) {
        // Parse problems land in a list of their own that is dropped afterwards. It only decides
        // whether the zones are read.
        std::vector<platform::ContentIssue> clipIssues;
        platform::AnimationClipData clip =
            platform::ParseAnimationClip(*doc, clipFile.string(), clipIssues);
        // The clip's own problems are the engine's check; its zones are ours.
        if (clipIssues.empty()) ReadMultiplierZones(clip, clipFile.string(), issues);
    }
    return issues;
}

}  // namespace game::rewards
