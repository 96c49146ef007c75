/*
 * Turns the fire button into a shot and its consequences. Update counts the frames of a press and
 * on release calls CancelAim or fire; fire calls firebullet, which casts one ray and hands the
 * struck object to Dispatch, and enemies go on to HitEnemy, which kills them or calls
 * LaunchBulletCamera. FireCheck ignores releases from an accepted one until TurnFireBtnOn or
 * CancelAim clears it. FirstPress and PlayerMissed carry a shot's outcome over to later ones,
 * while the zoom and the cancel button's grace period run as routines beside Update.
 */
#include "game/player/firing_system.h"

#include "game/core/game_math.h"
#include "game/core/shot_targets.h"
#include "game/core/strings_script.h"
#include "game/core/yield_wait_seconds_script.h"
#include "game/player/mission_links.h"
#include "game/player/player_camera_rotation.h"
#include "game/player/player_movement.h"
#include "game/player/slowmobullet.h"
#include "platform/animation/animation_player.h"
#include "platform/camera/camera.h"
#include "platform/engine/content_error.h"
#include "platform/haptics/haptics.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/ui/image.h"

namespace game::player {

using core::StringsScript;
using platform::Quat;
using platform::Vec3;

void FiringSystem::Fields(platform::FieldVisitor& v) {
    v("playerMovement", playerMovement);
    v("playerCameraRotation", playerCameraRotation);
    v("CancelButton", CancelButton);
    v("CancelNormal", CancelNormal);
    v("CancelSelected", CancelSelected);
    v("CanCancelAim", CanCancelAim);
    v("BulletForce", BulletForce);
    v("FireCheck", FireCheck);
    v("FireDelayTime", FireDelayTime);
    v("FiringAnimation", FiringAnimation);
    v("AimOrFireCheck", AimOrFireCheck);
    v("AimOrFireVal", AimOrFireVal);
    v("slomoBullet", slomoBullet);
    v("range", range);
    v("mask", mask);
    v("projectilecount", projectilecount);
    v("inaccuracy", inaccuracy);
    v("currentmuzzle", currentmuzzle);
    v("ScopeCameraObj", ScopeCameraObj);
    v("IniZoom", IniZoom);
    v("ZoomerMode", ZoomerMode);
    v("Zoomto", Zoomto);
    v("ZoomDec", ZoomDec);
    v("DefaultImapact", DefaultImapact);
    v("BloodImapact", BloodImapact);
    v("TargetImapact", TargetImapact);
    v("FireImapact", FireImapact);
    v("IceImapact", IceImapact);
    v("LightningImapact", LightningImapact);
    v("perkBulletSelected", perkBulletSelected);
}

// fire() schedules TurnFireBtnOn by this string, so the name here and the one there must change
// together.
const platform::MethodTable& FiringSystem::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&FiringSystem::TurnFireBtnOn>("TurnFireBtnOn"),
        platform::Method<&FiringSystem::CancelAim>("CancelAim"),
        platform::Method<&FiringSystem::OnPointerEnterOnCancelButon>("OnPointerEnterOnCancelButon"),
        platform::Method<&FiringSystem::OnPointerExitrOnCancelButon>("OnPointerExitrOnCancelButon"),
        platform::Method<&FiringSystem::SetBulletPerk>("SetBulletPerk"),
        platform::Method<&FiringSystem::AutoFocusEnemy>("AutoFocusEnemy"),
    }};
    return table;
}

void FiringSystem::Awake() {
    ClassState& cls = Class(engine());
    platform::InstanceHolder::ClaimFirst(cls.instance, *this);
    // The flag belongs to the engine, not to this object, so a new firing system resets it rather
    // than taking over the value an earlier one left.
    cls.FirstPress = true;
}

void FiringSystem::Start() {
    Class(engine()).FirstPress = true;
    CanCancelAim = false;
    // Without such an object, perkBulletSelected keeps the value it already had.
    if (auto* perks = engine().FindObjectOfType<core::PerkBulletsPort>())
        perkBulletSelected = perks->selectedPerk;
}

