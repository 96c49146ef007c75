/*
 * Plans a way as a list of corners and measures such lists. FindNavPath tries a straight walk
 * inside one region first, then merges the points of the areas into one graph and runs Dijkstra
 * between the nodes nearest the two ends. Edges join points of the same area only, so when those
 * nodes lie in different areas the result is the straight line.
 */
#include "platform/navigation/nav_path.h"

#include <limits>
#include <queue>

#include "platform/navigation/nav_area.h"

namespace platform {

float PathLength(Vec3 from, const std::vector<Vec3>& corners) {
    float total = 0;
    for (Vec3 c : corners) {
        total += Distance(from, c);
        from = c;
    }
    return total;
}

std::vector<Vec3> FindNavPath(const std::vector<NavArea*>& areas, Vec3 from, Vec3 to) {
    for (NavArea* area : areas) {
        int region = area->RegionAt(from);
        if (region >= 0 && region == area->RegionAt(to)) return {to};
    }
    // One graph over every area's points.
    std::vector<Vec3> nodes;
    std::vector<std::vector<int>> links;
    for (NavArea* area : areas) {
        // Edge indices are local to their area, so they are shifted by the nodes already added:
        // after an area of 5 points, edge 0-1 of the next joins nodes 5 and 6.
        int base = static_cast<int>(nodes.size());
        for (Vec3 p : area->WorldPoints())
            nodes.push_back(p);
        links.resize(nodes.size());
        for (const NavEdge& e : area->edges) {
            int a = base + e.a, b = base + e.b;
            // At this moment the node list ends with this area's last point, so the test also
            // stops an edge from reaching outside its own area.
            if (e.a < 0 || e.b < 0 || a >= int(nodes.size()) || b >= int(nodes.size())) continue;
            links[a].push_back(b);
            links[b].push_back(a);
        }
    }
    if (nodes.empty()) return {to};
    auto nearest = [&](Vec3 p) {
        int best = 0;
        for (int i = 1; i < int(nodes.size()); ++i)
            if ((nodes[i] - p).LengthSquared() < (nodes[best] - p).LengthSquared()) best = i;
        return best;
    };
    int start = nearest(from), goal = nearest(to);
    // Dijkstra: the graphs are a few dozen points.
    std::vector<float> dist(nodes.size(), std::numeric_limits<float>::infinity());
    std::vector<int> prev(nodes.size(), -1);
    using Item = std::pair<float, int>;
    // std::greater turns the queue into a min-heap, so the closest open node comes out first.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[start] = 0;
    open.push({0, start});
    while (!open.empty()) {
        auto [d, n] = open.top();
        open.pop();
        // An improved node is pushed again rather than updated in place, so its older, longer
        // entries surface later and are dropped here.
        if (d > dist[n]) continue;
        // Edge lengths are never negative, so the goal's distance is final once it is popped.
        if (n == goal) break;
        for (int m : links[n]) {
            float nd = d + Distance(nodes[n], nodes[m]);
            if (nd < dist[m]) {
                dist[m] = nd;
                prev[m] = n;
                open.push({nd, m});
            }
        }
    }
    if (dist[goal] == std::numeric_limits<float>::infinity()) return {to};
    std::vector<Vec3> corners;
    // The start's prev stays -1, which ends the walk back; inserting at the front restores travel
    // order.
    for (int n = goal; n >= 0; n = prev[n])
        corners.insert(corners.begin(), nodes[n]);
    constexpr float kSame = 1e-3f;
    // Skips a first corner the walker already stands on, then adds the target unless the last node
    // is within a millimetre of it, so the list is never empty.
    if (!corners.empty() && Distance(corners.front(), from) < kSame) corners.erase(corners.begin());
    if (corners.empty() || Distance(corners.back(), to) >= kSame) corners.push_back(to);
    return corners;
}

}  // namespace platform
