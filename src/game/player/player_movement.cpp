/*
 * Walks the player along MovePoints to EndPoint, stopping at each point until a departure is
 * signalled. Update polls for arrival and then for departure; NextMove, usually run through a
 * delayed Invoke, starts the next leg and resets the per-stop flags. MovePoint ties the steps
 * together: before a leg starts it is the index of the next point, and afterwards it is the
 * one-based number of the point being approached, with size + 1 meaning the end point. Arrival
 * also applies the stance and, at a firing position, turns the body and the scope toward their
 * targets.
 */
#include "game/player/player_movement.h"

#include <algorithm>

#include "game/core/game_math.h"
#include "game/core/strings_script.h"
#include "game/core/yield_wait_seconds_script.h"
#include "game/player/camera_shake_on_move.h"
#include "game/player/firing_system.h"
#include "game/player/mission_links.h"
#include "game/player/move_point_details.h"
#include "game/player/player_camera_rotation.h"
#include "platform/animation/animator.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_agent.h"

namespace game::player {

using core::MovePointType;
using core::StringsScript;
using platform::GameObject;
using platform::Quat;
using platform::Ref;
using platform::Vec3;

namespace {

// "MoveType" values of the three stances.
constexpr float kStandValue = 0.f;
constexpr float kCrouchValue = 0.3f;
constexpr float kProneValue = 0.6f;
/// Distance at which a point counts as reached, metres.
constexpr float kArrivalDistance = 0.2f;

void AddPoint(std::vector<Ref<GameObject>>& list, platform::Transform& point) {
    list.push_back(platform::RefTo(point.gameObject()));
}

// Matches by object identity and erases only the first hit, so a point added twice needs two
// removals. A point that is not listed is ignored. The order of the rest is kept, which matters
// because FirstLive picks by position.
void RemovePoint(std::vector<Ref<GameObject>>& list, platform::Transform& point) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Ref<GameObject>& entry) {
        return entry.get() == &point.gameObject();
    });
    if (it != list.end()) list.erase(it);
}

/// The first entry whose object still exists (a removed object reads as none).
GameObject* FirstLive(const std::vector<Ref<GameObject>>& list) {
    for (const Ref<GameObject>& entry : list)
        if (GameObject* object = entry.get()) return object;
    return nullptr;
}

}  // namespace

void PlayerMovement::Fields(platform::FieldVisitor& v) {
    v("PlayerAnim", PlayerAnim);
    v("WalkingSpeed", WalkingSpeed);
    v("StandWalkSpeed", StandWalkSpeed);
    v("CoruchWalkSpeed", CoruchWalkSpeed);
    v("ProneWalkSpeed", ProneWalkSpeed);
    v("RuningSpeed", RuningSpeed);
    v("VoiceOnDes", VoiceOnDes);
    v("VoiceMove", VoiceMove);
    v("StartPoint", StartPoint);
    v("EndPoint", EndPoint);
    v("MovePoints", MovePoints);
    v("EnemyPoints", EnemyPoints);
    v("BackCamera", BackCamera);
    v("GunCamera", GunCamera);
    v("GunCameraFiring", GunCameraFiring);
    v("BulletShow", BulletShow);
    v("ShowCaseObjs", ShowCaseObjs);
}

// Invoke and CancelInvoke refer to NextMove, ChangeMoveState and LoadingNextLevel by text, so
// renaming one means changing those call strings together with this table.
const platform::MethodTable& PlayerMovement::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&PlayerMovement::NextMove>("NextMove"),
        platform::Method<&PlayerMovement::ChangeMoveState>("ChangeMoveState"),
        platform::Method<&PlayerMovement::LoadingNextLevel>("LoadingNextLevel"),
        platform::Method<&PlayerMovement::WalkSpeedforStand>("WalkSpeedforStand"),
        platform::Method<&PlayerMovement::WalkSpeedforCrouch>("WalkSpeedforCrouch"),
        platform::Method<&PlayerMovement::WalkSpeedforProne>("WalkSpeedforProne"),
        platform::Method<&PlayerMovement::MovetolastPoint>("MovetolastPoint"),
    }};
    return table;
}

