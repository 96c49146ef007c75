// ads_bench.cpp: one whole rewarded-ad cycle through the kit and the stand-in network, and one
// paid impression from the network's event to the four analytics services.
#include <benchmark/benchmark.h>

#include "kit/ads/ads_manager.h"
#include "kit/analytics/appmetrica_analytics.h"
#include "kit/facade/kit_flags.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/service_stand_ins.h"
#include "platform/services/services.h"

using namespace KorvaneMediation;

namespace {

/// An engine with the ads manager over the second network's rewarded video, the network up and
/// answering with no latency, and the analytics services started.
struct RewardedKit {
    platform::Engine engine;
    platform::Services& services = engine.Module<platform::Services>();
    AdsManager* ads = nullptr;
    MaxManager* max = nullptr;

    RewardedKit() {
        services.SetSettleEachFrame(true);
        auto& stand = services.standIns();
        stand.mediationNetwork.SetInitialize({platform::Outcome::Succeed, {}});
        platform::MediationUnitControls instant;
        instant.ad.load = {platform::Outcome::Succeed, {}};
        instant.ad.show = {platform::Outcome::Succeed, {}};
        instant.ad.rewardAfterSeconds = 0;
        instant.ad.closeAfterSeconds = 0;
        stand.mediationNetwork.SetFormat(platform::MediationFormat::Rewarded, instant);

        platform::GameObject& root = engine.CreateObject("AdsManager");
        platform::GameObject& formatObject = engine.CreateObject("RewardedVideo");
        auto& rewarded = formatObject.AddComponent<MaxRewardedVideoScript>();
        rewarded.IsUsing = true;
        max = &root.AddComponent<MaxManager>();
        max->maxRewardedVideoScript = platform::RefTo(rewarded);
        max->Awake();
        ads = &root.AddComponent<AdsManager>();
        ads->maxAds = platform::RefTo(*max);

        KitFlags& flags = KitFlags::Of(engine);
        services.remoteAnalytics().SetAnalyticsCollectionEnabled(true);
        flags.FirebaseInitialized = true;
        services.gameAnalytics().Initialize();
        flags.GameAnalyticsInitialization = true;
        platform::AttributionConfig attribution;
        attribution.appToken = "bench-token";
        services.attribution().Start(attribution);
        AppMetricaActivator::Activate(engine);
        max->InitializeMaxMediation();
        for (int i = 0; i < 10 && !flags.MaxMediationIsInitialized; ++i)
            engine.Tick(0.1);
    }
};

// Request, fill, show, reward (paid 0.5 s later), close and the showing flag's 1 s, in frames of
// 0.1 s of game time.
void BM_AdRequestCycle(benchmark::State& state) {
    RewardedKit k;
    int paid = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        k.max->LoadRewardedAd();
        while (!k.max->IsVideoLoaded()) {
            k.engine.Tick(0.1);
            ++frames;
        }
        const int before = paid;
        k.ads->ShowRewardedVideo("OnRevive", [&paid] { ++paid; });
        while (paid == before || AdsManager::Class(k.engine).IsAdShowing) {
            k.engine.Tick(0.1);
            ++frames;
        }
    }
    state.counters["frames_per_cycle"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AdRequestCycle)->Unit(benchmark::kMicrosecond);

// The network raises one revenue-paid event on its channel (the benchmark's thread standing for
// the network's): the kit's handler, the router and the four services' outbox lines, with the
// impression-revenue batch run each 256 impressions.
void BM_PaidImpression(benchmark::State& state) {
    RewardedKit k;
    platform::MediationAdEvents& events =
        k.services.mediationNetwork().events(platform::MediationFormat::Rewarded);
    const std::string unit = k.max->maxRewardedVideoScript->ADID;
    platform::MediationAdInfo info;
    info.adUnitIdentifier = unit;
    info.adFormat = "REWARDED";
    info.networkName = "AppLovin";
    info.revenue = 0.012;
    int64_t n = 0;
    for (auto _ : state) {
        events.revenuePaid.Raise(unit, info);
        if (++n % 256 == 0) k.engine.Tick(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaidImpression);

}  // namespace
