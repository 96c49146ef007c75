// chest_script.h: the bonus chest target. The first shot earns a key through the session (which
// hands it to the chest-and-key bonus): its collider goes, so later shots pass through, and its
// icons are hidden. A chest marked used ignores shots.
#pragma once

#include "game/core/shot_targets.h"

namespace platform {
class Collider;
}

namespace game::mission_objects {

class ChestScript : public core::ChestScriptPort {
public:
    platform::Ref<platform::Collider> TargetCollider;
    platform::Ref<platform::GameObject> TargetIcon;
    /// Where the earned key starts its flight on the screen.
    platform::Ref<platform::GameObject> KeyIcon;
    bool IsUsed = false;

    void ShootChest() override;

    void Fields(platform::FieldVisitor& v) override;

private:
    /// One key per chest, also when its collider is not linked.
    bool shot_ = false;
};

}  // namespace game::mission_objects
