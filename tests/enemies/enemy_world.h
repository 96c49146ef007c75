// enemy_world.h: the player's test world (a session, a rig with its firing system looking down
// +z from (0, 1.6, 0)) with ground to stand on, the scene's audio manager, and helpers that place
// the game's real enemy and object templates ahead of the scope and shoot at them.
#pragma once

#include <string>
#include <vector>

#include "game/core/audio_manager.h"
#include "game/enemies/enemy_status.h"
#include "game/mission_objects/chest_script.h"
#include "game/mission_objects/enemy_spwaner_script.h"
#include "game/mission_objects/explosive_script.h"
#include "game/mission_objects/heavy_object_interaction_script.h"
#include "game/mission_objects/hostage_status.h"
#include "game/mission_objects/object_spawners.h"
#include "platform/engine/template_ref.h"
#include "player/player_world.h"

namespace enemy_test {

using game::enemies::EnemyStatus;
using game::mission_objects::EnemySpwaner_Script;
using game::mission_objects::Explosive_script;
using game::mission_objects::HeavyObject_Interaction_Script;
using game::mission_objects::HostageStatus;
using game::player::PlayerMovement;
using platform::GameObject;
using platform::Quat;
using platform::RefTo;
using platform::Vec3;

/// Seconds of spawn protection.
constexpr double kProtection = 1.5;

class EnemyWorld : public player_test::PlayerWorld {
public:
    EnemyWorld() {
        GameObject& ground = Box("Ground", {0, -0.5f, 40}, {200, 1, 200});
        ground.SetLayer(platform::LayerMask::NameToLayer(engine, "Environment"));
        GameObject& audioObject = engine.CreateObject("Audio_Manager");
        audioObject.SetActive(false);
        audio = &audioObject.AddComponent<game::core::Audio_Manager>();
        for (const char* name : {"Helicopter", "BlastSound", "EnemyHitSound", "EnemyFiring",
                                 "ScreenChange", "HeadShot", "GunFire"}) {
            game::core::Audio_Variables entry;
            entry.name = name;
            entry.clip = {"blast"};
            audio->Audios.push_back(entry);
        }
        audioObject.SetActive(true);
        session->HostageLosePanal = RefTo(Panel("HostageLosePanal", false));
        session->Gun = RefTo(*scope);
        session->back = RefTo(movement->BackCamera->GetComponent<platform::Camera>());
        session->LosePanalObj = RefTo(Panel("LosePanal", false));
        // Several enemies left: a shot kills at once (the last one would get the bullet camera).
        Left(5);
        engine.RunFrames(1);
    }

    /// The session counts `n` enemies, none killed.
    void Left(int n) {
        session->EnemysLeft = session->TotalEnemys = n;
        session->TotalKills = 0;
    }

    /// A copy of the template `name` standing at `at`, facing the player (-z).
    GameObject& Place(const std::string& name, Vec3 at) {
        return engine.InstantiateTemplate(name, at, Quat::Euler(0, 180, 0));
    }
    EnemyStatus& Spawn(const std::string& name, Vec3 at) {
        return *Place(name, at).GetComponent<EnemyStatus>();
    }
    /// Runs past the spawn protection of what was placed so far.
    void PastProtection() { engine.RunFor(kProtection + 0.1); }

    /// The hit box of `enemy` tagged `tag` ("Enemy" picks its largest, the torso).
    GameObject* HitBox(EnemyStatus& enemy, const std::string& tag) {
        GameObject* best = nullptr;
        float bestSize = -1;
        for (auto* box :
             enemy.gameObject().GetComponentsInChildren<game::core::EnemyStatus_HitBox>(true)) {
            GameObject& o = box->gameObject();
            if (!o.CompareTag(tag)) continue;
            auto* c = o.GetComponent<platform::Collider>();
            const float size = c ? c->bounds().size().LengthSquared() : 0;
            if (size > bestSize) bestSize = size, best = &o;
        }
        return best;
    }
    Vec3 CentreOf(GameObject& o) {
        auto* c = o.GetComponent<platform::Collider>();
        return c ? c->bounds().center : o.transform().position();
    }

    /// One shot of the firing system at `point`, the scope up.
    void ShootAt(Vec3 point) {
        if (!movement->InAimMode) ScopeUp();
        AimAt(point);
        firing->firebullet();
    }

    /// The audio entry `name` is playing.
    bool Playing(const std::string& name) {
        auto* entry = audio->FindEntry(name);
        auto* source = entry ? entry->source.get() : nullptr;
        return source && source->isPlaying();
    }
    bool DoNextMove() { return PlayerMovement::Class(engine).DoNextMove; }
    bool Missed() { return firingClass().PlayerMissed; }

    game::core::Audio_Manager* audio = nullptr;
};

}  // namespace enemy_test
