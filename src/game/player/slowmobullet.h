// slowmobullet.h: the bullet camera: the cinematic flight of the shot at the last enemy.
//
// The firing system copies an inactive bullet object at the muzzle, hands it the enemy, the
// point that was hit and the enemy's death-camera point, and activates it. While it flies the
// play screens and the in-game cameras are off, the bullet's own camera follows it with one of
// three camera moves, and a breakable bullet splits half way with a second move. On arrival the
// camera jumps to the death-camera point, the enemy is killed (a head hit counts as a head shot
// then) and the play screens come back 2 s later.
//
// A flight ends exactly once, on arrival or when the target disappears during the flight (a
// blast, a spawner): either way the time scale is 1 again, the flight flag `lstbult` is clear,
// the tutorial text is hidden, the camera is released to its self-destruct and the play screens
// and cameras are restored; a bullet destroyed mid-flight by anything else clears the flag and
// restores the screens too. The flight moves in game time; the opening sounds count real time.
#pragma once

#include "game/core/mission_ports.h"
#include "platform/engine/component.h"
#include "platform/engine/template_ref.h"

namespace platform {
class Camera;
}

namespace game::core {
class EnemyStatusPort;
}

namespace game::player {

class slowmobullet : public core::SlowMoBulletPort {
public:
    /// Metres per second of game time.
    float speed = 100;
    /// Where the bullet flies (the hit body part, moved to the hit point, or a helicopter's
    /// bullet point).
    platform::Ref<platform::GameObject> target;
    /// The enemy to kill.
    platform::Ref<core::EnemyStatusPort> targetEnemyStatus;
    /// The enemy's death-camera point.
    platform::Ref<platform::GameObject> deathCameraPos;
    /// Distance to the target when the flight starts, metres.
    float TotalDistance = 0;
    /// The close-range sound has played.
    bool once = false;
    /// The bullet splits half way, showing its back part and tracer.
    bool IsbreakAble = false;
    platform::Ref<platform::GameObject> BulletBack;
    platform::Ref<platform::GameObject> BulletMid;
    platform::Ref<platform::GameObject> TracerFX;
    /// The flight camera; its animator takes "BCam", "MCam" and "MidS".
    platform::Ref<platform::Camera> BulletCamera;
    /// Impulse given to the hit body part on arrival.
    float BulletForce = 0;
    /// Least seconds between two warning haptics.
    float WarningDelayTime = 0.5f;
    /// A warning haptic fired less than WarningDelayTime ago.
    bool WarningChcek = false;
    /// The half-way split has happened.
    bool MidSplited = false;
    /// The camera stays on the enemy after arrival instead of being released.
    bool AttachedtoEnemy = false;
    /// Blood effect made at the target on arrival.
    platform::TemplateRef BloodImapact;
    platform::Ref<platform::GameObject> SlowMoTutorialText;
    // Test mode: these camera moves instead of random ones.
    bool TestSlowmoBullet = false;
    int TestAnimation1 = 0;
    int TestAnimation2 = 0;

    /// TotalDistance = the distance to the target now.
    void SetTargetPointDistance();
    void ResetWarningDelay() { WarningChcek = false; }
    /// Arrival: the camera to the death point, the kill, the end of the flight.
    void ApplyBulletDamage();

    /// The flight has started and not ended.
    bool flying() const { return flying_; }

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    platform::Routine Opening();
    void WarningHaptic();
    /// Everything a flight switched off comes back; the bullet goes.
    void EndFlight();
    void ReleaseCamera();

    bool flying_ = false;
};

}  // namespace game::player
