/*
 * Runs one enemy from spawn to death as a human, a practice target or a helicopter. Awake links
 * the player rig and the kind's animation, and Start opens a short spell in which kills are
 * refused. Once the class-wide PlayerMissed flag is set, Update turns a human toward the rig and
 * starts its firing loop. KillEnemy updates the session, asks the spawner for the next enemy, then
 * runs the kind's own death. IsDead ties these together: it stops Update, ends the firing loop and
 * blocks a second kill.
 */
#include "game/enemies/enemy_status.h"

#include "game/core/game_manager.h"
#include "game/core/game_math.h"
#include "game/core/strings_script.h"
#include "game/core/yield_wait_seconds_script.h"
#include "game/enemies/dummy_bullet_fire.h"
#include "game/mission_objects/enemy_spwaner_script.h"
#include "game/player/firing_system.h"
#include "game/player/mission_links.h"
#include "game/player/player_movement.h"
#include "platform/animation/animation_player.h"
#include "platform/animation/animator.h"
#include "platform/engine/content_error.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/render_model/mesh_renderer.h"

namespace game::enemies {

using core::PerkBulletType;
using core::StringsScript;
using platform::GameObject;
using platform::Quat;
using platform::Vec3;

namespace {

/// Seconds of spawn protection after an enemy's first frame.
constexpr float kSpawnProtection = 1.5f;
/// The firing loop's flash and pause, seconds of game time each.
constexpr float kFlashSeconds = 1.2f;
/// A human fires once it faces the player this closely, degrees.
constexpr float kFacingTolerance = 2.f;
/// How fast an aware human turns: the share of the remaining turn per second.
constexpr float kTurnRate = 20.f;
/// Seconds from a perk kill to the ragdoll fall, and to the body's removal.
constexpr float kPerkFallDelay = 2.f;
// Counted from the kill, like kPerkFallDelay, so it must stay the larger of the two: 4 - 2 leaves
// 2 s in which the fall can be seen.
constexpr float kPerkBodySeconds = 4.f;

// An empty link is skipped, so an enemy may lack any of its optional effects.
void Show(const platform::Ref<GameObject>& object, bool show) {
    if (GameObject* o = object.get()) o->SetActive(show);
}

}  // namespace

// The strings are the names the scene data is matched by, so renaming one drops its stored value.
// Links found at run time, such as ThePlayer, EnemyAnim and HeliAnim, are left out because Awake
// fills them.
void EnemyStatus::Fields(platform::FieldVisitor& v) {
    v("IsHuman", IsHuman);
    v("IsTargetPractice", IsTargetPractice);
    v("IsHelicopter", IsHelicopter);
    v("PlayerFollowLookPos", PlayerFollowLookPos);
    v("HudObj", HudObj);
    v("Icon", Icon);
    v("DeathCamTrans", DeathCamTrans);
    v("BodyParts", BodyParts);
    v("BodyColliders", BodyColliders);
    v("BulletHitSounds", BulletHitSounds);
    v("MuzzleFlash", MuzzleFlash);
    v("EnemyFiringSounds", EnemyFiringSounds);
    v("dummyBulletFire", dummyBulletFire);
    v("Gun", Gun);
    v("ExplotionFX", ExplotionFX);
    v("SlowMoBulletPointObj", SlowMoBulletPointObj);
    v("indicatorArrow", indicatorArrow);
    v("heli_normalBodyMaterial", heli_normalBodyMaterial);
    v("heli_outlinedBodyMaterial", heli_outlinedBodyMaterial);
    v("heliBodyParts_Outline", heliBodyParts_Outline);
    v("FireEffect", FireEffect);
    v("IceEffect", IceEffect);
    v("LightningEffect", LightningEffect);
}

// Lets Invoke find a method by its name; the string here must match the one KillHuman passes, or
// the delayed fall of a perk kill has nothing to call.
const platform::MethodTable& EnemyStatus::Methods() const {
    static const platform::MethodTable table{
        {platform::Method<&EnemyStatus::DelayedDeathReactionOnShock>(
            "DelayedDeathReactionOnShock")}};
    return table;
}

void EnemyStatus::Awake() {
    // A new enemy starts unaware, and so does every enemy that has not started firing yet.
    player::FiringSystem::Class(engine()).PlayerMissed = false;
    IsDead = false;
    // The rig is looked up only here. An enemy that wakes without one keeps an empty ThePlayer,
    // and Update then never turns it or lets it fire.
    if (player::PlayerMovement* rig = player::PlayerMovement::Class(engine()).instance.get()) {
        ThePlayer = platform::RefTo(*rig);
        // Paired with the removal in KillEnemy, which goes through the same rig and look point.
        if (GameObject* look = PlayerFollowLookPos.get())
            rig->AddTargetFollowPoint_Enemy(look->transform());
    }
    if (IsHumanKind()) {
        EnemyAnim = platform::RefTo(GetComponent<platform::Animator>());
    } else if (IsTargetPracticeKind()) {
        TargetAnim = platform::RefTo(GetComponent<platform::AnimationPlayer>());
    } else if (IsHelicopterKind()) {
        HeliAnim = platform::RefTo(GetComponentInChildren<platform::Animator>(true));
        player::PlaySound(engine(), StringsScript::Audio_Helicopter);
        if (platform::Animator* flight = HeliAnim.get())
            flight->SetBool(StringsScript::Anim_IsDead, false);
        // Both helpers test the kind themselves; KillHelicopter switches the outline and arrow off
        // again.
        SetHeliOutlineEnabled(true);
        SetHeliIndicatorArrowEnabled(true);
    }
}

void EnemyStatus::Start() {
    StartCoroutine(HealthCheck());
}

// While IsInvunerable is set, KillEnemy returns at once and the hit is lost, not stored for later.
platform::Routine EnemyStatus::HealthCheck() {
    IsInvunerable = true;
    co_await platform::WaitForSeconds{kSpawnProtection};
    IsInvunerable = false;
}

void EnemyStatus::Update() {
    if (IsDead || player::MissionOver(engine())) {
        // This branch runs on every frame after death or mission end, so the activeSelf test keeps
        // it from switching off a marker that is already hidden.
        if (GameObject* hud = HudObj.get(); hud && hud->activeSelf()) hud->SetActive(false);
        return;
    }
    player::PlayerMovement* rig = ThePlayer.get();
    if (!player::FiringSystem::Class(engine()).PlayerMissed || !IsHumanKind() || !rig) return;
    if (platform::Animator* anim = EnemyAnim.get())
        anim->SetBool(StringsScript::Anim_RifleReady, true);
    const Vec3 toPlayer = rig->transform().position() - transform().position();
    LookAt(toPlayer);
    // Measured after this frame's turn. At 50 frames a second LookAt covers 0.4 of the remaining
    // angle, so 90 degrees shrinks to 54, then 32.4, and drops below 2 on the eighth frame.
    if (core::AngleBetween(transform().forward(), toPlayer) >= kFacingTolerance) return;
    if (!HumanFiring && !IsDead) {
        // Set before the loop starts and not cleared by it, so later frames within the tolerance
        // cannot stack a second loop.
        HumanFiring = true;
        StartCoroutine(StartFiringMuzzleFlash());
    }
}

// Turns by a share of what remains, so the motion is quick at first and eases out. The share is 20
// times the frame time: 0.4 at 0.02 s, and the full turn at 0.05 s.
void EnemyStatus::LookAt(Vec3 direction) {
    const Quat look = Quat::LookRotation(core::NormalizeOrZero(direction));
    const float t = kTurnRate * engine().time().deltaTime();
    transform().SetRotation(platform::Slerp(transform().rotation(), look, t));
}

// One round is 1.2 s dark and 1.2 s lit, so flashes start 2.4 s apart and the first comes 1.2 s
// after the human faces the player. Death and mission end are tested between waits, not during
// them.
platform::Routine EnemyStatus::StartFiringMuzzleFlash() {
    for (;;) {
        if (player::MissionOver(engine()) || IsDead) co_return;
        co_await platform::WaitForSeconds{kFlashSeconds};
        Show(MuzzleFlash, true);
        // -1 marks an empty sound list: the flash still shows, only without a shot sound.
        const int pick =
            EnemyFiringSounds.empty()
                ? -1
                : engine().random().Range(0, static_cast<int>(EnemyFiringSounds.size()));
        if (IsDead) co_return;
        if (pick >= 0)
            if (core::Audio_Manager* audio = player::Audio(engine()))
                audio->PlaySound_Clip(StringsScript::Audio_EnemyFiring,
                                      EnemyFiringSounds[static_cast<size_t>(pick)], false);
        co_await platform::WaitForSeconds{kFlashSeconds};
        Show(MuzzleFlash, false);
    }
}

void EnemyStatus::KillEnemy(bool isSlowMo, bool isHeavyInteractable, PerkBulletType selectedPerk) {
    // A dead enemy is killed once: the colliders of one enemy caught in one blast, or a second
    // hit before the body is gone, must not count, send the player on or deploy again.
    if (IsInvunerable || IsDead) return;
    // Set before the session and spawner are called, so a further hit on this enemy is already
    // refused while they run.
    IsDead = true;
    if (player::PlayerMovement* rig = ThePlayer.get())
        if (GameObject* look = PlayerFollowLookPos.get())
            rig->RemoveTargetFollowPoint_Enmey(look->transform());
    Show(Icon, false);
    if (core::GameManager* session = player::Session(engine())) {
        if (!isHeavyInteractable) player::PlayerMovement::Class(engine()).DoNextMove = true;
        // Keeps the count from going below zero. With 1 left and 4 kills this gives 0 and 5; a
        // further kill changes neither, though the spawner is still asked to deploy.
        if (session->EnemysLeft > 0) {
            session->TotalKills += 1;
            session->EnemysLeft -= 1;
            session->SetEnemyText();
        }
        if (auto* spawner = mission_objects::EnemySpwaner_Script::Class(engine()).instance.get())
            spawner->DeployEnemy();
    }
    // Used for the log line only; KillHuman makes its own test. Practice targets and helicopters
    // ignore the perk.
    const bool perkKill =
        selectedPerk != PerkBulletType::None && !isHeavyInteractable && IsHumanKind();
    engine().log().Infof("{} killed{}{}", gameObject().name(),
                         isSlowMo              ? " by the bullet camera"
                         : isHeavyInteractable ? " by a heavy object"
                                               : "",
                         !perkKill                              ? ""
                         : selectedPerk == PerkBulletType::Fire ? " with fire bullets"
                         : selectedPerk == PerkBulletType::Ice  ? " with ice bullets"
                                                                : " with lightning bullets");
    if (IsHumanKind()) {
        bool perkDeath = false;
        KillHuman(isSlowMo, isHeavyInteractable, selectedPerk, perkDeath);
        // A perk death plays its own reaction instead of the kill slow motion.
        if (perkDeath) return;
    } else if (IsTargetPracticeKind()) {
        if (platform::AnimationPlayer* knockDown = TargetAnim.get()) knockDown->Play();
        // The delay leaves the knock-down animation time to play before the target is removed.
        engine().Destroy(gameObject(), 2.f);
    } else {
        KillHelicopter(isSlowMo);
    }
    // Reached by every kill except a human's perk death, so a human crushed by a heavy object
    // comes here even when a perk was passed.
    if (core::GameManager* session = player::Session(engine())) session->NormalKillSlowMo();
}

// Sets perkDeath to true only on the perk path, where the animator shows the reaction first and
// the ragdoll follows later. Any other death drops the body at once.
void EnemyStatus::KillHuman(bool isSlowMo, bool isHeavyInteractable, PerkBulletType selectedPerk,
                            bool& perkDeath) {
    PlayRandomClip(StringsScript::Audio_EnemyHitSound, BulletHitSounds);
    if (DummyBulletFire* tracers = dummyBulletFire.get()) tracers->SetEnabled(false);
    const std::string untagged(StringsScript::Tag_Untagged);
    if (selectedPerk != PerkBulletType::None && !isHeavyInteractable) {
        if (platform::Animator* anim = EnemyAnim.get()) {
            switch (selectedPerk) {
                case PerkBulletType::Fire:
                    anim->SetTrigger(StringsScript::Anim_Burn);
                    break;
                case PerkBulletType::Ice:
                    anim->speed = 0;  // the body freezes in its pose
                    break;
                case PerkBulletType::Lighting:
                    // The shock reaction needs layer 1 at full weight to show, so the weight is
                    // raised before the trigger is set.
                    anim->SetLayerWeight(1, 1.f);
                    anim->SetTrigger(StringsScript::Anim_Shock);
                    break;
                case PerkBulletType::None:
                    break;
            }
        }
        // Hits are told apart by tag, so clearing it stops the body from counting as an enemy
        // while it is still in the scene.
        for (auto& bone : BodyParts)
            if (platform::Rigidbody* body = bone.get()) body->gameObject().SetTag(untagged);
        Invoke("DelayedDeathReactionOnShock", kPerkFallDelay);
        ShowEffect(selectedPerk);
        engine().Destroy(gameObject(), kPerkBodySeconds);
        perkDeath = true;
        return;
    }
    for (auto& bone : BodyParts)
        if (platform::Rigidbody* body = bone.get()) body->gameObject().SetTag(untagged);
    ReleaseRagdoll();
    // The perk can still be set here when a heavy object made the kill; its effect then shows on
    // an ordinary fall. With None nothing is shown.
    ShowEffect(selectedPerk);
    // A death watched by the bullet camera or caused by a heavy object keeps the body for 3 s, so
    // there is time to see it.
    engine().Destroy(gameObject(), isSlowMo || isHeavyInteractable ? 3.f : 0.8f);
}

// Hands the body from animation to physics: bones become free and start at rest, and their
// colliders turn solid. Empty links are skipped one by one. Runs at once for an ordinary death and
// after kPerkFallDelay for a perk death.
void EnemyStatus::ReleaseRagdoll() {
    for (auto& bone : BodyParts) {
        platform::Rigidbody* body = bone.get();
        if (!body) continue;
        body->SetKinematic(false);
        body->SetConstraints(platform::RigidbodyConstraints::None);
        body->SetVelocity({});
    }
    for (auto& part : BodyColliders) {
        platform::Collider* collider = part.get();
        if (!collider) continue;
        collider->SetEnabled(true);
        collider->SetTrigger(false);
    }
    // A running animator would keep posing the bones against the physics; this also ends the
    // frozen pose of an ice kill.
    if (platform::Animator* anim = EnemyAnim.get()) anim->SetEnabled(false);
    if (GameObject* gun = Gun.get()) {
        // Detached first, so the gun falls on its own and is not removed together with the enemy.
        gun->transform().SetParent(nullptr);
        if (auto* body = gun->GetComponent<platform::Rigidbody>()) body->SetKinematic(false);
        if (auto* box = gun->GetComponent<platform::BoxCollider>()) box->SetEnabled(true);
    }
}

void EnemyStatus::DelayedDeathReactionOnShock() {
    ReleaseRagdoll();
}

// The wreck is moved by its death animation through root motion, not by physics. Without a flight
// animator there is no body to attach the explosion to, but the sounds and the removal still
// happen.
void EnemyStatus::KillHelicopter(bool isSlowMo) {
    GameObject* body = nullptr;
    if (platform::Animator* flight = HeliAnim.get()) {
        // A hit stops this animator, so it has to run again for the death state to play.
        flight->SetEnabled(true);
        flight->applyRootMotion = true;
        flight->SetBool(StringsScript::Anim_IsDead, true);
        body = &flight->gameObject();
    }
    player::StopSound(engine(), StringsScript::Audio_Helicopter);
    player::PlaySound(engine(), StringsScript::Audio_BlastSound);
    if (body && !ExplotionFX.empty()) {
        try {
            // Made a child of the animator's object, so the explosion follows the falling wreck
            // and disappears with it.
            engine().Instantiate(ExplotionFX, body->transform().position(),
                                 body->transform().rotation(), &body->transform());
        } catch (const platform::ContentError& e) {
            // A template that cannot be loaded costs only the effect; the helicopter is still
            // removed below.
            engine().log().Warningf("EnemyStatus: no explosion {}: {}", ExplotionFX.name, e.what());
        }
    }
    engine().Destroy(gameObject(), isSlowMo ? 1.f : 0.8f);
    SetHeliOutlineEnabled(false);
    SetHeliIndicatorArrowEnabled(false);
}

void EnemyStatus::SetHeliIndicatorArrowEnabled(bool enable) {
    if (IsHelicopterKind()) Show(indicatorArrow, enable);
}

// Swaps whole materials, so it needs both of them and the part list; if one is missing, the parts
// keep the look they have.
void EnemyStatus::SetHeliOutlineEnabled(bool enable) {
    if (!IsHelicopterKind() || heliBodyParts_Outline.empty() || heli_normalBodyMaterial.empty() ||
        heli_outlinedBodyMaterial.empty())
        return;
    for (auto& part : heliBodyParts_Outline)
        if (platform::MeshRenderer* look = part.get())
            look->material = enable ? heli_outlinedBodyMaterial : heli_normalBodyMaterial;
}

// Only switches effects on; they last until the enemy is destroyed.
void EnemyStatus::ShowEffect(PerkBulletType perkBulletType) {
    switch (perkBulletType) {
        case PerkBulletType::Fire:
            Show(FireEffect, true);
            break;
        case PerkBulletType::Ice:
            Show(IceEffect, true);
            break;
        case PerkBulletType::Lighting:
            Show(LightningEffect, true);
            break;
        case PerkBulletType::None:
            break;
    }
}

// Gives up before drawing a random number when there is no audio manager or no clip, so the index
// always refers to a filled list.
void EnemyStatus::PlayRandomClip(std::string_view entry,
                                 const std::vector<platform::AudioClip>& clips) {
    core::Audio_Manager* audio = player::Audio(engine());
    if (!audio || clips.empty()) return;
    const int pick = engine().random().Range(0, static_cast<int>(clips.size()));
    audio->PlaySound_Clip(entry, clips[static_cast<size_t>(pick)], false);
}

}  // namespace game::enemies
