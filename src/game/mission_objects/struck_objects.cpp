/*
 * Applies the effect of a blast or impact to one struck object at a time, going from the object's
 * port or hit box component to the status that owns it. The counted_ set carries over between
 * KillEnemy calls, so all objects of one blast must go through the same instance.
 */
#include "game/mission_objects/struck_objects.h"

#include "game/core/game_manager.h"
#include "game/core/shot_targets.h"
#include "game/player/firing_system.h"
#include "game/player/mission_links.h"
#include "platform/engine/engine.h"

namespace game::mission_objects {

void StruckObjects::Explode(platform::GameObject& object) {
    if (auto* explosive = object.GetComponent<core::ExplosivePort>()) explosive->ExplodeObject();
    // Runs even when the object carries no explosive component.
    if (player::FiringSystem* firing = player::FiringSystem::Class(engine_).instance.get())
        firing->CancelAim();
}

void StruckObjects::KillEnemy(platform::GameObject& object, bool isHeavyInteractable,
                              bool countExplosion) {
    auto* box = object.GetComponent<core::EnemyStatus_HitBox>();
    core::EnemyStatusPort* enemy = box ? box->enemyStatus.get() : nullptr;
    if (enemy) {
        // Caught once: the rest of its colliders in this sphere count for nothing more.
        if (!counted_.insert(enemy).second) return;
        // An enemy that was dead before this blast is neither killed again nor added to the
        // explosion shots.
        if (enemy->IsDead) return;
        enemy->KillEnemy(false, isHeavyInteractable, core::PerkBulletType::None);
    }
    if (!countExplosion) return;
    if (core::GameManager* session = player::Session(engine_)) session->TotalExplotionShots += 1;
}

void StruckObjects::KillHostage(platform::GameObject& object) {
    if (auto* box = object.GetComponent<core::HostageStatus_HitBox>())
        if (core::HostageStatusPort* hostage = box->hostageStatus.get()) hostage->KillHostage();
}

}  // namespace game::mission_objects
