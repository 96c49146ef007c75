/*
 * Fills the registry with the mission components, pairing a C++ type with its text name. The
 * mission content check searches scene files for some of these names, so a rename here must be
 * made there too.
 */
#include "game/core/mission_components.h"

#include "game/core/addtive_script.h"
#include "game/core/game_manager.h"
#include "game/core/mission_data_setter.h"
#include "game/core/shot_targets.h"
#include "game/core/testing_script.h"
#include "platform/engine/component_registry.h"

namespace game::core {

void RegisterMissionComponents(platform::ComponentRegistry& registry) {
    registry.Register<AddtiveScript>("AddtiveScript");
    registry.Register<MissionDataSetter>("MissionDataSetter");
    registry.Register<GameManager>("GameManager");
    registry.Register<testingScript>("testingScript");
    registry.Register<EnemyStatus_HitBox>("EnemyStatus_HitBox");
    registry.Register<HostageStatus_HitBox>("HostageStatus_HitBox");
}

}  // namespace game::core
