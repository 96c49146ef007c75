/*
 * Ties the spawners, the explosive, the heavy object, the hostage and the chest to the names under
 * which content files ask for them. It only fills the registry it is given and creates no
 * component.
 */
#include "game/mission_objects/mission_objects_components.h"

#include "game/mission_objects/chest_script.h"
#include "game/mission_objects/enemy_spwaner_script.h"
#include "game/mission_objects/explosive_script.h"
#include "game/mission_objects/heavy_object_interaction_script.h"
#include "game/mission_objects/hostage_status.h"
#include "game/mission_objects/object_spawners.h"
#include "platform/engine/component_registry.h"

namespace game::mission_objects {

void RegisterMissionObjectsComponents(platform::ComponentRegistry& registry) {
    // The string is the key that content files use, so a changed spelling here leaves files with
    // the old one unresolved.
    registry.Register<EnemySpwaner_Script>("EnemySpwaner_Script");
    registry.Register<HostageSpwaner>("HostageSpwaner");
    registry.Register<ExplosiveSpawner>("ExplosiveSpawner");
    registry.Register<InteractableSpwaner>("InteractableSpwaner");
    registry.Register<ChestBoxTargetSpawner>("ChestBoxTargetSpawner");
    registry.Register<Explosive_script>("Explosive_script");
    registry.Register<HeavyObject_Interaction_Script>("HeavyObject_Interaction_Script");
    registry.Register<HostageStatus>("HostageStatus");
    registry.Register<ChestScript>("ChestScript");
}

}  // namespace game::mission_objects
