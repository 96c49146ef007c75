/*
 * Passes one component registry through the registration function of each layer in turn, platform
 * first, then the kit, then the game's modules; it names no component type itself.
 */
#include "game/game_components.h"

#include "game/core/core_components.h"
#include "game/enemies/enemies_components.h"
#include "game/menus/menu_components.h"
#include "game/mission_objects/mission_objects_components.h"
#include "game/player/player_components.h"
#include "game/rewards/rewards_components.h"
#include "kit/kit_components.h"
#include "platform/engine/component_registry.h"
#include "platform/platform_components.h"

namespace game {

void RegisterGameComponents(platform::ComponentRegistry& registry) {
    platform::RegisterPlatformComponents(registry);
    KorvaneMediation::RegisterKitComponents(registry);
    // A new game module needs its own call among these, since a type its module function doesn't
    // add is not registered here for scene files.
    core::RegisterCoreComponents(registry);
    player::RegisterPlayerComponents(registry);
    enemies::RegisterEnemiesComponents(registry);
    menus::RegisterMenuComponents(registry);
    mission_objects::RegisterMissionObjectsComponents(registry);
    rewards::RegisterRewardsComponents(registry);
}

}  // namespace game
