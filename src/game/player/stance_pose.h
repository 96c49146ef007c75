// stance_pose.h: shows the rig's stance on its figure: the animator's "Stance" layer state
// (Stand, Crouch, Prone, or a transition such as "StandToCrouch", which already shows where it
// is going) picks the figure's pose every frame.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace platform {
class Animator;
class FigureRenderer;
}  // namespace platform

namespace game::player {

class StancePose : public platform::Component {
public:
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::FigureRenderer> figure;
    /// The figure's pose for each stance.
    std::string standPose = "aim";
    std::string crouchPose = "crouch";
    std::string pronePose = "prone";

    void LateUpdate() override;
    void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game::player
