// player_world.h: a small world built in code for the player's tests: a mission session with the
// screens it switches, a rig (movement on a walkable floor, back camera, scope camera with the
// firing system and aim view, the bullet camera prototype) and recording stand-ins for what a
// shot can strike. The scope looks down +z from (0, 1.6, 0); targets are placed ahead of it.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/core/game_manager.h"
#include "game/core/shot_targets.h"
#include "game/game_components.h"
#include "game/player/firing_system.h"
#include "game/player/move_point_details.h"
#include "game/player/player_camera_rotation.h"
#include "game/player/player_movement.h"
#include "game/player/slowmobullet.h"
#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/effects/self_destruct.h"
#include "platform/engine/engine.h"
#include "platform/haptics/haptics.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_area.h"
#include "platform/physics/physics.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace player_test {

using game::core::GameManager;
using game::core::PerkBulletType;
using game::player::FiringSystem;
using game::player::PlayerMovement;
using game::player::slowmobullet;
using platform::GameObject;
using platform::RefTo;
using platform::Vec3;

/// Every call a stand-in receives, in order.
using Calls = std::vector<std::string>;

// Logs its name, both flags and the perk's number as one string, such as "KillEnemy Guard true
// false 0", so a test can compare the whole call at once. It also marks itself dead, so that code
// asking IsDead afterwards sees a killed enemy.
class RecordingEnemy : public game::core::EnemyStatusPort {
public:
    // Borrowed, and null until set. PlayerWorld::Enemy points it at the world's own list; a
    // recorder added by hand needs the same before it is struck.
    Calls* calls = nullptr;
    void KillEnemy(bool isSlowMo, bool isHeavy, PerkBulletType perk) override {
        IsDead = true;
        calls->push_back(fmt::format("KillEnemy {} {} {} {}", gameObject().name(), isSlowMo,
                                     isHeavy, static_cast<int>(perk)));
    }
};

// PlayerWorld has no builder for this recorder or the three after it: a test adds it to an object
// and must set `calls` itself, since the override writes straight through the pointer.
class RecordingHostage : public game::core::HostageStatusPort {
public:
    Calls* calls = nullptr;
    void KillHostage() override { calls->push_back("KillHostage"); }
};

class RecordingExplosive : public game::core::ExplosivePort {
public:
    Calls* calls = nullptr;
    void ExplodeObject() override { calls->push_back("ExplodeObject"); }
};

class RecordingHeavyObject : public game::core::HeavyObjectPort {
public:
    Calls* calls = nullptr;
    void TurnOnInteratableCamera() override { calls->push_back("TurnOnInteratableCamera"); }
};

class RecordingChest : public game::core::ChestScriptPort {
public:
    Calls* calls = nullptr;
    void ShootChest() override { calls->push_back("ShootChest"); }
};

// The raw pointers at the end of the class lead to objects and components that live in `engine`,
// so they must not be used after the world is gone.
class PlayerWorld {
public:
    // The component types are registered before objects are made from them. The session comes
    // before the rig because MakeRig looks at `session` to decide whether there is anything to
    // link; with `withSession` false the pointer stays null.
    explicit PlayerWorld(bool withSession = true) {
        game::RegisterGameComponents(engine.registry());
        engine.Module<platform::Haptics>();
        if (withSession) MakeSession();
        MakeRig();
        // Everything awake and started before the test acts.
        engine.RunFrames(1);
    }

    // Static, since it is called to initialise `engine`, before the constructor body runs.
    static platform::EngineConfig Config() {
        platform::EngineConfig c;
        c.logFile = false;
        return c;
    }

    GameObject& Panel(const std::string& name, bool active) {
        GameObject& o = engine.CreateObject(name);
        o.SetActive(active);
        return o;
    }

    void MakeSession() {
        GameObject& object = engine.CreateObject("GameManager");
        // Off while the fields are filled and on at the end, so the session becomes active with
        // its screens already linked.
        object.SetActive(false);
        session = &object.AddComponent<GameManager>();
        session->HeadShotMultiplier = 10;
        session->MainPanal = RefTo(Panel("MainPanal", false));
        session->ChancePanal = RefTo(Panel("ChancePanal", false));
        session->GamplayUI = RefTo(Panel("GamplayUI", true));
        session->HUDUI = RefTo(Panel("HUDUI", true));
        session->ScreenLockerPanal = RefTo(Panel("ScreenLocker", true));
        session->FireButton = RefTo(Panel("FireButton", true));
        session->WinPanalObj = RefTo(Panel("WinPanal", false));
        session->PlayerCanves = RefTo(Panel("PlayerCanves", true));
        session->BulletText = RefTo(Panel("BulletText", true).AddComponent<platform::Text>());
        object.SetActive(true);
        // Level 6 and later count bullets down to a defeat.
        session->UnlimitedBullets = false;
        // Both values are written after the activation, so they replace whatever the session has
        // set for itself by then.
        session->TotalBullets = 10;
    }

