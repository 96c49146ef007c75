// player_movement.h: the player rig's travel through a mission: from the start point along the
// mission's move points to the end point, on the navigation mesh.
//
// Each leg starts with NextMove. On arrival at a move point the rig stops, takes the point's
// stance and, for 1 s (the arrival window), turns toward the point's enemy point and keeps the
// scope pointed at the first registered target. At a firing position (`ShouldKill`) the scope
// may be raised ("Fire1"), and a kill (the class-level `DoNextMove`, set by the enemies) sends
// the player on 1 s later (2 s with a perk bullet); a point without a kill is left after 1 s, or
// at once with `NoDelay`. 1.5 s after reaching the end point the mission is won.
//
// The first move comes 1 s after the first frame in which `StartFirstMove` is false; other
// components hold it by setting the flag and release it by clearing it.
//
// Stances ramp the animator's "MoveType" through in-between values over 17 steps; a stance
// asked for during a ramp is ignored. Nothing moves once the mission has ended.
//
// Three lists of follow points (enemies, explosives, heavy objects) are kept for the scope to
// point at; a point registered twice is held twice, removal takes out the first equal entry.
#pragma once

#include <vector>

#include "game/core/mission_ports.h"
#include "game/core/move_point_type.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/class_level.h"
#include "platform/engine/component.h"

namespace platform {
class Animator;
class NavMeshAgent;
}  // namespace platform

namespace game::player {

class CameraShakeOnMove;
class FiringSystem;
class MovePointDetails;

class PlayerMovement : public core::PlayerMovementPort {
public:
    struct ClassState {
        /// The rig of the current controller scene (the first one created).
        platform::Ref<PlayerMovement> instance;
        /// Set by a kill: leave for the next point.
        bool DoNextMove = false;
    };
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    /// The rig's animator (the rig's own, when it has one).
    platform::Ref<platform::Animator> PlayerAnim;
    /// Agent speed for the next leg, metres per second; set by the stance rules.
    float WalkingSpeed = 3;
    float StandWalkSpeed = 3;
    float CoruchWalkSpeed = 2;
    float ProneWalkSpeed = 1;
    float RuningSpeed = 6;
    /// Voice lines on arrival at a firing position and on leaving a point.
    std::vector<platform::AudioClip> VoiceOnDes;
    std::vector<platform::AudioClip> VoiceMove;
    /// Legs started so far; the leg in progress ends at MovePoints[MovePoint - 1]; above the
    /// number of move points the player is heading for (or at) the end point.
    int MovePoint = 0;
    /// Index into EnemyPoints for the current firing position.
    int EnemyPoint = -1;
    // Follow points, in registration order (the objects whose transforms the scope points at).
    std::vector<platform::Ref<platform::GameObject>> EnemyTargetFollowPoints;
    std::vector<platform::Ref<platform::GameObject>> ExplosiveTargetFollowPoints;
    std::vector<platform::Ref<platform::GameObject>> DestroyableTargetFollowPoints;
    /// The view camera outside aim mode, and the scope camera's object.
    platform::Ref<platform::GameObject> BackCamera;
    platform::Ref<platform::GameObject> GunCamera;
    /// The firing system on the scope camera.
    platform::Ref<FiringSystem> GunCameraFiring;
    /// Shown only in aim mode.
    platform::Ref<platform::GameObject> BulletShow;
    /// Shown while the player moves, hidden whenever aim mode is switched.
    std::vector<platform::Ref<platform::GameObject>> ShowCaseObjs;
    /// The scope is up.
    bool InAimMode = false;
    /// "Fire1" may raise the scope.
    bool CanAim = false;
    /// Running mode: the standing speed is the running one.
    bool InRuningMode = true;
    /// Leave this point without a kill (a point that is not a firing position).
    bool DoNextMoveWithoutKill = false;
    /// The no-kill departure of this point has been triggered.
    bool DoNextMoveWithoutKillChceked = false;

    /// Leaves for the next point.
    void NextMove();
    /// Skips to the end: the next frame sends the player to the end point.
    void MovetolastPoint();
    /// Scope camera up (true) or the view camera (false).
    void ChangeToAimMode(bool AimMode);
    /// Turns `ToLookFrom` toward `Point`: levelled and eased with `yMultipler` 0, at once with 1
    /// (the aim view then continues from the new direction). `yAdded` has no effect.
    void LooktowardsPoint(platform::Transform& ToLookFrom, platform::Transform& Point,
                          int yMultipler, float yAdded = 0);
    void WalkSpeedforStand();
    void WalkSpeedforCrouch();
    void WalkSpeedforProne();
    void SetActive_ShowCaseObjs(bool Val);

    void AddTargetFollowPoint_Enemy(platform::Transform& PosToAdd);
    /// Also empties the explosive and destroyable lists.
    void RemoveTargetFollowPoint_Enmey(platform::Transform& PosToRemove);
    void AddTargetFollowPoint_Explosive(platform::Transform& PosToAdd);
    void RemoveTargetFollowPoint_Explosive(platform::Transform& PosToRemove);
    void AddTargetFollowPoint_Destroyable(platform::Transform& PosToAdd);
    void RemoveTargetFollowPoint_Destroyable(platform::Transform& PosToRemove);

    platform::Component* NavigationAgent() override;

    /// The animator's "MoveType" (or the rig's own value without an animator).
    float MoveTypeValue() const;
    /// A stance ramp is running.
    bool rampRunning() const;
    /// The arrival at the current point is handled (its window is over).
    bool arrivalDone() const { return WaitForNextMove; }
    /// The end point has been reached.
    bool reachedEnd() const { return IsGameWon; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    void LoadingNextLevel();
    void ChangeMoveState() { WaitForNextMove = true; }
    void MovetoPoint(platform::GameObject& Point, bool DoRun);
    void SetMoveTypeState(core::MovePointType MovePointTypeNew, float MovePointTypeOld);
    platform::Routine ChangeStateValue(float newV, float oldV, float MValue);
    static float NormalizeAngle(float angle) { return angle > 180.f ? angle - 360.f : angle; }
    static platform::Vec3 ConvertToSignedAngles(platform::Vec3 angles) {
        return {NormalizeAngle(angles.x), NormalizeAngle(angles.y), NormalizeAngle(angles.z)};
    }

    void HandleArrivalAtMovePoint();
    void HandleArrivalAtEndPoint();
    void HandleDeparture();
    /// Stops the rig where it is (agent halted, bob off, "Move" 0).
    void Halt();
    void SetMoveType(float value);
    void SetMove(float value);
    void PlayVoice(const std::vector<platform::AudioClip>& clips, bool checkIfPlaying);
    MovePointDetails* DetailsOf(int movePointIndex) const;
    float StandingSpeed() const { return InRuningMode ? RuningSpeed : StandWalkSpeed; }

    platform::Ref<platform::NavMeshAgent> NavAgent;
    platform::Ref<CameraShakeOnMove> CameraShaker;
    bool WaitForNextMove = false;
    bool WaitCalled = false;
    bool IsGameWon = false;
    bool voicefordes = false;
    float moveType_ = 0;
    platform::RoutineId ramp_;
};

}  // namespace game::player
