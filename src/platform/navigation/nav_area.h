// nav_area.h: the walkable ground of an environment scene, as agents see it.
//
// Two kinds of data, both in the area object's local space: `regions`, boxes on the ground in
// which an agent may walk straight from anywhere to anywhere (a square, a courtyard), and a graph
// of walkable `points` joined by `edges` (corridors, stairs, the way round a building). An agent
// walks straight when one region holds both ends of its way, else along the graph.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/math/vector.h"

namespace platform {

struct NavEdge {
    /// Indices into the area's points.
    int a = 0;
    int b = 0;
    void Fields(FieldVisitor& v) {
        v("a", a);
        v("b", b);
    }
};

struct NavRegion {
    /// Opposite corners, local metres; y bounds the height the region covers.
    Vec3 min;
    Vec3 max;
    void Fields(FieldVisitor& v) {
        v("min", min);
        v("max", max);
    }
};

class NavArea : public Component {
public:
    std::vector<Vec3> points;
    std::vector<NavEdge> edges;
    std::vector<NavRegion> regions;

    void Fields(FieldVisitor& v) override;

    /// The graph's points in world space.
    std::vector<Vec3> WorldPoints() const;
    /// Index of the region holding `world` (ground plane, with the height range), or -1.
    int RegionAt(Vec3 world) const;
};

}  // namespace platform
