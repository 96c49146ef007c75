/*
 * Registers the core components with the registry under fixed text names, and leaves those of the
 * missions to RegisterMissionComponents.
 */
#include "game/core/core_components.h"

#include "game/core/audio_manager.h"
#include "game/core/audio_on_click.h"
#include "game/core/game_analytics_handler.h"
#include "game/core/game_starter_script.h"
#include "game/core/gameplay_manager.h"
#include "game/core/loading_screen.h"
#include "game/core/mission_components.h"
#include "platform/engine/component_registry.h"

namespace game::core {

void RegisterCoreComponents(platform::ComponentRegistry& registry) {
    // The name is given separately from the class, so renaming a class does not change the name it
    // is registered under.
    registry.Register<GameStarter_Script>("GameStarter_Script");
    registry.Register<GameplayManager>("GameplayManager");
    registry.Register<LoadingScreen>("LoadingScreen");
    registry.Register<Audio_Manager>("Audio_Manager");
    registry.Register<Audio_OnClick>("Audio_OnClick");
    registry.Register<GameAnalyticsHandler>("GameAnalyticsHandler");
    RegisterMissionComponents(registry);
}

}  // namespace game::core
