/*
 * Flies the bullet from activation to its target and settles the result. Enabling the object
 * switches off the play screens, picks a camera move and starts the opening coroutine; Update then
 * steps toward the target and lets the remaining distance decide between the split, the
 * close-range sound and the hit. A hit and a lost target both finish in EndFlight, which destroys
 * the object. `flying_` ties the paths together: it is set on enable and cleared before
 * destruction, so a flight is closed only once. The target must be assigned before activation,
 * since an Update without one ends the flight.
 */
#include "game/player/slowmobullet.h"

#include "game/core/shot_targets.h"
#include "game/core/strings_script.h"
#include "game/core/yield_wait_seconds_script.h"
#include "game/player/mission_links.h"
#include "platform/animation/animation_player.h"
#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/effects/self_destruct.h"
#include "platform/engine/content_error.h"
#include "platform/haptics/haptics.h"
#include "platform/physics/rigidbody.h"

namespace game::player {

using core::StringsScript;
using platform::Vec3;

void slowmobullet::Fields(platform::FieldVisitor& v) {
    v("speed", speed);
    v("target", target);
    v("targetEnemyStatus", targetEnemyStatus);
    v("deathCameraPos", deathCameraPos);
    v("TotalDistance", TotalDistance);
    v("once", once);
    v("IsbreakAble", IsbreakAble);
    v("BulletBack", BulletBack);
    v("BulletMid", BulletMid);
    v("TracerFX", TracerFX);
    v("BulletCamera", BulletCamera);
    v("BulletForce", BulletForce);
    v("WarningDelayTime", WarningDelayTime);
    v("WarningChcek", WarningChcek);
    v("MidSplited", MidSplited);
    v("AttachedtoEnemy", AttachedtoEnemy);
    v("BloodImapact", BloodImapact);
    v("SlowMoTutorial", SlowMoTutorial);
    v("SlowMoTutorialText", SlowMoTutorialText);
    v("TestSlowmoBullet", TestSlowmoBullet);
    v("TestAnimation1", TestAnimation1);
    v("TestAnimation2", TestAnimation2);
}

// WarningHaptic schedules ResetWarningDelay by its name, so the method has to be listed here under
// the same string.
const platform::MethodTable& slowmobullet::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&slowmobullet::ResetWarningDelay>("ResetWarningDelay"),
    }};
    return table;
}

// OnEnable measures this once, and Update takes half of it as the split point, so that point stays
// fixed even if the target moves. Without a target the previous value is kept.
void slowmobullet::SetTargetPointDistance() {
    if (platform::GameObject* t = target.get())
        TotalDistance = platform::Distance(transform().position(), t->transform().position());
}

void slowmobullet::OnEnable() {
    // Enabling the object again during a flight must not restart the sounds, the camera move or
    // the coroutine.
    if (flying_) return;
    flying_ = true;
    core::GameManager* session = Session(engine());
    if (session) session->ScreenRestingforSlowmoBullet(false);
    if (SlowMoTutorial)
        if (platform::GameObject* text = SlowMoTutorialText.get()) text->SetActive(true);
    Class(engine()).lstbult = true;
    platform::Animator* moves =
        BulletCamera ? BulletCamera->gameObject().GetComponent<platform::Animator>() : nullptr;
    const int follow = TestSlowmoBullet ? TestAnimation1 : engine().random().Range(0, 3);
    if (moves) moves->SetFloat(StringsScript::Anim_BCam, static_cast<float>(follow));
    if (session) session->CanvesLocker(true);
    if (target) SetTargetPointDistance();
    StartCoroutine(Opening());
}