void PlayerMovement::Awake() {
    ClassState& cls = Class(engine());
    platform::InstanceHolder::ClaimFirst(cls.instance, *this);
    InRuningMode = true;
    // DoNextMove lives in the class state rather than in this object, so it is cleared here to
    // keep an earlier signal from starting a departure.
    cls.DoNextMove = false;
    DoNextMoveWithoutKill = false;
    DoNextMoveWithoutKillChceked = false;
    StartFirstMove = false;
    InAimMode = false;
    CanAim = false;
    IsGameWon = false;
    if (GameObject* back = BackCamera.get()) back->SetActive(true);
    if (GameObject* gun = GunCamera.get()) gun->SetActive(false);
    if (GameObject* show = BulletShow.get()) show->SetActive(false);
    NavAgent = platform::RefTo(gameObject().GetComponent<platform::NavMeshAgent>());
    if (auto* animator = gameObject().GetComponent<platform::Animator>())
        PlayerAnim = platform::RefTo(*animator);
    // NextMove increments this before the leg begins, so -1 makes the first leg use
    // EnemyPoints[0].
    EnemyPoint = -1;
    MovePoint = 0;
    if (GameObject* start = StartPoint.get())
        transform().SetPositionAndRotation(start->transform().position(),
                                           start->transform().rotation());
}

void PlayerMovement::Start() {
    CameraShaker = CameraShakeOnMove::Class(engine()).instance;
    SetMoveType(kStandValue);
    SetMove(0);
}

platform::Component* PlayerMovement::NavigationAgent() {
    return NavAgent.get();
}

// SetMoveType writes both the animator and moveType_, so the stance logic gets the same answer
// when there is no animator.
float PlayerMovement::MoveTypeValue() const {
    if (platform::Animator* animator = PlayerAnim.get())
        return animator->GetFloat(StringsScript::Anim_MoveType);
    return moveType_;
}

void PlayerMovement::SetMoveType(float value) {
    moveType_ = value;
    if (platform::Animator* animator = PlayerAnim.get())
        animator->SetFloat(StringsScript::Anim_MoveType, value);
}

void PlayerMovement::SetMove(float value) {
    if (platform::Animator* animator = PlayerAnim.get())
        animator->SetFloat(StringsScript::Anim_Move, value);
}

bool PlayerMovement::rampRunning() const {
    return engine().routines().IsRunning(ramp_);
}

// Takes a zero-based index. NextMove passes MovePoint for the point to come, while HandleDeparture
// passes MovePoint - 1 for the one just reached. An index out of range, a removed object or a
// point without details gives nullptr.
MovePointDetails* PlayerMovement::DetailsOf(int movePointIndex) const {
    if (movePointIndex < 0 || movePointIndex >= static_cast<int>(MovePoints.size())) return nullptr;
    GameObject* point = MovePoints[movePointIndex].get();
    return point ? point->GetComponent<MovePointDetails>() : nullptr;
}

// The order matters: arrival can raise DoNextMoveWithoutKill, and HandleDeparture at the end
// consumes it in the same frame. The fire button is tested before arrival, so CanAim set by an
// arrival takes effect from the next frame.
void PlayerMovement::Update() {
    if (MissionOver(engine())) return;
    platform::Input& input = engine().Module<platform::Input>();
    if (input.GetButtonDown(StringsScript::Input_Fire1) && !InAimMode && CanAim) {
        InAimMode = true;
        CanAim = false;
        ChangeToAimMode(true);
    }
    const int moves = static_cast<int>(MovePoints.size());
    if (MovePoint >= 1 && MovePoint <= moves) HandleArrivalAtMovePoint();
    if (MovePoint > moves) HandleArrivalAtEndPoint();
    if (!StartFirstMove) {
        StartFirstMove = true;
        Invoke("NextMove", 1.f);
    }
    HandleDeparture();
}

