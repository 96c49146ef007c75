/*
 * Stores walkable ground in the object's local space and converts at the edges: WorldPoints takes
 * the graph out to world space, while RegionAt brings the queried point in. Moving the object
 * therefore moves its ground without touching the data.
 */
#include "platform/navigation/nav_area.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace platform {

void NavArea::Fields(FieldVisitor& v) {
    v("points", points);
    v("edges", edges);
    v("regions", regions);
}

std::vector<Vec3> NavArea::WorldPoints() const {
    std::vector<Vec3> out;
    out.reserve(points.size());
    for (Vec3 p : points)
        out.push_back(transform().TransformPoint(p));
    return out;
}

int NavArea::RegionAt(Vec3 world) const {
    Vec3 p = transform().InverseTransformPoint(world);
    // A little slack so points on an edge count as inside.
    constexpr float kSlack = 1e-3f;
    for (size_t i = 0; i < regions.size(); ++i) {
        const NavRegion& r = regions[i];
        // The stored corners may come in either order on each axis, so they are sorted before the
        // test.
        Vec3 lo{std::min(r.min.x, r.max.x), std::min(r.min.y, r.max.y), std::min(r.min.z, r.max.z)};
        Vec3 hi{std::max(r.min.x, r.max.x), std::max(r.min.y, r.max.y), std::max(r.min.z, r.max.z)};
        // Height gets 2 units of slack each way, and where regions overlap the lowest index wins.
        if (p.x >= lo.x - kSlack && p.x <= hi.x + kSlack && p.z >= lo.z - kSlack &&
            p.z <= hi.z + kSlack && p.y >= lo.y - 2 && p.y <= hi.y + 2)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace platform