    void MakeRig() {
        GameObject& floor = engine.CreateObject("Floor");
        // A slab of 400 m by 400 m around the origin, from 1 m below the ground to 3 m above it.
        // Route points must lie inside it for the agent to walk to them.
        floor.AddComponent<platform::NavArea>().regions.push_back(
            {{-200, -1, -200}, {200, 3, 200}});

        rig = &engine.CreateObject("Player");
        rig->SetActive(false);
        agent = &rig->AddComponent<platform::NavMeshAgent>();
        // At 60 frames a second that is 0.083 m a frame, so the rig cannot step across the 0.2 m
        // arrival range of the movement tests between two frames.
        agent->speed = 5;
        agent->angularSpeed = 720;
        animator = &rig->AddComponent<platform::Animator>();
        animator->controller = {"PlayerRig"};
        movement = &rig->AddComponent<PlayerMovement>();
        // Standing, running and starting speeds are equal, so a test's travel time does not hang
        // on whether a leg is run.
        movement->StandWalkSpeed = movement->RuningSpeed = movement->WalkingSpeed = 5;
        movement->CoruchWalkSpeed = 2.5f;
        movement->ProneWalkSpeed = 1.5f;

        GameObject& back = engine.CreateObject("BackCamera", &rig->transform());
        back.AddComponent<platform::Camera>();
        GameObject& gun = engine.CreateObject("GunCamera", &rig->transform());
        gun.transform().SetLocalPosition({0, 1.6f, 0});
        scope = &gun.AddComponent<platform::Camera>();
        scope->fieldOfView = 40;
        firing = &gun.AddComponent<FiringSystem>();
        aim = &gun.AddComponent<game::player::PlayerCameraRotation>();
        aim->X_Restrictoins = {-60, 60};
        aim->Y_Restrictions = {-30, 30};
        firing->ScopeCameraObj = RefTo(*scope);
        firing->playerMovement = RefTo(*movement);
        firing->playerCameraRotation = RefTo(*aim);
        // Without spread a shot goes where the scope points, which lets a test know beforehand
        // what it strikes.
        firing->inaccuracy = 0;
        firing->range = 200;
        firing->AimOrFireCheck = 10;
        firing->IniZoom = 40;
        firing->DefaultImapact = {"DefaultImpact"};
        GameObject& muzzle = engine.CreateObject("Muzzle", &gun.transform());
        muzzle.transform().SetLocalPosition({0, 0, 0.5f});
        firing->currentmuzzle = RefTo(muzzle);

        GameObject& bulletObject = engine.CreateObject("SlowMoBullet", &rig->transform());
        // Only the prototype, so it stays off; switching the rig on below leaves this object's own
        // switch as it is.
        bulletObject.SetActive(false);
        bullet = &bulletObject.AddComponent<slowmobullet>();
        bullet->speed = 30;
        bullet->WarningDelayTime = 0.5f;
        GameObject& bulletCamera = engine.CreateObject("BulletCamera", &bulletObject.transform());
        bullet->BulletCamera = RefTo(bulletCamera.AddComponent<platform::Camera>());
        bulletCamera.AddComponent<platform::Animator>();
        bulletCamera.AddComponent<platform::SelfDestruct>().SetEnabled(false);
        firing->slomoBullet = RefTo(*bullet);

        movement->BackCamera = RefTo(back);
        movement->GunCamera = RefTo(gun);
        movement->GunCameraFiring = RefTo(*firing);
        // Done last, when both ends of each link exist. A world without a session skips it.
        if (session) {
            session->firingSystem = RefTo<game::core::FiringSystemPort>(*firing);
            session->playerMovement = RefTo<game::core::PlayerMovementPort>(*movement);
            session->InGameCameras = {RefTo(back.GetComponent<platform::Camera>()), RefTo(*scope)};
        }
        // No route: the rig stands still unless a test gives it points.
        movement->StartFirstMove = true;
        rig->SetActive(true);
        // Set once more after the activation, so the hold is in place whatever the activation did
        // to the flag. The constructor runs a frame next, and the route is still empty then.
        movement->StartFirstMove = true;
    }