// Safe to repeat, as arrival does every frame of a stop. The agent stays stopped until NextMove
// clears isStopped; zeroing the velocity as well removes the speed left from the leg.
void PlayerMovement::Halt() {
    if (CameraShakeOnMove* bob = CameraShaker.get()) bob->ShakeCamera(false);
    if (platform::NavMeshAgent* agent = NavAgent.get()) {
        agent->isStopped = true;
        agent->SetVelocity(Vec3{});
    }
    SetMove(0);
}

// Runs every frame while the player stands within reach of the point, until WaitForNextMove is
// set; NextMove clears that flag for the next stop. Steps that must happen once per stop therefore
// have their own flags: WaitCalled, DoNextMoveWithoutKillChceked and voicefordes.
void PlayerMovement::HandleArrivalAtMovePoint() {
    GameObject* point = MovePoints[MovePoint - 1].get();
    if (!point || WaitForNextMove) return;
    if (platform::Distance(transform().position(), point->transform().position()) >
        kArrivalDistance)
        return;
    // Cleared first and set again only on the last line, so each early return below leaves aiming
    // disabled, for example at a point that asks for no kill.
    CanAim = false;
    Halt();
    auto* details = point->GetComponent<MovePointDetails>();
    if (!details) return;
    InRuningMode = details->ShouldRun;
    FiringSystem* firing = GunCameraFiring.get();
    if (firing) firing->ChangeZoomValue(details->ScopeZoomValue);
    // Repeated each frame, so a request ignored during a ramp is made again once the ramp ends.
    SetMoveTypeState(details->movepointtype, MoveTypeValue());
    if (!WaitCalled) {
        WaitCalled = true;
        Invoke("ChangeMoveState", 1.f);
    }
    if (!details->ShouldKill) {
        if (!DoNextMoveWithoutKillChceked) {
            DoNextMoveWithoutKillChceked = true;
            DoNextMoveWithoutKill = true;
        }
        return;
    }
    if (firing) firing->ZoomerMode = true;
    if (core::GameManager* session = Session(engine())) session->CanvesLocker(false);
    if (voicefordes) {
        engine().log().Infof("Player at firing position {} ({})", MovePoint, point->name());
        PlayVoice(VoiceOnDes, false);
        voicefordes = false;
    }
    if (!details->KeepZoom && EnemyPoint >= 0 &&
        EnemyPoint < static_cast<int>(EnemyPoints.size())) {
        // The body gets multiplier 0 and turns only sideways, while the gun camera below gets 1
        // and also pitches.
        if (GameObject* faced = EnemyPoints[EnemyPoint].get())
            LooktowardsPoint(transform(), faced->transform(), 0);
        // Heavy objects first, then explosives, then enemies.
        GameObject* follow = FirstLive(DestroyableTargetFollowPoints);
        if (!follow) follow = FirstLive(ExplosiveTargetFollowPoints);
        if (!follow) follow = FirstLive(EnemyTargetFollowPoints);
        GameObject* gun = GunCamera.get();
        if (follow && gun) LooktowardsPoint(gun->transform(), follow->transform(), 1);
    }
    CanAim = true;
}

// Setting IsGameWon makes this run once, so LoadingNextLevel is scheduled a single time. The flag
// belongs to the player and is separate from the GameManager one that MissionWon reads.
void PlayerMovement::HandleArrivalAtEndPoint() {
    GameObject* end = EndPoint.get();
    if (!end || IsGameWon) return;
    if (platform::Distance(transform().position(), end->transform().position()) > kArrivalDistance)
        return;
    Halt();
    if (auto* details = end->GetComponent<MovePointDetails>()) {
        InRuningMode = details->ShouldRun;
        SetMoveTypeState(details->movepointtype, MoveTypeValue());
    }
    IsGameWon = true;
    engine().log().Info("Player at the end point");
    Invoke("LoadingNextLevel", 1.5f);
}

