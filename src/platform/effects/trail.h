// trail.h: a fading line behind a moving object (tracers, bullet streaks).
//
// After every LateUpdate the trail adds the object's position when it has moved at least
// `minVertexDistance` since the last point; points older than `time` seconds (scaled) drop off.
// The renderer draws the points from oldest to newest, narrowing from startWidth to endWidth.
#pragma once

#include <deque>

#include "platform/engine/component.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace platform {

class TrailRenderer : public Component {
public:
    /// Seconds a point lives.
    float time = 5;
    /// Metres the object must move before a new point is added.
    float minVertexDistance = 0.1f;
    bool emitting = true;
    /// Metres, at the newest point.
    float startWidth = 1;
    /// Metres, at the oldest point.
    float endWidth = 0;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    /// Destroys the object once the trail has had points and all have faded.
    bool autodestruct = false;

    void Fields(FieldVisitor& v) override;
    void LateUpdate() override;

    /// Removes every point.
    void Clear();
    int positionCount() const { return static_cast<int>(points_.size()); }
    /// World position of point `index` (0 is the oldest).
    Vec3 GetPosition(int index) const { return points_.at(index).position; }

    struct Point {
        Vec3 position;
        /// Scaled time it was added, seconds.
        double time;
    };
    const std::deque<Point>& points() const { return points_; }

private:
    std::deque<Point> points_;
    bool hadPoints_ = false;
};

}  // namespace platform