void FiringSystem::Update() {
    if (MissionOver(engine())) return;
    platform::Input& input = engine().Module<platform::Input>();
    ClassState& cls = Class(engine());
    // The release is handled before the counter below is touched, so AimOrFireVal still holds the
    // length of the press that just ended. With AimOrFireCheck at 10, a first press of 4 frames
    // only clears FirstPress. The next press is then not counted at all, and its release fires
    // whatever its length.
    if (input.GetButtonUp(StringsScript::Input_Fire1) && !FireCheck) {
        if (AimOrFireVal < AimOrFireCheck && cls.FirstPress) {
            // A short tap that opened the scope does not fire.
            cls.FirstPress = false;
            return;
        }
        // Cleared before fire(), which may set it again. A hit on an enemy or an explosive makes
        // the next short tap confirm the aim only, while a miss leaves the flag clear, so even a
        // one-frame tap fires.
        cls.FirstPress = false;
        FireCheck = true;
        if (CanCancelAim)
            CancelAim();
        else
            fire();
    }
    if (input.GetButton(StringsScript::Input_Fire1) && cls.FirstPress) {
        if (ZoomerMode) {
            // Cleared as the zoom is requested, so a long press asks for it once and not on each
            // held frame.
            ZoomerMode = false;
            IniToNormalZoom();
        }
        AimOrFireVal += 1;
    } else {
        AimOrFireVal = 0;
    }
}

void FiringSystem::fire() {
    firebullet();
    if (VibrationOn(engine())) engine().Module<platform::Haptics>().SoftImpact();
    // The bullet camera of a shot at the last enemy is already flying here, so the count below
    // cannot open the out-of-bullets chance for that shot.
    if (core::GameManager* session = Session(engine())) {
        session->TotalBullets -= 1;
        session->SetBulletText();
    }
    PlaySound(engine(), StringsScript::Audio_GunFire);
    if (auto* recoil = FiringAnimation.get()) recoil->Play();
    // Update set FireCheck before calling fire(), and this call ends the lock. With FireDelayTime
    // at 1, releases in the following second are ignored unless CancelAim lifts the lock sooner.
    Invoke("TurnFireBtnOn", FireDelayTime);
}

// The two offsets are drawn independently, so the spread covers a square around the forward
// vector, not a circle. With inaccuracy at 0.1 and both draws at 0.1, the sum is about 1.01 long
// and leans about 8 degrees; normalizing brings it back to unit length for the ray.
Vec3 FiringSystem::ShotDirection() {
    platform::Random& random = engine().random();
    const float u = random.Range(-inaccuracy, inaccuracy);
    const float v = random.Range(-inaccuracy, inaccuracy);
    const platform::Transform& scope = transform();
    return core::NormalizeOrZero(scope.forward() + scope.up() * u + scope.right() * v);
}

void FiringSystem::firebullet() {
    ClassState& cls = Class(engine());
    const Vec3 direction = ShotDirection();
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(engine(), transform().position(), direction, hit, range,
                                    mask) ||
        !hit.gameObject) {
        cls.PlayerMissed = true;
        engine().log().Info("Shot missed");
        return;
    }
    engine().log().Infof("Shot hit {} ({})", hit.gameObject->name(), hit.gameObject->tag());
    // Comes before Dispatch, so whatever the ray strikes, scenery included, shows the perk effect
    // at the exact hit point.
    SpawnBulletPerkImpactFX(hit.point);
    // On false both flags stay as Dispatch left them: scenery has set PlayerMissed, the support of
    // a heavy object has set both flags itself, and a chest or hostage has touched neither.
    if (!Dispatch(hit, direction)) return;
    cls.PlayerMissed = false;
    cls.FirstPress = true;
}

