// random_placement.h: how the spawners place copies of their templates on their spawn points.
//
// A spawn point is free while its object is active; placing a copy there deactivates it, and
// points are never freed again during a mission. Random placement picks a point and a template
// uniformly, and picks a new point (same template) until the point is free.
#pragma once

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/template_ref.h"

namespace platform {
class Engine;
}

namespace game::mission_objects {

using SpawnPoints = std::vector<platform::Ref<platform::GameObject>>;

/// Activates every point (a spawner frees all its points when it starts).
void FreeAllPoints(const SpawnPoints& points);

/// Number of points that are set and free.
int FreePointCount(const SpawnPoints& points);

/// A copy of `templ` at the point's position and rotation; the point is then used. Returns the
/// copy, or nullptr when the point is missing or the template cannot be made (logged).
platform::GameObject* PlaceAt(platform::Engine& engine, const platform::TemplateRef& templ,
                              platform::GameObject& point, std::string_view spawner);

/// One copy of a random template on a random free point; nullptr when no point is free or no
/// template is set.
platform::GameObject* PlaceRandomly(platform::Engine& engine,
                                    const std::vector<platform::TemplateRef>& templates,
                                    const SpawnPoints& points, std::string_view spawner);

/// The start fill: every point freed, then min(count, points) copies, each on its own point.
void FillAtStart(platform::Engine& engine, const std::vector<platform::TemplateRef>& templates,
                 const SpawnPoints& points, int count, std::string_view spawner);

}  // namespace game::mission_objects