void PlayerMovement::HandleDeparture() {
    ClassState& cls = Class(engine());
    if (DoNextMoveWithoutKill) {
        DoNextMoveWithoutKill = false;
        // Dropping a kill signal raised in the same frame keeps it from scheduling a second
        // NextMove.
        cls.DoNextMove = false;
        // A point without a kill uses no enemy point.
        EnemyPoint -= 1;
        const int moves = static_cast<int>(MovePoints.size());
        MovePointDetails* details =
            MovePoint >= 1 && MovePoint <= moves ? DetailsOf(MovePoint - 1) : nullptr;
        if (details && details->NoDelay) {
            // Otherwise the call scheduled on arrival would still fire up to 1 s later, during the
            // next leg, after NextMove has reset the waiting flags.
            CancelInvoke("ChangeMoveState");
            NextMove();
        } else {
            Invoke("NextMove", 1.f);
        }
    } else if (cls.DoNextMove) {
        cls.DoNextMove = false;
        FiringSystem* firing = FiringSystem::Class(engine()).instance.get();
        // The scope wakes with the first aim; until then the rig's own link answers.
        if (!firing) firing = GunCameraFiring.get();
        const bool perk = firing && firing->perkBulletSelected != core::PerkBulletType::None;
        Invoke("NextMove", perk ? 2.f : 1.f);
    }
}

// Reads MovePoint as the index of the next point until the branches at the end advance it. Past
// the end point neither branch applies, so no new destination is set.
void PlayerMovement::NextMove() {
    core::GameManager* session = Session(engine());
    if (session) session->CanvesLocker(true);
    InAimMode = false;
    const int moves = static_cast<int>(MovePoints.size());
    MovePointDetails* next = DetailsOf(MovePoint);
    // The end point always lowers the scope. A next point without details leaves the cameras as
    // they are.
    if (MovePoint >= moves || (next && !next->KeepZoom)) ChangeToAimMode(false);
    // Has to follow ChangeToAimMode, which hides these objects whichever mode it is given.
    SetActive_ShowCaseObjs(true);
    if (CameraShakeOnMove* bob = CameraShaker.get()) bob->ShakeCamera(true);
    if (platform::NavMeshAgent* agent = NavAgent.get()) agent->isStopped = false;
    EnemyPoint += 1;
    // Tested before the flag is cleared below, so leaving a point that needed no kill plays no
    // voice, and neither does the leg to the end point.
    if (!DoNextMoveWithoutKillChceked && MovePoint != moves) PlayVoice(VoiceMove, true);
    DoNextMoveWithoutKillChceked = false;
    WaitForNextMove = false;
    WaitCalled = false;
    Class(engine()).DoNextMove = false;
    voicefordes = true;
    if (MovePoint < moves) {
        // MovetoPoint looks up the target through MovePoint and recognises the first leg by the
        // value 0, so the increment must come after it.
        if (GameObject* point = MovePoints[MovePoint].get()) MovetoPoint(*point, true);
        MovePoint += 1;
    } else if (MovePoint == moves) {
        MovePoint += 1;
        if (GameObject* end = EndPoint.get()) MovetoPoint(*end, true);
    }
}

// Makes the count look as if the last move point had been reached, so the following NextMove heads
// for EndPoint. HandleDeparture picks up the flag and waits 1 s first, unless the last move point
// has NoDelay.
void PlayerMovement::MovetolastPoint() {
    MovePoint = static_cast<int>(MovePoints.size());
    DoNextMoveWithoutKill = true;
}

