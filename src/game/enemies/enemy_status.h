// enemy_status.h: one enemy of a mission: a human soldier, a practice target or a helicopter.
//
// The enemy registers its look point with the player, is safe for 1.5 s after its first frame
// (spawn protection), and dies once through KillEnemy, whoever calls it (a shot, the bullet
// camera, a blast, a falling heavy object): the kill is counted in the session, the player is sent
// on (unless a heavy object made it), the spawner deploys the next enemy and the kind's death
// plays. A human falls as a ragdoll (its kinematic bones go loose, its rifle drops), or first
// burns, freezes or shakes with a perk bullet and falls 2 s later; a practice target plays its
// knock-down clip; a helicopter loses its outline and arrow, crashes and explodes. A second kill
// call on a dead enemy does nothing: several colliders of one enemy in one blast, or a second shot
// before the body is gone, never count twice, move the player on twice or deploy twice.
//
// After a miss (the firing system's class-level `PlayerMissed`) every living human raises its
// rifle and turns to the player; once it faces the player within 2 degrees it starts its firing
// loop of muzzle flashes and gunshots, 1.2 s on, 1.2 s off, until it dies or the mission ends. The
// fire is for show: it never touches the player.
#pragma once

#include <vector>

#include "game/core/shot_targets.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/template_ref.h"
#include "platform/render_model/material.h"

namespace platform {
class AnimationPlayer;
class Collider;
class MeshRenderer;
class Rigidbody;
}  // namespace platform

namespace game::player {
class PlayerMovement;
}

namespace game::enemies {

class DummyBulletFire;

class EnemyStatus : public core::EnemyStatusPort {
public:
    /// True during the spawn protection; KillEnemy does nothing meanwhile.
    bool IsInvunerable = false;
    /// A world-space icon over the enemy; hidden by the kill.
    platform::Ref<platform::GameObject> Icon;
    /// A human's ragdoll bones and their colliders.
    std::vector<platform::Ref<platform::Rigidbody>> BodyParts;
    std::vector<platform::Ref<platform::Collider>> BodyColliders;
    /// One is played at random when a human dies.
    std::vector<platform::AudioClip> BulletHitSounds;
    /// The muzzle flash the firing loop shows and hides.
    platform::Ref<platform::GameObject> MuzzleFlash;
    /// The firing loop has been started (at most once per enemy).
    bool HumanFiring = false;
    /// One is played at random with every flash.
    std::vector<platform::AudioClip> EnemyFiringSounds;
    /// The tracer launcher; disabled when a human dies.
    platform::Ref<DummyBulletFire> dummyBulletFire;
    /// The human's rifle; dropped on death.
    platform::Ref<platform::GameObject> Gun;
    /// Explosion made when a helicopter dies.
    platform::TemplateRef ExplotionFX;
    /// The helicopter's pointer arrow.
    platform::Ref<platform::GameObject> indicatorArrow;
    /// The helicopter's body without and with its outline, and the parts that wear it.
    platform::Material heli_normalBodyMaterial;
    platform::Material heli_outlinedBodyMaterial;
    std::vector<platform::Ref<platform::MeshRenderer>> heliBodyParts_Outline;
    // Shown on a kill with the matching perk bullet.
    platform::Ref<platform::GameObject> FireEffect;
    platform::Ref<platform::GameObject> IceEffect;
    platform::Ref<platform::GameObject> LightningEffect;

    void KillEnemy(bool isSlowMo, bool isHeavyInteractable,
                   core::PerkBulletType selectedPerk) override;
    /// A helicopter's pointer arrow on or off; nothing for other kinds.
    void SetHeliIndicatorArrowEnabled(bool enable);
    /// A helicopter's body outline on or off; nothing for other kinds.
    void SetHeliOutlineEnabled(bool enable);
    /// The effect object of the perk, shown; nothing for None.
    void ShowEffect(core::PerkBulletType perkBulletType);

    /// The human's animator (on the enemy's own object), if any.
    platform::Animator* EnemyAnimator() const { return EnemyAnim.get(); }
    /// The practice target's knock-down player (on the enemy's own object), if any.
    platform::AnimationPlayer* TargetAnimation() const { return TargetAnim.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    /// Turns the enemy toward `direction` (world), eased by the frame time.
    void LookAt(platform::Vec3 direction);
    platform::Routine StartFiringMuzzleFlash();
    platform::Routine HealthCheck();
    /// The physical part of the ragdoll death: bones loose, colliders solid, rifle dropped.
    void DelayedDeathReactionOnShock();
    void ReleaseRagdoll();
    void KillHuman(bool isSlowMo, bool isHeavyInteractable, core::PerkBulletType selectedPerk,
                   bool& perkDeath);
    void KillHelicopter(bool isSlowMo);
    void PlayRandomClip(std::string_view entry, const std::vector<platform::AudioClip>& clips);

    platform::Ref<platform::Animator> EnemyAnim;
    platform::Ref<platform::AnimationPlayer> TargetAnim;
    platform::Ref<player::PlayerMovement> ThePlayer;
};

}  // namespace game::enemies
