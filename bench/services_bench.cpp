// Service stand-ins: the cost the kit pays per report (a recorded, masked call plus an outbox
// line) on the paid-impression path, and per frame for releasing due answers.
#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace {

using namespace platform;

void BM_AttributionAdRevenueInMemory(benchmark::State& state) {
    Engine engine;
    auto& services = engine.Module<Services>();
    services.attribution().Start({"token", AttributionEnvironment::Production});
    const std::string unit = "Interstitial_" + services.settings().mediation.interstitial.reveal();
    for (auto _ : state)
        services.attribution().TrackAdRevenue(
            {"applovin_max_sdk", 0.0123, "USD", "Liftoff", unit, "GameEnd_Call_ShowAds"});
}
BENCHMARK(BM_AttributionAdRevenueInMemory);

void BM_MaskSettingsSecretsInText(benchmark::State& state) {
    Engine engine;
    auto& services = engine.Module<Services>();
    Masker masker;
    services.settings().RegisterSecrets(masker);
    const std::string text = "Rewarded_" + services.settings().mediation.rewarded.reveal();
    for (auto _ : state)
        benchmark::DoNotOptimize(masker.Mask(text));
}
BENCHMARK(BM_MaskSettingsSecretsInText);

void BM_FrameWithIdleServices(benchmark::State& state) {
    Engine engine;
    engine.Module<Services>();
    for (auto _ : state)
        engine.Tick(1.0 / 60);
}
BENCHMARK(BM_FrameWithIdleServices);

}  // namespace