// Waits in real time, so a changed time scale does not stretch the opening. A bullet that does not
// split stops after the first sound and haptic; a breakable one also plays its back part and
// tracer, then hides the back part.
platform::Routine slowmobullet::Opening() {
    PlaySound(engine(), StringsScript::Audio_SlowMoBulletSound1);
    co_await core::YieldWaitSecondsScript::waitForSecondsRealtime2;
    WarningHaptic();
    if (!IsbreakAble) co_return;
    if (platform::GameObject* back = BulletBack.get())
        if (auto* animation = back->GetComponent<platform::AnimationPlayer>()) animation->Play();
    if (platform::GameObject* tracer = TracerFX.get()) tracer->SetActive(true);
    co_await core::YieldWaitSecondsScript::waitForSecondsRealtime2_5;
    // The reference is resolved again after the wait, because the object may have been destroyed
    // in the meantime.
    if (platform::GameObject* back = BulletBack.get()) back->SetActive(false);
}

// Update calls this on every frame of the close range, so WarningChcek limits the rate: with the
// default delay of 0.5, a second call 0.1 s after a pulse does nothing, and the next pulse waits
// for ResetWarningDelay.
void slowmobullet::WarningHaptic() {
    if (!VibrationOn(engine()) || WarningChcek) return;
    engine().Module<platform::Haptics>().SoftImpact();
    WarningChcek = true;
    Invoke("ResetWarningDelay", WarningDelayTime);
}

void slowmobullet::Update() {
    if (!flying_) return;
    platform::GameObject* goal = target.get();
    if (!goal) {
        // The target went during the flight (a blast, a spawner): nobody is left to kill, but
        // everything the flight switched off must come back.
        engine().time().SetTimeScale(1.f);
        // EndFlight leaves the time scale alone, so its callers have to set it to 1 beforehand.
        EndFlight();
        return;
    }
    platform::Transform& self = transform();
    const Vec3 aim = goal->transform().position();
    // The step is clamped at the target, so the bullet cannot overshoot and the distance does
    // reach the arrival threshold below. The distance is taken after the step, so a hit is handled
    // in the frame in which it happens.
    self.SetPosition(
        platform::MoveTowards(self.position(), aim, speed * engine().time().deltaTime()));
    const float d = platform::Distance(self.position(), aim);
    if (d < 0.001f) {
        ApplyBulletDamage();
        return;
    }
    if (d < 2.f) {
        WarningHaptic();
        // Close range lasts for several frames, but the sound belongs to the first of them only.
        if (!once) {
            PlaySound(engine(), StringsScript::Audio_SlowMoBulletSound2);
            once = true;
        }
        return;
    }
    if (d < 2.5f) return;
    const float half = TotalDistance * 0.5f;
    // The split window is the 1.7 m just past half way. For a flight of 100 m, half is 50, so the
    // split starts at a remaining distance from 48.3 up to, but not including, 50. A flight of 5 m
    // or less has no split, because the remaining distance would have to be at least 2.5 and also
    // below half.
    if (!IsbreakAble || d < half - 1.7f || d >= half) return;
    WarningHaptic();
    if (MidSplited) return;
    MidSplited = true;
    PlaySound(engine(), StringsScript::Audio_SlowMoBulletSound3);
    if (platform::GameObject* mid = BulletMid.get())
        if (auto* animation = mid->GetComponent<platform::AnimationPlayer>()) animation->Play();
    if (platform::Camera* camera = BulletCamera.get()) {
        if (auto* moves = camera->gameObject().GetComponent<platform::Animator>()) {
            const int split = TestSlowmoBullet ? TestAnimation2 : engine().random().Range(0, 3);
            // The chosen move is written before the "MidS" flag is raised, so the animator already
            // holds the right value when it reacts to the flag.
            moves->SetFloat(StringsScript::Anim_MCam, static_cast<float>(split));
            moves->SetBool(StringsScript::Anim_MidS, true);
        }
    }
}

