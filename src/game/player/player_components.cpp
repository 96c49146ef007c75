/*
 * Ties component classes to text names in one pass over the registry it is given, each name
 * spelled exactly like its class, lower-case ones included. The strings are what scene and
 * template files refer to, so renaming a C++ class must leave its string alone or existing files
 * stop matching.
 */
#include "game/player/player_components.h"

#include "game/player/bullet_handler.h"
#include "game/player/camera_shake_on_move.h"
#include "game/player/firing_system.h"
#include "game/player/focus_script.h"
#include "game/player/legacy_rotators.h"
#include "game/player/move_point_details.h"
#include "game/player/player_camera_rotation.h"
#include "game/player/player_movement.h"
#include "game/player/slowmobullet.h"
#include "game/player/stance_pose.h"
#include "game/player/tutorial_script.h"
#include "platform/engine/component_registry.h"

namespace game::player {

// A new player component needs its header included above and its own line here, under a name that
// no other entry uses.
void RegisterPlayerComponents(platform::ComponentRegistry& registry) {
    registry.Register<FiringSystem>("FiringSystem");
    registry.Register<PlayerCameraRotation>("PlayerCameraRotation");
    registry.Register<playerrotate>("playerrotate");
    registry.Register<camerarotate>("camerarotate");
    registry.Register<SensitivitySetting>("SensitivitySetting");
    registry.Register<CameraShakeOnMove>("CameraShakeOnMove");
    registry.Register<FocusScript>("FocusScript");
    registry.Register<MovePointDetails>("MovePointDetails");
    registry.Register<PlayerMovement>("PlayerMovement");
    registry.Register<slowmobullet>("slowmobullet");
    registry.Register<BulletHandler>("BulletHandler");
    registry.Register<TutorialScript>("TutorialScript");
    registry.Register<TutorialForSpecials>("TutorialForSpecials");
    registry.Register<StancePose>("StancePose");
}

}  // namespace game::player
