// nav_path.h: finds the corners of a way between two points over the loaded walkable areas.
#pragma once

#include <vector>

#include "platform/math/vector.h"

namespace platform {

class NavArea;

/// The corners to walk through from `from` to `to`, ending with `to`: straight when there is no
/// area, or when one region holds both ends, or when the graph has no connecting way; else via
/// the shortest way through the graph from the point nearest `from` to the point nearest `to`.
std::vector<Vec3> FindNavPath(const std::vector<NavArea*>& areas, Vec3 from, Vec3 to);

/// Metres along `corners` starting at `from`.
float PathLength(Vec3 from, const std::vector<Vec3>& corners);

}  // namespace platform
