// population_content_rules.h: the rules that make each environment's population play as its
// mission data says, checked by `sniper content check`.
//
// Every environment a mission of either set plays is loaded into an engine of its own, as a run
// loads it: its spawners place what they place at start, and the enemy spawner is then asked for
// the rest of its enemies (a batch or one enemy per kill), so that everything the mission will
// ever hold stands in the world. Then, against content/missions/environments.json:
//   * the spawners say what the data says: the enemy spawner's mode, enemy total, batches, last
//     enemy and templates, the hostage, explosive, heavy-object and chest spawners and their
//     counts; each template is of its kind (an enemy, a hostage, an explosive, a support holding
//     a heavy object, a chest target), and the placed objects add up to the data's counts;
//   * every object a shot must reach (each enemy, explosive, heavy object's support and the
//     chest) lies inside the aim limits and the firing range of the player rig's scope at the
//     firing position it belongs to, and the firing ray from there meets that object first;
//   * enemies beyond the first at a firing position stand inside the blast of an explosive of
//     that position or under the heavy object, so one shot takes them all;
//   * no hostage stands inside an explosive's blast;
//   * every mission of both sets has a bullet for each firing position at least.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/engine/content_error.h"

namespace game::mission_objects {

/// Every problem; empty when every population plays as its data says.
std::vector<platform::ContentIssue> CheckPopulationContent(const std::filesystem::path& contentDir);

}  // namespace game::mission_objects
