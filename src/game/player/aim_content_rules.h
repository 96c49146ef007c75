// aim_content_rules.h: the rules that make every mission winnable with the player rig's scope,
// checked by `sniper content check`.
//
// From the rig template (content/templates/PlayerRig.json) come the scope's place on the rig,
// its firing range and spread (FiringSystem `range`, `inaccuracy`) and the aim limits
// (PlayerCameraRotation `X_Restrictoins`, `Y_Restrictions`); from the enemy templates placed in
// the environment scenes (directly or through a spawner) the smallest body (an enemy's largest
// hit box tagged "Enemy", seen from its wider side). Then, for every environment a mission of
// either set plays, from the routes and spawn points of content/missions/environments.json:
//   * each firing position's enemy point, and every enemy spawn point from at least one firing
//     position, lies inside the aim limits of a rig turned toward that position's enemy point;
//   * it lies inside the firing range;
//   * the widest spread at its distance stays inside the body hit box (a steady aim at the body's
//     centre always hits).
#pragma once

#include <filesystem>
#include <vector>

#include "platform/engine/content_error.h"

namespace game::player {

/// Every problem; empty when every mission can be won.
std::vector<platform::ContentIssue> CheckAimContent(const std::filesystem::path& contentDir);

}  // namespace game::player