bool FiringSystem::Dispatch(const platform::RaycastHit& hit, Vec3 direction) {
    platform::GameObject& struck = *hit.gameObject;
    // The chest is recognised by its component before any tag is read, so its tag does not matter.
    // The order of the checks decides which rule wins for an object that fits several.
    if (auto* chest = struck.GetComponent<core::ChestScriptPort>()) {
        chest->ShootChest();
        return false;
    }
    if (struck.CompareTag(StringsScript::Tag_Explosive)) {
        if (auto* explosive = struck.GetComponent<core::ExplosivePort>())
            explosive->ExplodeObject();
        // Leaves aim mode and clears FireCheck in the middle of the shot; fire() still goes on to
        // count the bullet, play the sound and start the recoil.
        CancelAim();
        return true;
    }
    if (struck.CompareTag(StringsScript::Tag_Intreactable)) {
        HitHeavyObjectSupport(struck);
        return false;
    }
    if (struck.CompareTag(StringsScript::Tag_Hostage)) {
        if (auto* box = struck.GetComponent<core::HostageStatus_HitBox>())
            if (core::HostageStatusPort* hostage = box->hostageStatus.get()) hostage->KillHostage();
        return false;
    }
    if (!struck.CompareTag(StringsScript::Tag_Enemy) &&
        !struck.CompareTag(StringsScript::Tag_EnemyHead)) {
        // Looking along the surface normal points the effect's forward direction out of the
        // surface.
        MakeEffect(DefaultImapact, hit.point, Quat::LookRotation(hit.normal));
        Class(engine()).PlayerMissed = true;
        return false;
    }
    auto* box = struck.GetComponent<core::EnemyStatus_HitBox>();
    core::EnemyStatusPort* enemy = box ? box->enemyStatus.get() : nullptr;
    // An enemy collider with no hit box, or one whose enemy reference is empty, changes no flag,
    // so PlayerMissed keeps the value of an earlier shot.
    if (!enemy) return false;
    // The flight animation is switched off before HitEnemy, so it no longer drives the helicopter
    // while it is killed or while the bullet camera is on its way.
    if (enemy->IsHelicopterKind())
        if (platform::Animator* flight = enemy->HeliAnim.get()) flight->SetEnabled(false);
    HitEnemy(*enemy, hit, direction);
    return true;
}

void FiringSystem::HitEnemy(core::EnemyStatusPort& enemy, const platform::RaycastHit& hit,
                            Vec3 direction) {
    core::GameManager* session = Session(engine());
    // A missing session counts as zero enemies left, which leads to the same branch as one enemy
    // left. With two left the enemy dies here at once; with one left and a bullet camera set,
    // LaunchBulletCamera takes over and neither the kill nor a headshot is recorded here. A
    // practice target always takes the direct branch.
    const int enemiesLeft = session ? session->EnemysLeft : 0;
    // Without a bullet camera to launch, the last enemy dies by the shot itself.
    if (enemiesLeft > 1 || enemy.IsTargetPracticeKind() || !slomoBullet) {
        const Vec3 at = hit.transform->position();
        if (session && hit.gameObject->CompareTag(StringsScript::Tag_EnemyHead))
            session->AddSetTotalHeadShots();
        if (enemy.IsTargetPracticeKind() && !TargetImapact.empty())
            MakeEffect(TargetImapact, at, Quat::Identity());
        // Read before KillEnemy, so the blood and the push do not depend on what the kill does to
        // the enemy's state.
        const bool human = enemy.IsHumanKind();
        enemy.KillEnemy(false, false, perkBulletSelected);
        if (human) {
            if (!BloodImapact.empty()) MakeEffect(BloodImapact, at, Quat::Identity());
            // The impulse acts at the hit point rather than at the centre of mass, so an
            // off-centre hit also spins the struck part.
            if (hit.rigidbody)
                hit.rigidbody->AddForceAtPosition(direction * BulletForce, hit.point,
                                                  platform::ForceMode::Impulse);
        }
        return;
    }
    LaunchBulletCamera(enemy, hit);
}

void FiringSystem::LaunchBulletCamera(core::EnemyStatusPort& enemy,
                                      const platform::RaycastHit& hit) {
    const Vec3 muzzle =
        currentmuzzle ? currentmuzzle->transform().position() : transform().position();
    // The template is an inactive object and so is its copy. That leaves time to fill in the
    // enemy, the death camera and the target before SetActive(true) below lets the copy run;
    // activating it earlier would start it without a target.
    platform::GameObject& copy =
        engine().Instantiate(slomoBullet->gameObject(), muzzle, Quat::Identity());
    auto* bullet = copy.GetComponent<slowmobullet>();
    if (!bullet) return;
    bullet->targetEnemyStatus = platform::RefTo(enemy);
    bullet->deathCameraPos = enemy.DeathCamTrans;
    if (enemy.IsHelicopterKind()) {
        bullet->target = enemy.SlowMoBulletPointObj;
    } else {
        // The struck part's origin can lie away from where the ray landed. Moving it to the hit
        // point makes the bullet, which targets this object, arrive where the shot struck, and the
        // LookAt below then reads the moved position.
        hit.transform->SetPosition(hit.point);
        bullet->target = platform::RefTo(*hit.gameObject);
    }
    // Comes after both branches have chosen the target and before the log line reads
    // TotalDistance.
    bullet->SetTargetPointDistance();
    engine().log().Infof("Bullet camera flies {:.1f} m to the last enemy", bullet->TotalDistance);
    copy.SetActive(true);
    copy.transform().LookAt(hit.transform->position());
}