void PlayerMovement::MovetoPoint(GameObject& Point, bool DoRun) {
    auto* details = Point.GetComponent<MovePointDetails>();
    if (platform::NavMeshAgent* agent = NavAgent.get()) {
        agent->SetDestination(Point.transform().position());
        // The agent takes its speed here, at the start of a leg, so a WalkingSpeed changed by a
        // stance on arrival applies from the next leg.
        agent->speed = details && details->OverrideSpeed ? details->CustomSpeed : WalkingSpeed;
    }
    if (!DoRun) {
        SetMove(0.1f);
        return;
    }
    // Only a leg to a move point with details runs: the first leg always, later ones when the
    // point asks for it.
    MovePointDetails* target = DetailsOf(MovePoint);
    if (MovePoint < static_cast<int>(MovePoints.size()) && target &&
        (MovePoint == 0 || target->ShouldRun))
        SetMove(0.2f);
}

// Picks a ramp from the old and new stance, or rewrites the value when they are equal. The exact
// comparisons work because ChangeStateValue and SetMoveType finish on these same constants, and no
// ramp crosses another stance's value on its way.
void PlayerMovement::SetMoveTypeState(MovePointType MovePointTypeNew, float MovePointTypeOld) {
    const bool atStand = MovePointTypeOld == kStandValue;
    const bool atCrouch = MovePointTypeOld == kCrouchValue;
    const bool atProne = MovePointTypeOld == kProneValue;
    // Any other value means a ramp is running: the request is ignored.
    if (!atStand && !atCrouch && !atProne) return;
    // The first argument is where the ramp stops, not the final stance: stand to crouch climbs
    // from 0 to 0.1 and then jumps to 0.3.
    auto ramp = [this](float to, float from, float end) {
        ramp_ = StartCoroutine(ChangeStateValue(to, from, end));
    };
    switch (MovePointTypeNew) {
        case MovePointType::Standing:
            WalkingSpeed = StandingSpeed();
            if (atStand)
                SetMoveType(kStandValue);
            else if (atCrouch)
                ramp(0.2f, kCrouchValue, kStandValue);
            else
                ramp(0.7f, kProneValue, kStandValue);
            break;
        case MovePointType::Crouch:
            WalkingSpeed = CoruchWalkSpeed;
            if (atStand)
                ramp(0.1f, kStandValue, kCrouchValue);
            else if (atCrouch)
                SetMoveType(kCrouchValue);
            else
                ramp(0.5f, kProneValue, kCrouchValue);
            break;
        case MovePointType::Prone:
            WalkingSpeed = ProneWalkSpeed;
            if (atStand)
                ramp(-0.1f, kStandValue, kProneValue);
            else if (atCrouch)
                ramp(0.4f, kCrouchValue, kProneValue);
            else
                SetMoveType(kProneValue);
            break;
    }
}

platform::Routine PlayerMovement::ChangeStateValue(float newV, float oldV, float MValue) {
    float t = 0;
    for (;;) {
        t += 0.06f;
        SetMoveType(oldV + platform::Clamp01(t) * (newV - oldV));
        co_await core::YieldWaitSecondsScript::waitForSeconds0_01;
        if (t >= 1.f) break;
    }
    SetMoveType(MValue);
}

void PlayerMovement::LooktowardsPoint(platform::Transform& ToLookFrom, platform::Transform& Point,
                                      int yMultipler, float) {
    const Vec3 d = core::NormalizeOrZero(Point.position() - ToLookFrom.position());
    // A multiplier of 0 flattens the direction, so the turning object stays level however high the
    // target is.
    const Quat target = Quat::LookRotation({d.x, d.y * static_cast<float>(yMultipler), d.z});
    if (yMultipler != 1) {
        // Eases by a share of the remaining angle: 5 times a frame of 0.02 s is a tenth per call,
        // which relies on being called every frame.
        ToLookFrom.SetRotation(
            platform::Slerp(ToLookFrom.rotation(), target, 5.f * engine().time().deltaTime()));
        return;
    }
    ToLookFrom.SetRotation(target);
    FiringSystem* firing = GunCameraFiring.get();
    PlayerCameraRotation* aim = firing ? firing->playerCameraRotation.get() : nullptr;
    if (!aim) return;
    const Vec3 angles = ToLookFrom.localEulerAngles();
    // The aim component eases its camera toward its own yaw and pitch, so without this copy it
    // would pull the view back to the old direction. The angles must be signed: 350 has to be
    // stored as -10, or a limit of 60 would clamp it to 60.
    aim->yaw = NormalizeAngle(angles.y);
    aim->pitch = NormalizeAngle(angles.x);
}

