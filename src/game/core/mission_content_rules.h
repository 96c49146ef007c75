// mission_content_rules.h: the rules the missions and their environment scenes must keep,
// checked by `sniper content check`.
//
// The designer's data (content/missions/: environments.json, old_missions.json,
// new_missions.json) is checked for what a mission needs to be playable: every move point has its
// details, one enemy point per firing position, spawn counts that add up (batches summing to the
// enemy total, enough spawn points, one kill per firing position at least), and from level 6 on
// at least as many bullets as enemies. The scenes are then checked against the data: each
// environment's build index and file, its spawn points and walkable area, and every mission
// object of both mission loaders in the controller scene. Each problem names file, object and
// field.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/engine/content_error.h"

namespace game::core {

/// Every problem of the missions under `contentDir`; empty when all is well.
std::vector<platform::ContentIssue> CheckMissionContent(const std::filesystem::path& contentDir);

}  // namespace game::core