void FiringSystem::HitHeavyObjectSupport(platform::GameObject& support) {
    if (auto* look = support.GetComponent<platform::Renderer>()) look->SetEnabled(false);
    if (auto* joint = support.GetComponent<platform::Joint>()) {
        // Disabling frees the body now; the component goes at the end of the frame.
        joint->SetEnabled(false);
        engine().Destroy(*joint);
    }
    // The heavy object is expected as the support's first child. If there is none, this block is
    // skipped but the mission is still marked as won below.
    if (platform::Transform* heavy = support.transform().GetChild(0)) {
        platform::GameObject& object = heavy->gameObject();
        if (auto* script = object.GetComponent<core::HeavyObjectPort>())
            script->TurnOnInteratableCamera();
        if (auto* body = object.GetComponent<platform::Rigidbody>()) body->SetKinematic(false);
        // Detached so that the falling body no longer follows the support's transform.
        heavy->SetParent(nullptr);
    }
    ClassState& cls = Class(engine());
    // Both flags are set here because Dispatch returns false for a support, which makes firebullet
    // skip its own update of them.
    cls.PlayerMissed = false;
    cls.FirstPress = true;
    // The falling object ends the mission; running out of bullets can no longer lose it.
    MarkMissionWon(engine());
}

// Effects are optional, so an unset one is skipped and a ContentError is only logged. If that
// exception escaped from the perk effect, firebullet would end before Dispatch and fire() would
// never schedule TurnFireBtnOn, leaving FireCheck set.
void FiringSystem::MakeEffect(const platform::TemplateRef& effect, Vec3 position, Quat rotation) {
    if (effect.empty()) return;
    try {
        engine().Instantiate(effect, position, rotation);
    } catch (const platform::ContentError& e) {
        engine().log().Warningf("FiringSystem: no effect {}: {}", effect.name, e.what());
    }
}

void FiringSystem::SpawnBulletPerkImpactFX(Vec3 position) {
    // SetBulletPerk casts a plain int to this type, so a number matching none of the cases can
    // arrive here; it spawns nothing, like None.
    switch (perkBulletSelected) {
        case core::PerkBulletType::Lighting:
            MakeEffect(LightningImapact, position, Quat::Identity());
            break;
        case core::PerkBulletType::Ice:
            MakeEffect(IceImapact, position, Quat::Identity());
            break;
        case core::PerkBulletType::Fire:
            MakeEffect(FireImapact, position, Quat::Identity());
            break;
        case core::PerkBulletType::None:
            break;
    }
}

void FiringSystem::ChangeZoomValue(float ZoomValue) {
    if (auto* scope = ScopeCameraObj.get()) scope->fieldOfView = IniZoom;
    Zoomto = ZoomValue;
}

bool FiringSystem::zooming() const {
    return engine().routines().IsRunning(zoomRoutine_);
}

void FiringSystem::IniToNormalZoom() {
    // The arrival window asks for the zoom every frame; the first request wins.
    if (zooming()) return;
    zoomRoutine_ = StartCoroutine(ZoomIn());
}

platform::Routine FiringSystem::ZoomIn() {
    if (auto* scope = ScopeCameraObj.get()) scope->fieldOfView = IniZoom;
    float current = IniZoom;
    // Copied once, so a ChangeZoomValue call during a running zoom changes the goal of the next
    // zoom, not of this one.
    const float goal = Zoomto;
    co_await core::YieldWaitSecondsScript::waitForSeconds0_7;
    PlaySound(engine(), StringsScript::Audio_ScopeZoom);
    for (;;) {
        if (auto* scope = ScopeCameraObj.get()) scope->fieldOfView = current;
        // A step that does not shrink the view would never reach the goal.
        current = ZoomDec > 0 ? current - ZoomDec : goal - 1;
        // Tested after the step, so the view never goes below the goal. From 40 to 15 in steps of
        // 0.5 the last value written is exactly 15; in steps of 0.6 it is 15.4, because 14.8 would
        // pass the goal.
        if (current < goal) break;
        co_await platform::NextFrame{};
    }
    StopSound(engine(), StringsScript::Audio_ScopeZoom);
}

