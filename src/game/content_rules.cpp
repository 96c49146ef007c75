/*
 * Runs the game's six content checkers in turn and gathers their findings into one list. A problem
 * in one area does not stop the next checker, so a single run reports them all, grouped by checker
 * in call order.
 */
#include "game/content_rules.h"

#include "game/core/mission_content_rules.h"
#include "game/menus/menu_content_rules.h"
#include "game/mission_objects/population_content_rules.h"
#include "game/player/aim_content_rules.h"
#include "game/rewards/mission_reward_rules.h"
#include "game/rewards/rewards_content_rules.h"
#include "platform/engine/engine.h"

namespace game {

std::vector<platform::ContentIssue> CheckGameContent(platform::Engine& engine) {
    std::vector<platform::ContentIssue> issues;
    for (auto& issue : core::CheckMissionContent(engine.config().contentDir))
        issues.push_back(std::move(issue));
    for (auto& issue : player::CheckAimContent(engine.config().contentDir))
        issues.push_back(std::move(issue));
    // This checker takes the engine itself, while the other five need only the content folder from
    // its configuration.
    for (auto& issue : menus::CheckMenuContent(engine))
        issues.push_back(std::move(issue));
    for (auto& issue : mission_objects::CheckPopulationContent(engine.config().contentDir))
        issues.push_back(std::move(issue));
    for (auto& issue : rewards::CheckRewardsContent(engine.config().contentDir))
        issues.push_back(std::move(issue));
    for (auto& issue : rewards::CheckMissionRewardContent(engine.config().contentDir))
        issues.push_back(std::move(issue));
    return issues;
}

}  // namespace game