// Works in a fixed order: time scale, camera, kill, end of flight. The camera part needs a camera
// and a target, the kill needs an enemy and a target; if either is lacking, that part is skipped
// and the flight still ends. A call outside a flight does nothing, so an enemy is not killed twice
// by one bullet.
void slowmobullet::ApplyBulletDamage() {
    if (!flying_) return;
    engine().time().SetTimeScale(1.f);
    platform::GameObject* goal = target.get();
    platform::Camera* camera = BulletCamera.get();
    if (camera && goal) {
        platform::Transform& view = camera->transform();
        view.SetParent(&goal->transform());
        // The camera's own animator is stopped before the camera is placed, so that it does not go
        // on driving the view away from the death-camera point.
        if (auto* moves = camera->gameObject().GetComponent<platform::Animator>())
            moves->SetEnabled(false);
        if (platform::GameObject* point = deathCameraPos.get())
            view.SetPositionAndRotation(point->transform().position(),
                                        point->transform().rotation());
    }
    core::EnemyStatusPort* enemy = targetEnemyStatus.get();
    if (enemy && goal) {
        core::GameManager* session = Session(engine());
        if (session && goal->CompareTag(StringsScript::Tag_EnemyHead))
            session->AddSetTotalHeadShots();
        const Vec3 at = goal->transform().position();
        // The blood is optional: a template that cannot be made is logged and passed over, so the
        // kill below still takes place.
        if (!BloodImapact.empty()) {
            try {
                engine().Instantiate(BloodImapact, at, platform::Quat::Identity());
            } catch (const platform::ContentError& e) {
                engine().log().Warningf("slowmobullet: no effect {}: {}", BloodImapact.name,
                                        e.what());
            }
        }
        engine().time().SetTimeScale(1.f);
        enemy->KillEnemy(true, false, core::PerkBulletType::None);
        // The push acts along the bullet's flight direction at the target's position. A body part
        // without a rigidbody gets none.
        if (auto* body = goal->GetComponent<platform::Rigidbody>())
            body->AddForceAtPosition(transform().forward() * BulletForce, at,
                                     platform::ForceMode::Impulse);
    }
    EndFlight();
}

// The camera outlives the bullet by its own SelfDestruct, or by 2 s if it has none.
void slowmobullet::ReleaseCamera() {
    platform::Camera* camera = BulletCamera.get();
    if (!camera) return;
    if (auto* selfDestruct = camera->gameObject().GetComponent<platform::SelfDestruct>())
        selfDestruct->SetEnabled(true);
    else
        engine().Destroy(camera->gameObject(), 2.f);
    // Detached because destroying a parent destroys its children: a camera still under the bullet
    // or the enemy would vanish with it.
    camera->transform().SetParent(nullptr);
}

void slowmobullet::EndFlight() {
    // Cleared first, so that OnDestroy, which follows from the Destroy call at the end, finds the
    // flight closed and does not restore things a second time.
    flying_ = false;
    // The camera stays with the enemy only when there is an enemy part to stay on.
    const bool stays = AttachedtoEnemy && target && BulletCamera &&
                       BulletCamera->transform().parent() == &target->transform();
    // Only ApplyBulletDamage puts the camera under the target, so a flight that lost its target
    // always releases the camera here.
    if (!stays) {
        ReleaseCamera();
        if (core::GameManager* session = Session(engine())) session->EnableScreens();
    }
    Class(engine()).lstbult = false;
    if (SlowMoTutorial)
        if (platform::GameObject* text = SlowMoTutorialText.get()) text->SetActive(false);
    engine().Destroy(gameObject());
}

void slowmobullet::OnDestroy() {
    // After a normal end EndFlight has already done the restoring.
    if (!flying_) return;
    // Removed mid-flight by something else (a scene unload, a cleanup): nothing may stay
    // switched off behind it.
    flying_ = false;
    Class(engine()).lstbult = false;
    if (SlowMoTutorial)
        if (platform::GameObject* text = SlowMoTutorialText.get()) text->SetActive(false);
    if (core::GameManager* session = Session(engine())) session->ScreenRestingforSlowmoBullet(true);
}

}  // namespace game::player