void FiringSystem::CancelAim() {
    if (PlayerMovement* movement = playerMovement.get()) {
        movement->ChangeToAimMode(false);
        movement->InAimMode = false;
        movement->CanAim = true;
    }
    // A cancel carries no fire delay, so the very next release counts. CanCancelAim is cleared as
    // well, so the armed cancel does not carry over into the next aim.
    FireCheck = false;
    CanCancelAim = false;
    if (auto* button = CancelButton.get()) button->sprite = CancelNormal;
}

void FiringSystem::OnPointerEnterOnCancelButon() {
    if (auto* button = CancelButton.get()) button->sprite = CancelSelected;
    CanCancelAim = true;
    // Gives each entry its own number, by which a waiting DisarmCancelLater can tell whether the
    // pointer has come back since.
    ++cancelEntries_;
    if (VibrationOn(engine())) engine().Module<platform::Haptics>().Selection();
}

void FiringSystem::OnPointerExitrOnCancelButon() {
    if (auto* button = CancelButton.get()) button->sprite = CancelNormal;
    // The grace runs on the session's object: this one is hidden when the aim is cancelled.
    platform::Component* host = Session(engine());
    if (!host) host = this;
    // CanCancelAim outlives the exit for a moment, so if a lifted touch reports its exit before
    // Update sees the release, that release still cancels. For example, the first exit passes 1; a
    // quick return raises the count to 2, so that routine changes nothing, and the second exit
    // starts its own with 2.
    host->StartCoroutine(DisarmCancelLater(platform::RefTo(*this), cancelEntries_));
}

// Static, with its arguments taken by value, because the routine runs on another object and may
// outlast this one; the Ref then yields null instead of a dangling pointer.
platform::Routine FiringSystem::DisarmCancelLater(platform::Ref<FiringSystem> firing, int entries) {
    co_await core::YieldWaitSecondsScript::waitForSecondsRealtime0_1;
    // A pointer that came back onto the button meanwhile keeps the cancel armed.
    FiringSystem* f = firing.get();
    if (f && f->cancelEntries_ == entries) f->CanCancelAim = false;
}

void FiringSystem::SetHeliAimIndicatorIconEnable(bool enable) {
    for (core::EnemyStatusPort* enemy : engine().FindObjectsOfType<core::EnemyStatusPort>()) {
        // Dead helicopters are passed over when hiding as well as when showing, so their markers
        // stay as they are.
        if (!enemy->IsHelicopterKind() || enemy->IsDead) continue;
        if (platform::GameObject* hud = enemy->HudObj.get()) hud->SetActive(enable);
    }
}

void FiringSystem::AutoFocusEnemy() {
    core::EnemyStatusPort* first = nullptr;
    for (core::EnemyStatusPort* enemy : engine().FindObjectsOfType<core::EnemyStatusPort>()) {
        if (!enemy->IsDead) {
            first = enemy;
            break;
        }
    }
    platform::Camera* scope = ScopeCameraObj.get();
    if (!first || !scope) return;
    platform::Transform& view = scope->transform();
    const Quat look = Quat::LookRotation(first->transform().position() - view.position());
    // A fixed share per call, not scaled by the frame's length: a maximumDeltaTime of 0.1 turns
    // 0.3 of the way, and 0.4 is clamped to 1 and turns all the way.
    const float fraction = platform::Clamp01(engine().time().maximumDeltaTime() * 3.f);
    view.SetRotation(platform::Slerp(transform().rotation(), look, fraction));
    PlayerCameraRotation* aim = playerCameraRotation.get();
    if (!aim) return;
    const Vec3 angles = view.localEulerAngles();
    // Euler angles may be read as 0 to 360, so the upper half is mapped to negative values: 350
    // becomes -10. Storing both angles keeps the rotation component in step with the view turned
    // here.
    aim->yaw = angles.y >= 180.f ? angles.y - 360.f : angles.y;
    aim->pitch = (angles.x >= 180.f ? angles.x - 360.f : angles.x) - 1.4f;
}

}  // namespace game::player
