/*
 * Keeps timed positions in a queue, oldest at the front: LateUpdate first drops expired points,
 * then may append the current one, and last decides on autodestruct.
 */
#include "platform/effects/trail.h"

#include "platform/engine/engine.h"

namespace platform {

void TrailRenderer::Fields(FieldVisitor& v) {
    v("time", time);
    v("minVertexDistance", minVertexDistance);
    v("emitting", emitting);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("startColor", startColor);
    v("endColor", endColor);
    v("autodestruct", autodestruct);
}

void TrailRenderer::Clear() {
    points_.clear();
}

void TrailRenderer::LateUpdate() {
    double now = engine().time().time();
    // Points are appended in time order, so checking the front is enough; with `time` 5, a point
    // added at 10 goes at 15.
    while (!points_.empty() && now - points_.front().time >= time)
        points_.pop_front();
    if (emitting) {
        Vec3 here = transform().position();
        if (points_.empty() || Distance(points_.back().position, here) >= minVertexDistance) {
            points_.push_back({here, now});
            hadPoints_ = true;
        }
    }
    // `hadPoints_` keeps a trail that has not emitted yet from destroying its object. Clear leaves
    // it set.
    if (autodestruct && hadPoints_ && points_.empty()) engine().Destroy(gameObject());
}

}  // namespace platform
