#include "game/core/mission_components.h"

#include "game/core/addtive_script.h"
#include "game/core/game_manager.h"
#include "game/core/mission_data_setter.h"
#include "game/core/testing_script.h"
#include "platform/engine/component_registry.h"

namespace game::core {

void RegisterMissionComponents(platform::ComponentRegistry& registry) {
    registry.Register<AddtiveScript>("AddtiveScript");
    registry.Register<MissionDataSetter>("MissionDataSetter");
    registry.Register<GameManager>("GameManager");
    registry.Register<testingScript>("testingScript");
}

}  // namespace game::core
