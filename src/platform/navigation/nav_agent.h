// nav_agent.h: moves its object over the walkable areas towards a destination.
//
// Deliberately simple and deterministic: the agent moves at `speed` at once (no acceleration)
// along the corners of its way (see nav_path.h), in Update by scaled time, and halts
// `stoppingDistance` short of the destination. `isStopped` holds it in place without forgetting
// the way; releasing it resumes. With `updateRotation` it turns towards where it walks, about the
// vertical only, at `angularSpeed`.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/math/vector.h"

namespace platform {

class NavMeshAgent : public Component {
public:
    /// Metres per second.
    float speed = 3.5f;
    /// Degrees per second.
    float angularSpeed = 120.f;
    /// Metres short of the destination at which the agent halts.
    float stoppingDistance = 0.f;
    bool updateRotation = true;
    /// Holds the agent where it is; the way is kept.
    bool isStopped = false;

    void Fields(FieldVisitor& v) override;
    void Update() override;
    void OnDisable() override;

    /// Plans a way to `target`; false (and no change) when the agent is disabled or inactive.
    bool SetDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    /// Ways are planned at once, so never pending.
    bool pathPending() const { return false; }
    /// Metres left along the way; 0 without one.
    float remainingDistance() const;
    /// Has a way and is within stopping distance of its end.
    bool hasArrived() const;
    /// Metres per second of the last step (or as set).
    Vec3 velocity() const { return velocity_; }
    /// Overrides the current velocity (the next step recomputes it; zero halts a stopped agent).
    void SetVelocity(Vec3 v) { velocity_ = v; }
    /// The corners still ahead, ending with the destination.
    const std::vector<Vec3>& corners() const { return corners_; }
    /// Forgets the way.
    void ResetPath();
    /// Moves the agent to `position` at once, forgetting the way.
    void Warp(Vec3 position);

private:
    Vec3 destination_;
    std::vector<Vec3> corners_;
    bool hasPath_ = false;
    Vec3 velocity_;
};

}  // namespace platform
