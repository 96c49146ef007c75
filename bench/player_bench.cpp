// player_bench.cpp: the player's costs in a running mission: one shot of the firing system through
// the mission's colliders (compare BM_Raycast), and a mission frame with the player walking or
// aiming with a finger dragging (compare BM_MissionFrame).
#include <benchmark/benchmark.h>

#include "game/core/addtive_script.h"
#include "game/core/game_manager.h"
#include "game/game_components.h"
#include "game/player/firing_system.h"
#include "game/player/player_movement.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_agent.h"

namespace {

using game::player::FiringSystem;
using game::player::PlayerMovement;

/// The new set's mission `level`, loaded and played until the player stands at the first firing
/// position.
struct PlayerRun {
    explicit PlayerRun(int level) {
        platform::EngineConfig config;
        config.stderrLevel = platform::LogLevel::Error;
        config.logFile = false;
        engine = std::make_unique<platform::Engine>(config);
        game::RegisterGameComponents(engine->registry());
        engine->scenes().LoadBuildIndex();
        auto& facadeObject = engine->CreateObject("Facade");
        facadeObject.SetActive(false);
        auto& facade = facadeObject.AddComponent<KorvaneMediation::CustomAdsScript>();
        facade.newLevels = true;
        // Nobody answers a try-pack offer here, and it would hold the first move.
        facade.RemoveLevelStartDialogues = true;
        facadeObject.SetActive(true);
        engine->prefs().SetInt("PrivacyPolicyAccept", 1);
        engine->prefs().SetFloat("_Sensitivty", 0.3f);
        engine->prefs().SetInt("SS_MN", level);
        engine->scenes().LoadScene(37);
        engine->RunFor(30, 60, [this] {
            PlayerMovement* m = movement();
            return m && m->MovePoint >= 1 && m->CanAim && m->arrivalDone();
        });
    }

    PlayerMovement* movement() { return PlayerMovement::Class(*engine).instance.get(); }
    bool ready() {
        PlayerMovement* m = movement();
        return m && m->CanAim;
    }
    /// The finger on the fire button: the scope comes up.
    void ScopeUp() {
        engine->Module<platform::Input>().scripted().Press({1160, 120});
        engine->RunFrames(3);
    }

    std::unique_ptr<platform::Engine> engine;
};

// One shot: the spread, the ray against the firing mask through the whole mission, the dispatch.
// Aimed at the ground so that every shot is a scenery hit (no enemy dies, no effect is made).
void BM_FireRay(benchmark::State& state) {
    PlayerRun run(static_cast<int>(state.range(0)));
    if (!run.ready()) {
        state.SkipWithError("the player never reached a firing position");
        return;
    }
    run.ScopeUp();
    FiringSystem* firing = run.movement()->GunCameraFiring.get();
    firing->DefaultImapact = {};
    firing->inaccuracy = 0.02f;
    firing->transform().SetRotation(platform::Quat::Euler(20, 0, 0));
    size_t misses = 0, shots = 0;
    for (auto _ : state) {
        firing->firebullet();
        ++shots;
        misses += FiringSystem::Class(*run.engine).PlayerMissed;
    }
    state.counters["scenery_rate"] = static_cast<double>(misses) / static_cast<double>(shots);
    state.counters["objects"] = static_cast<double>(run.engine->objectCount());
}
BENCHMARK(BM_FireRay)->Arg(1)->Arg(56)->Unit(benchmark::kNanosecond);

// A mission frame with the player walking (0: the leg starts over whenever it ends) or aiming
// (1: the scope up, a finger dragging left and right).
void BM_MissionFrameWithPlayer(benchmark::State& state) {
    PlayerRun run(56);
    if (!run.ready()) {
        state.SkipWithError("the player never reached a firing position");
        return;
    }
    const bool aiming = state.range(0) != 0;
    platform::ScriptedInput& script = run.engine->Module<platform::Input>().scripted();
    PlayerMovement& rig = *run.movement();
    auto* agent = rig.gameObject().GetComponent<platform::NavMeshAgent>();
    const platform::Vec3 from = rig.transform().position();
    const platform::Vec3 to = rig.EndPoint->transform().position();
    if (aiming) {
        run.ScopeUp();
    } else {
        agent->isStopped = false;
        agent->SetDestination(to);
    }
    int frame = 0;
    for (auto _ : state) {
        if (aiming) {
            if (script.pending() == 0) script.Drag({(frame++ / 30) % 2 ? 60.f : -60.f, 0}, 30);
        } else if (!agent->hasPath() || agent->remainingDistance() < 1.f) {
            agent->Warp(from);
            agent->SetDestination(to);
        }
        run.engine->Tick(1.0 / 60);
    }
    state.counters["objects"] = static_cast<double>(run.engine->objectCount());
}
BENCHMARK(BM_MissionFrameWithPlayer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
