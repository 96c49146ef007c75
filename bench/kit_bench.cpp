// kit_bench.cpp: the cost of moving work from service threads to the main thread, and of one
// paid-impression report on a network's thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "kit/analytics/analytics_manager.h"
#include "kit/utilities/thread_dispatcher.h"
#include "platform/engine/engine.h"

using namespace KorvaneMediation;

namespace {

constexpr int kActionsPerRound = 4096;

// One round: the producers queue kActionsPerRound actions between them while the main thread
// drains until every one has run. Producer threads live for the whole benchmark.
void BM_DispatcherEnqueueDrain(benchmark::State& state) {
    const int producers = static_cast<int>(state.range(0));
    platform::Engine engine;
    DispatchQueue& queue = DispatchQueue::Of(engine);
    std::atomic<int> round{0};
    std::atomic<bool> stop{false};
    int ran = 0;  // main thread only
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&, p] {
            int seen = 0;
            const int share = kActionsPerRound / producers + (p < kActionsPerRound % producers);
            while (!stop.load()) {
                if (round.load() == seen) {
                    std::this_thread::yield();
                    continue;
                }
                ++seen;
                for (int i = 0; i < share; ++i)
                    queue.Enqueue([&ran] { ++ran; });
            }
        });
    }
    const std::function<void(std::string_view)> onFailure;
    for (auto _ : state) {
        ran = 0;
        ++round;
        while (ran < kActionsPerRound)
            queue.Drain(onFailure);
    }
    stop = true;
    for (auto& t : threads)
        t.join();
    state.SetItemsProcessed(state.iterations() * kActionsPerRound);
}
BENCHMARK(BM_DispatcherEnqueueDrain)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// One second-network rewarded impression reported from a thread that is not the main thread,
// through the stand-in services (in memory). Arg: the kit's log off (0) or on (1).
void BM_AnalyticsPaidEvent(benchmark::State& state) {
    platform::Engine engine;
    engine.prefs().SetInt("InTestingMode", static_cast<int>(state.range(0)));
    AnalyticsManager& router = AnalyticsManager::Of(engine);
    const MaxAdInfo info{0.0123, "AppLovin", "5f3a9c1e7b2d4a60", "REWARDED"};
    std::thread network([&] {
        for (auto _ : state)
            router.RewardedMaxEvent(info, "OnRevive");
    });
    network.join();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyticsPaidEvent)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