    /// A route for the rig: move points (with details when `details` is given) and an end point.
    struct Point {
        // Tests fill this struct by position, as in {{0, 0, 4}, true, MovePointType::Prone}, so a
        // new field belongs at the end.
        Vec3 at;
        bool hasDetails = true;
        game::core::MovePointType stance = game::core::MovePointType::Standing;
        bool shouldKill = true;
        bool noDelay = false;
        bool shouldRun = false;
    };
    // Replaces the route, for use before Go(). Only the lists are cleared: the objects of an
    // earlier route stay in the world. MovePoints and EnemyPoints are filled in pairs, so entry i
    // of one belongs with entry i of the other.
    void Route(const std::vector<Point>& points, Vec3 end) {
        movement->MovePoints.clear();
        movement->EnemyPoints.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject& o = engine.CreateObject(fmt::format("Move{}", i));
            o.transform().SetPosition(points[i].at);
            if (points[i].hasDetails) {
                auto& d = o.AddComponent<game::player::MovePointDetails>();
                d.movepointtype = points[i].stance;
                d.ShouldKill = points[i].shouldKill;
                d.NoDelay = points[i].noDelay;
                d.ShouldRun = points[i].shouldRun;
            }
            movement->MovePoints.push_back(RefTo(o));
            GameObject& faced = engine.CreateObject(fmt::format("Faced{}", i));
            faced.transform().SetPosition(points[i].at + Vec3{0, 0, 50});
            movement->EnemyPoints.push_back(RefTo(faced));
        }
        GameObject& e = engine.CreateObject("End");
        e.transform().SetPosition(end);
        e.AddComponent<game::player::MovePointDetails>().ShouldKill = false;
        movement->EndPoint = RefTo(e);
    }
    /// Lets the rig take its first step (1 s later).
    void Go() { movement->StartFirstMove = false; }
    // Covers the move points but not the end point. The index starts at 0, while PlayerMovement's
    // own MovePoint reads 1 on the way to that same first point.
    float DistanceTo(int movePoint) {
        return platform::Distance(rig->transform().position(),
                                  movement->MovePoints[movePoint]->transform().position());
    }

    /// Raises the scope as a press at a firing position would.
    void ScopeUp() {
        movement->InAimMode = true;
        movement->ChangeToAimMode(true);
        engine.RunFrames(1);
    }

    /// A box collider tagged `tag` centred at `at`.
    GameObject& Box(const std::string& name, Vec3 at, Vec3 size, const std::string& tag = "") {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<platform::BoxCollider>();
        box.SetSize(size);
        if (!tag.empty()) o.SetTag(tag);
        return o;
    }

    /// An enemy standing at `at` with a body and a head hit box (the head on top).
    RecordingEnemy& Enemy(const std::string& name, Vec3 at) {
        GameObject& root = engine.CreateObject(name);
        root.transform().SetPosition(at);
        auto& enemy = root.AddComponent<RecordingEnemy>();
        enemy.calls = &calls;
        enemy.IsHuman = true;
        GameObject& body = engine.CreateObject(name + "Body", &root.transform());
        body.transform().SetLocalPosition({0, 0.8f, 0});
        body.AddComponent<platform::BoxCollider>().SetSize({0.7f, 1.6f, 0.5f});
        body.SetTag("Enemy");
        body.AddComponent<game::core::EnemyStatus_HitBox>().enemyStatus =
            RefTo<game::core::EnemyStatusPort>(enemy);
        GameObject& head = engine.CreateObject(name + "Head", &root.transform());
        // The sphere spans 1.62 to 1.94 m above the feet and the body box ends at 1.6 m, so the
        // two do not overlap and a level shot strikes one or the other.
        head.transform().SetLocalPosition({0, 1.78f, 0});
        head.AddComponent<platform::SphereCollider>().SetRadius(0.16f);
        head.SetTag("EnemyHead");
        head.AddComponent<game::core::EnemyStatus_HitBox>().enemyStatus =
            RefTo<game::core::EnemyStatusPort>(enemy);
        GameObject& death = engine.CreateObject(name + "DeathCam", &root.transform());
        death.transform().SetLocalPosition({1.5f, 1.8f, -2});
        enemy.DeathCamTrans = RefTo(death);
        return enemy;
    }

    /// Points the scope (and the aim view's wanted angles) straight at `target`.
    void AimAt(Vec3 target) {
        const Vec3 d = target - scope->transform().position();
        // Zero yaw looks along +z: an offset of (10, 0, 10) gives 45 degrees.
        aim->yaw = std::atan2(d.x, d.z) * platform::kRad2Deg;
        // Negated because a positive pitch looks down: an offset of (0, 10, 10) gives -45 degrees,
        // which looks up.
        aim->pitch = -std::atan2(d.y, std::hypot(d.x, d.z)) * platform::kRad2Deg;
        // The aim view turns the scope to its wanted angles, so both are set together. The angles
        // are worked out in world axes but applied as a local rotation, so the rig must still face
        // +z.
        scope->transform().SetLocalRotation(platform::Quat::Euler(aim->pitch, aim->yaw, 0));
    }

    platform::Input& input() { return engine.Module<platform::Input>(); }
    platform::ScriptedInput& script() { return input().scripted(); }
    // This state is looked up by engine, so a test reaches its own world's copy through here.
    FiringSystem::ClassState& firingClass() { return FiringSystem::Class(engine); }
    bool flying() { return game::core::SlowMoBulletPort::Class(engine).lstbult; }
    void Frames(int n) { engine.RunFrames(n); }

    platform::Engine engine{Config()};
    Calls calls;
    GameManager* session = nullptr;
    GameObject* rig = nullptr;
    platform::NavMeshAgent* agent = nullptr;
    platform::Animator* animator = nullptr;
    PlayerMovement* movement = nullptr;
    platform::Camera* scope = nullptr;
    FiringSystem* firing = nullptr;
    game::player::PlayerCameraRotation* aim = nullptr;
    slowmobullet* bullet = nullptr;
};

}  // namespace player_test
