// mission_bench.cpp: the cost of starting a mission (the controller scene with both mission sets,
// then the mission's environment on top), of one frame of a running mission, and of a blast.
#include <benchmark/benchmark.h>

#include "game/core/addtive_script.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_status.h"
#include "game/game_components.h"
#include "game/mission_objects/explosive_script.h"
#include "game/player/firing_system.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"

namespace {

using game::core::AddtiveScript;
using game::core::GameManager;

/// An engine with the game's components and a facade choosing the mission set.
struct MissionRun {
    explicit MissionRun(bool newLevels, int level) {
        platform::EngineConfig config;
        config.stderrLevel = platform::LogLevel::Error;
        engine = std::make_unique<platform::Engine>(config);
        game::RegisterGameComponents(engine->registry());
        engine->scenes().LoadBuildIndex();
        auto& facadeObject = engine->CreateObject("Facade");
        facadeObject.SetActive(false);
        facadeObject.AddComponent<KorvaneMediation::CustomAdsScript>().newLevels = newLevels;
        facadeObject.SetActive(true);
        engine->prefs().SetInt("PrivacyPolicyAccept", 1);
        engine->prefs().SetInt("SS_MN", level);
    }

    /// Requests the controller scene and runs frames until the environment's completion notice
    /// has reached the loader; returns the frames it took.
    int LoadMission() {
        engine->scenes().LoadScene(37);
        for (int frames = 1; frames <= 10; ++frames) {
            engine->Tick(1.0 / 60);
            GameManager* session = GameManager::Class(*engine).instance.get();
            if (!session) continue;
            auto* loader = engine->FindObjectOfType<AddtiveScript>();
            if (loader && loader->environmentLoaded()) return frames;
        }
        return -1;
    }

    std::unique_ptr<platform::Engine> engine;
};

void BM_MissionLoad(benchmark::State& state) {
    MissionRun run(state.range(0) != 0, static_cast<int>(state.range(1)));
    int frames = 0;
    for (auto _ : state) {
        frames = run.LoadMission();
        if (frames < 0) {
            state.SkipWithError("the environment never finished loading");
            break;
        }
    }
    state.counters["frames"] = frames;
    state.counters["objects"] = static_cast<double>(run.engine->objectCount());
}
// {new set?, level}
BENCHMARK(BM_MissionLoad)
    ->Args({0, 3})
    ->Args({0, 36})
    ->Args({1, 30})
    ->Args({1, 56})
    ->Unit(benchmark::kMillisecond);

/// A frame of the most crowded mission of a set (every enemy in place at once) with every
/// soldier aware of the player after a miss: turning, then firing back. Goal: under 1 % of the
/// 16.7 ms frame budget, physics included.
void BM_MissionFrame(benchmark::State& state) {
    MissionRun run(state.range(0) != 0, static_cast<int>(state.range(1)));
    if (run.LoadMission() < 0) {
        state.SkipWithError("the environment never finished loading");
        return;
    }
    run.engine->RunFrames(120);  // past the opening: the first move is under way
    game::player::FiringSystem::Class(*run.engine).PlayerMissed = true;
    run.engine->RunFrames(60);
    const auto enemies = run.engine->FindObjectsOfType<game::enemies::EnemyStatus>();
    int firing = 0;
    for (auto* e : enemies)
        firing += e->HumanFiring ? 1 : 0;
    for (auto _ : state)
        run.engine->Tick(1.0 / 60);
    state.counters["objects"] = static_cast<double>(run.engine->objectCount());
    state.counters["enemies"] = static_cast<double>(enemies.size());
    state.counters["firing"] = firing;
}
// {new set?, level}: the most crowded mission of each set.
BENCHMARK(BM_MissionFrame)->Args({0, 32})->Args({1, 50})->Unit(benchmark::kMicrosecond);

/// One explosion in the most crowded mission: the blast, its kills and ragdolls, and the frame
/// that settles them.
void BM_Blast(benchmark::State& state) {
    int killed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run =
            std::make_unique<MissionRun>(state.range(0) != 0, static_cast<int>(state.range(1)));
        if (run->LoadMission() < 0) {
            state.SkipWithError("the environment never finished loading");
            break;
        }
        run->engine->RunFrames(120);  // past the spawn protection
        auto* explosive = run->engine->FindObjectOfType<game::mission_objects::Explosive_script>();
        GameManager* session = GameManager::Class(*run->engine).instance.get();
        if (!explosive || !session) {
            state.SkipWithError("no explosive in the mission");
            break;
        }
        const int before = session->TotalKills;
        state.ResumeTiming();
        explosive->ExplodeObject();
        run->engine->Tick(1.0 / 60);
        state.PauseTiming();
        killed = session->TotalKills - before;
        run.reset();
        state.ResumeTiming();
    }
    state.counters["killed"] = killed;
}
BENCHMARK(BM_Blast)->Args({0, 32})->Args({1, 50})->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace
