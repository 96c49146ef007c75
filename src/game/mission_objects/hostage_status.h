// hostage_status.h: a hostage. Killing one (a shot, a blast, a falling heavy object) plays its
// death and loses the mission; the session ends a mission once, however many hits follow.
#pragma once

#include "game/core/shot_targets.h"

namespace game::mission_objects {

class HostageStatus : public core::HostageStatusPort {
public:
    /// Takes the "Dead" trigger.
    platform::Ref<platform::Animator> HostageAnim;

    void KillHostage() override;

    void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game::mission_objects
