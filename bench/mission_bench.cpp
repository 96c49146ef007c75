// mission_bench.cpp: the cost of starting a mission (the controller scene with both mission sets,
// then the mission's environment on top) and of one frame of a running mission.
#include <benchmark/benchmark.h>

#include "game/core/addtive_script.h"
#include "game/core/game_manager.h"
#include "game/game_components.h"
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

void BM_MissionFrame(benchmark::State& state) {
    MissionRun run(state.range(0) != 0, static_cast<int>(state.range(1)));
    if (run.LoadMission() < 0) {
        state.SkipWithError("the environment never finished loading");
        return;
    }
    run.engine->RunFrames(120);  // past the opening: the first move is under way
    for (auto _ : state)
        run.engine->Tick(1.0 / 60);
    state.counters["objects"] = static_cast<double>(run.engine->objectCount());
}
BENCHMARK(BM_MissionFrame)->Args({0, 36})->Args({1, 56})->Unit(benchmark::kMicrosecond);

}  // namespace
