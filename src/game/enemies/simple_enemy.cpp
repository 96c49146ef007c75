/*
 * Gives an enemy without behaviour of its own a place in the mission's count: it adds itself in
 * Awake and takes itself off when killed. Unlike EnemyStatus it has no spawn protection, firing or
 * ragdoll, and it ignores the perk bullet. Player and session are looked up at each use, and steps
 * that need them are skipped when they are absent.
 */
#include "game/enemies/simple_enemy.h"

#include "game/core/game_manager.h"
#include "game/core/strings_script.h"
#include "game/player/firing_system.h"
#include "game/player/player_movement.h"
#include "platform/animation/animation_player.h"
#include "platform/engine/engine.h"

namespace game::enemies {

using core::StringsScript;

void SimpleEnemy::Fields(platform::FieldVisitor& v) {
    v("IsHuman", IsHuman);
    v("IsTargetPractice", IsTargetPractice);
    v("IsHelicopter", IsHelicopter);
    v("PlayerFollowLookPos", PlayerFollowLookPos);
    v("HudObj", HudObj);
    v("DeathCamTrans", DeathCamTrans);
    v("SlowMoBulletPointObj", SlowMoBulletPointObj);
    v("HeliAnim", HeliAnim);
}

void SimpleEnemy::Awake() {
    // A new enemy starts unaware of the player's misses.
    player::FiringSystem::Class(engine()).PlayerMissed = false;
    IsDead = false;
    if (player::PlayerMovement* rig = player::PlayerMovement::Class(engine()).instance.get())
        if (platform::GameObject* look = PlayerFollowLookPos.get())
            rig->AddTargetFollowPoint_Enemy(look->transform());
    if (core::GameManager* session = core::GameManager::Class(engine()).instance.get()) {
        // This kind counts itself in, which EnemyStatus does not do: three of them raise both
        // numbers from 0 to 3.
        session->TotalEnemys += 1;
        session->EnemysLeft += 1;
        session->SetEnemyText();
    }
}

void SimpleEnemy::KillEnemy(bool isSlowMo, bool isHeavyInteractable, core::PerkBulletType) {
    if (IsDead) return;
    IsDead = true;
    if (player::PlayerMovement* rig = player::PlayerMovement::Class(engine()).instance.get())
        if (platform::GameObject* look = PlayerFollowLookPos.get())
            rig->RemoveTargetFollowPoint_Enmey(look->transform());
    if (platform::GameObject* hud = HudObj.get()) hud->SetActive(false);
    if (core::GameManager* session = core::GameManager::Class(engine()).instance.get()) {
        if (!isHeavyInteractable) player::PlayerMovement::Class(engine()).DoNextMove = true;
        // Keeps EnemysLeft from dropping below 0; a kill at 0 is not added to TotalKills.
        if (session->EnemysLeft > 0) {
            session->TotalKills += 1;
            session->EnemysLeft -= 1;
            session->SetEnemyText();
        }
    }
    // The object stays for 0.8 or 3 s after the kill, so its hit boxes lose their tag now.
    for (auto* box : gameObject().GetComponentsInChildren<core::EnemyStatus_HitBox>(true))
        box->gameObject().SetTag(std::string(StringsScript::Tag_Untagged));
    if (auto* fall = gameObject().GetComponent<platform::AnimationPlayer>()) fall->Play();
    engine().Destroy(gameObject(), isSlowMo || isHeavyInteractable ? 3.f : 0.8f);
    if (core::GameManager* session = core::GameManager::Class(engine()).instance.get())
        session->NormalKillSlowMo();
}

}  // namespace game::enemies
