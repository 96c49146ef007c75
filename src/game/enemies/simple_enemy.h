// simple_enemy.h: the smallest enemy a mission can hold: it stands where it was placed, counts
// itself into the mission session, registers its look point with the player, and falls over
// when killed.
//
// It keeps the rules every enemy keeps toward the rest of the mission: a kill is counted once
// (a second kill call does nothing), sends the player on unless a heavy object made it, asks
// for the after-kill slow motion, and the body goes 0.8 s later (3 s after a bullet-camera or
// heavy-object kill). Its hit boxes stop counting as enemy hits when it dies.
#pragma once

#include "game/core/shot_targets.h"

namespace game::enemies {

class SimpleEnemy : public core::EnemyStatusPort {
public:
    void KillEnemy(bool isSlowMo, bool isHeavyInteractable,
                   core::PerkBulletType selectedPerk) override;

    void Awake() override;
    void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game::enemies
