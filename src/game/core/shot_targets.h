// shot_targets.h: what a shot, a blast or the bullet camera can strike, as the player's code
// sees it: enemies and their hit boxes, hostages and theirs, explosives, the heavy objects hung
// from a support, and the chest target.
//
// The firing system finds these by the hit collider's tag and components; the concrete
// enemies and mission objects derive from the ports and keep their names. A port absent from
// the struck object skips its own step quietly, so a scene may carry any subset of them.
//
//   class EnemyStatus : public EnemyStatusPort { ... KillEnemy(...) override; };
//   class Explosive_script : public ExplosivePort { ... ExplodeObject() override; };
//
// The two hit boxes are complete here: each only links a collider's object to its owner.
#pragma once

#include "game/core/perk_bullet_type.h"
#include "platform/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace game::core {

/// An enemy of the mission: a human soldier, a practice target or a helicopter.
class EnemyStatusPort : public platform::Component {
public:
    // The kind; the first true flag in this order decides.
    bool IsHuman = false;
    bool IsTargetPractice = false;
    bool IsHelicopter = false;
    /// Set by KillEnemy.
    bool IsDead = false;
    /// Where the player's scope points when the player stops at a firing position.
    platform::Ref<platform::GameObject> PlayerFollowLookPos;
    /// The enemy's on-screen marker; helicopters show it only outside aim mode.
    platform::Ref<platform::GameObject> HudObj;
    /// Where the bullet camera parks to watch the death.
    platform::Ref<platform::GameObject> DeathCamTrans;
    /// A helicopter's point the bullet camera flies to.
    platform::Ref<platform::GameObject> SlowMoBulletPointObj;
    /// A helicopter's flight animator; a hit stops it.
    platform::Ref<platform::Animator> HeliAnim;

    // The kind as the game tests it: human first, then practice target, then helicopter.
    bool IsHumanKind() const { return IsHuman; }
    bool IsTargetPracticeKind() const { return !IsHuman && IsTargetPractice; }
    bool IsHelicopterKind() const { return !IsHuman && !IsTargetPractice && IsHelicopter; }

    /// Kills the enemy: by the bullet camera (`isSlowMo`), by a falling heavy object
    /// (`isHeavyInteractable`, which does not send the player on), with a perk bullet.
    virtual void KillEnemy(bool isSlowMo, bool isHeavyInteractable,
                           PerkBulletType selectedPerk) = 0;
};

/// On every collider of an enemy that a shot or blast can hit; its object is tagged "Enemy"
/// (body) or "EnemyHead" (head).
class EnemyStatus_HitBox : public platform::Component {
public:
    platform::Ref<EnemyStatusPort> enemyStatus;

    void Fields(platform::FieldVisitor& v) override { v("enemyStatus", enemyStatus); }
};

/// A hostage; shooting one loses the mission.
class HostageStatusPort : public platform::Component {
public:
    bool IsDead = false;
    virtual void KillHostage() = 0;
};

/// On every collider of a hostage; its object is tagged "Hostage".
class HostageStatus_HitBox : public platform::Component {
public:
    platform::Ref<HostageStatusPort> hostageStatus;

    void Fields(platform::FieldVisitor& v) override { v("hostageStatus", hostageStatus); }
};

/// An explosive object; its collider's object is tagged "Explosive".
class ExplosivePort : public platform::Component {
public:
    virtual void ExplodeObject() = 0;
};

/// A heavy object hanging from a support tagged "Intreactable"; it is the support's first child.
class HeavyObjectPort : public platform::Component {
public:
    /// Shows the fall through the object's own camera.
    virtual void TurnOnInteratableCamera() = 0;
};

/// The chest target; tested before any tag.
class ChestScriptPort : public platform::Component {
public:
    virtual void ShootChest() = 0;
};

}  // namespace game::core
