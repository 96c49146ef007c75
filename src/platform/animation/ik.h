// ik.h: inverse-kinematics goals that components set on an Animator during its IK pass.
//
// The engine solves nothing: the goals, hints and weights are stored for the renderer, which bends
// the limbs. Components that set them implement AnimatorIKReceiver; the Animator calls it once per
// frame for every layer whose controller layer has "ikPass": true.
#pragma once

#include <array>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace platform {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
enum class AvatarIKHint { LeftKnee = 0, RightKnee = 1, LeftElbow = 2, RightElbow = 3 };

struct IkGoal {
    /// World position, metres.
    Vec3 position;
    Quat rotation;
    /// 0..1: how far the limb follows the goal's position.
    float positionWeight = 0;
    /// 0..1: how far the end bone takes the goal's rotation.
    float rotationWeight = 0;
};

struct IkHint {
    /// World position the knee or elbow bends towards, metres.
    Vec3 position;
    float weight = 0;
};

struct IkState {
    std::array<IkGoal, 4> goals;
    std::array<IkHint, 4> hints;
    Vec3 lookAtPosition;
    float lookAtWeight = 0;

    IkGoal& goal(AvatarIKGoal g) { return goals[static_cast<int>(g)]; }
    const IkGoal& goal(AvatarIKGoal g) const { return goals[static_cast<int>(g)]; }
    IkHint& hint(AvatarIKHint h) { return hints[static_cast<int>(h)]; }
    const IkHint& hint(AvatarIKHint h) const { return hints[static_cast<int>(h)]; }
};

/// For components that place IK goals during the Animator's IK pass.
class AnimatorIKReceiver {
public:
    virtual ~AnimatorIKReceiver() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

}  // namespace platform
