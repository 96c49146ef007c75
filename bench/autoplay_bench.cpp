// autoplay_bench.cpp: one whole mission played by the autoplay bot, from the game's start-up
// through the main menu's Play to the screen after its victory, in an engine of its own. The
// "real_s_per_wall_s" counter is the real-time factor: seconds of real (unscaled) time simulated
// per wall second, what the run would take a person against what it took; "game_s_per_wall_s"
// counts scaled game time (short of it by the slow motion after kills); "real_s_per_cpu_s" counts
// the process's CPU time instead (every thread of the run), the steadier figure on a machine
// shared with other work.
#include <benchmark/benchmark.h>

#include <ctime>

#include "game/autoplay/mission_run.h"

namespace {

using game::autoplay::MissionSet;

void BM_AutoplayMission(benchmark::State& state) {
    game::autoplay::MissionPlan plan;
    plan.set = state.range(0) ? MissionSet::New : MissionSet::Old;
    plan.level = static_cast<int>(state.range(1));
    plan.coins = game::autoplay::CoinsBefore(SNIPER_CONTENT_DIR, plan.set, plan.level);
    double gameSeconds = 0, realSeconds = 0, missionSeconds = 0;
    auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    const double cpuStart = cpuNow();
    for (auto _ : state) {
        const game::autoplay::MissionOutcome o = game::autoplay::PlayMission(plan);
        if (o.result != "won") {
            state.SkipWithError("the bot did not win the mission");
            break;
        }
        gameSeconds += o.runSeconds;
        realSeconds += o.runRealSeconds;
        missionSeconds += o.gameSeconds;
    }
    state.counters["real_s_per_wall_s"] =
        benchmark::Counter(realSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    const double cpuSeconds = cpuNow() - cpuStart;
    state.counters["real_s_per_cpu_s"] = cpuSeconds > 0 ? realSeconds / cpuSeconds : 0;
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
