/*
 * Walks an object along corners planned once by FindNavPath. SetDestination stores them and Update
 * consumes them from the front, keeping the last so that remainingDistance and hasArrived still
 * have an end to measure to. ResetPath and Warp drop the way, while OnDisable only clears the
 * velocity, so the way survives being disabled.
 */
#include "platform/navigation/nav_agent.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/navigation/nav_area.h"
#include "platform/navigation/nav_path.h"

namespace platform {

void NavMeshAgent::Fields(FieldVisitor& v) {
    v("speed", speed);
    v("angularSpeed", angularSpeed);
    v("stoppingDistance", stoppingDistance);
    v("updateRotation", updateRotation);
    v("isStopped", isStopped);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!isActiveAndEnabled()) {
        engine().log().Warningf("NavMeshAgent on '{}': cannot set a destination while disabled",
                                gameObject().name());
        return false;
    }
    destination_ = target;
    corners_ = FindNavPath(engine().FindObjectsOfType<NavArea>(), transform().position(), target);
    hasPath_ = true;
    return true;
}

float NavMeshAgent::remainingDistance() const {
    return hasPath_ ? PathLength(transform().position(), corners_) : 0.f;
}

bool NavMeshAgent::hasArrived() const {
    // The small margin absorbs rounding, which could otherwise leave a halted agent just outside
    // its stopping distance.
    return hasPath_ && remainingDistance() <= stoppingDistance + 1e-4f;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    corners_.clear();
    velocity_ = {};
}

void NavMeshAgent::Warp(Vec3 position) {
    transform().SetPosition(position);
    ResetPath();
}

void NavMeshAgent::OnDisable() {
    velocity_ = {};
}

void NavMeshAgent::Update() {
    float dt = engine().time().deltaTime();
    if (isStopped || !hasPath_ || dt <= 0) {
        // A stopped agent keeps whatever velocity it had or was given through SetVelocity; the
        // other idle cases clear it.
        if (!isStopped) velocity_ = {};
        return;
    }
    Vec3 start = transform().position();
    // Distance to walk this frame, cut so the agent halts short of the end: at speed 3.5, dt 0.1,
    // 2 m left and a stopping distance of 1.8, it is 0.2 rather than 0.35. Inside the stopping
    // distance it is negative and the loop is skipped.
    float budget = std::min(speed * dt, PathLength(start, corners_) - stoppingDistance);
    Vec3 pos = start;
    while (budget > 0 && !corners_.empty()) {
        float leg = Distance(pos, corners_.front());
        if (leg <= budget) {
            pos = corners_.front();
            // The remainder is spent on the next leg in the same frame, so passing a corner costs
            // no speed.
            budget -= leg;
            if (corners_.size() > 1)
                corners_.erase(corners_.begin());
            else
                break;  // the destination stays as the last corner
        } else {
            pos = MoveTowards(pos, corners_.front(), budget);
            budget = 0;
        }
    }
    Vec3 moved = pos - start;
    // This is straight displacement over time, so a frame that rounds a corner reports less than
    // speed.
    velocity_ = moved / dt;
    transform().SetPosition(pos);
    if (updateRotation) {
        // Dropping the height keeps the agent upright on slopes; a move with almost no horizontal
        // part gives no heading and leaves the rotation alone.
        Vec3 flat{moved.x, 0, moved.z};
        if (flat.LengthSquared() > 1e-10f) {
            Quat want = Quat::LookRotation(flat.Normalized());
            transform().SetRotation(RotateTowards(transform().rotation(), want, angularSpeed * dt));
        }
    }
}

}  // namespace platform