// Keeps the gun camera and the back camera opposite, so one is switched on as the other goes off.
// The showcase objects are hidden in both modes, and NextMove shows them again.
void PlayerMovement::ChangeToAimMode(bool AimMode) {
    if (GameObject* gun = GunCamera.get()) gun->SetActive(AimMode);
    if (GameObject* show = BulletShow.get()) show->SetActive(AimMode);
    if (GameObject* back = BackCamera.get()) back->SetActive(!AimMode);
    if (FiringSystem* firing = GunCameraFiring.get())
        firing->SetHeliAimIndicatorIconEnable(!AimMode);
    SetActive_ShowCaseObjs(false);
}

void PlayerMovement::WalkSpeedforStand() {
    WalkingSpeed = StandingSpeed();
}
void PlayerMovement::WalkSpeedforCrouch() {
    WalkingSpeed = CoruchWalkSpeed;
}
void PlayerMovement::WalkSpeedforProne() {
    WalkingSpeed = ProneWalkSpeed;
}

void PlayerMovement::SetActive_ShowCaseObjs(bool Val) {
    for (auto& object : ShowCaseObjs)
        if (GameObject* o = object.get()) o->SetActive(Val);
}

void PlayerMovement::PlayVoice(const std::vector<platform::AudioClip>& clips, bool checkIfPlaying) {
    core::Audio_Manager* audio = Audio(engine());
    if (!audio || clips.empty()) return;
    // The pick is used directly as an index, so the upper bound has to be exclusive: three clips
    // give 0 to 2. The empty list has already returned.
    const int pick = engine().random().Range(0, static_cast<int>(clips.size()));
    audio->PlaySound_Clip(StringsScript::Audio_PlayerMoveVoice, clips[pick], checkIfPlaying);
}

void PlayerMovement::LoadingNextLevel() {
    if (core::GameManager* session = Session(engine())) session->GameCompelteWin();
}

void PlayerMovement::AddTargetFollowPoint_Enemy(platform::Transform& PosToAdd) {
    AddPoint(EnemyTargetFollowPoints, PosToAdd);
}
// Also empties the two lists that rank above the enemies on arrival, so the scope turns to the
// next remaining enemy until new explosive or destroyable points are added.
void PlayerMovement::RemoveTargetFollowPoint_Enmey(platform::Transform& PosToRemove) {
    RemovePoint(EnemyTargetFollowPoints, PosToRemove);
    ExplosiveTargetFollowPoints.clear();
    DestroyableTargetFollowPoints.clear();
}
void PlayerMovement::AddTargetFollowPoint_Explosive(platform::Transform& PosToAdd) {
    AddPoint(ExplosiveTargetFollowPoints, PosToAdd);
}
void PlayerMovement::RemoveTargetFollowPoint_Explosive(platform::Transform& PosToRemove) {
    RemovePoint(ExplosiveTargetFollowPoints, PosToRemove);
}
void PlayerMovement::AddTargetFollowPoint_Destroyable(platform::Transform& PosToAdd) {
    AddPoint(DestroyableTargetFollowPoints, PosToAdd);
}
void PlayerMovement::RemoveTargetFollowPoint_Destroyable(platform::Transform& PosToRemove) {
    RemovePoint(DestroyableTargetFollowPoints, PosToRemove);
}

}  // namespace game::player
