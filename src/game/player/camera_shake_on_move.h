// camera_shake_on_move.h: the walking camera bob: its object's animation player plays its
// default clip while the player walks between points.
#pragma once

#include "platform/engine/class_level.h"
#include "platform/engine/component.h"

namespace platform {
class AnimationPlayer;
}

namespace game::player {

class CameraShakeOnMove : public platform::Component {
public:
    struct ClassState {
        /// The first bob created.
        platform::Ref<CameraShakeOnMove> instance;
    };
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    /// The bob is enabled.
    bool DoCameraMove = true;

    /// Starts (true) or stops (false) the bob.
    void ShakeCamera(bool DoShake);

    void Awake() override;
    void Fields(platform::FieldVisitor& v) override { v("DoCameraMove", DoCameraMove); }

private:
    platform::Ref<platform::AnimationPlayer> CameraAnimation;
};

}  // namespace game::player
