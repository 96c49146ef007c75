// autoplay_bench.cpp: one whole mission played by the autoplay bot, from the game's start-up
// through the main menu's Play to the screen after its victory, in an engine of its own. The
// "game_s_per_wall_s" counter is the real-time factor: game seconds simulated per wall second.
#include <benchmark/benchmark.h>

#include "game/autoplay/mission_run.h"

namespace {

using game::autoplay::MissionSet;

void BM_AutoplayMission(benchmark::State& state) {
    game::autoplay::MissionPlan plan;
    plan.set = state.range(0) ? MissionSet::New : MissionSet::Old;
    plan.level = static_cast<int>(state.range(1));
    plan.coins = game::autoplay::CoinsBefore(SNIPER_CONTENT_DIR, plan.set, plan.level);
    double gameSeconds = 0, missionSeconds = 0;
    for (auto _ : state) {
        const game::autoplay::MissionOutcome o = game::autoplay::PlayMission(plan);
        if (o.result != "won") {
            state.SkipWithError("the bot did not win the mission");
            break;
        }
        gameSeconds += o.runSeconds;
        missionSeconds += o.gameSeconds;
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["mission_game_s"] =
        benchmark::Counter(missionSeconds, benchmark::Counter::kAvgIterations);
}
// A mission of the first levels and a long one of each set (8 firing positions in the new set).
BENCHMARK(BM_AutoplayMission)
    ->Args({1, 1})
    ->Args({1, 30})
    ->Args({1, 56})
    ->Args({0, 36})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
