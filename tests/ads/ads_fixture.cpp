#include "ads/ads_fixture.h"

#include "kit/analytics/analytics_manager.h"
#include "kit/analytics/appmetrica_analytics.h"

namespace ads_test {

using namespace KorvaneMediation;

AdsTest::AdsTest() : services(engine.Module<platform::Services>()), stand(services.standIns()) {
    services.SetSettleEachFrame(true);
    stand.firstAdNetwork.SetInitialize({platform::Outcome::Succeed, platform::Latency::Frames(1)});
    stand.mediationNetwork.SetInitialize(
        {platform::Outcome::Succeed, platform::Latency::Frames(1)});
    SetAll(Quick());
    kit = BuildAdsKit(engine);
    // The analytics services up, as after the start-up.
    KitFlags& flags = KitFlags::Of(engine);
    services.remoteAnalytics().SetAnalyticsCollectionEnabled(true);
    flags.FirebaseInitialized = true;
    services.gameAnalytics().Initialize();
    flags.GameAnalyticsInitialization = true;
    platform::AttributionConfig attribution;
    attribution.appToken = "test-token";
    services.attribution().Start(attribution);
    AppMetricaActivator::Activate(engine);
    engine.RunFrames(1);
}

void AdsTest::StartNetworks() {
    kit.admob->InitializeAdmob();
    kit.max->InitializeMaxMediation();
    const KitFlags& flags = KitFlags::Of(engine);
    // A failed assertion leaves only this function, so the calling test runs on with a network
    // still down.
    ASSERT_TRUE(RunUntil(
        [&] { return flags.AdmobIsInitialized.load() && flags.MaxMediationIsInitialized.load(); },
        2));
}

void AdsTest::SetAll(const platform::AdBehaviour& ad) {
    for (auto f : {platform::FirstAdFormat::Banner, platform::FirstAdFormat::SquareBanner,
                   platform::FirstAdFormat::Interstitial, platform::FirstAdFormat::Rewarded,
                   platform::FirstAdFormat::RewardedInterstitial, platform::FirstAdFormat::AppOpen})
        SetFirst(f, ad);
    for (auto f : {platform::MediationFormat::Banner, platform::MediationFormat::MRec,
                   platform::MediationFormat::Interstitial, platform::MediationFormat::Rewarded})
        SetMediation(f, ad);
}

void AdsTest::SetFirst(platform::FirstAdFormat format, const platform::AdBehaviour& ad) {
    platform::FirstAdUnitControls c;
    c.ad = ad;
    stand.firstAdNetwork.SetFormat(format, c);
}

void AdsTest::SetMediation(platform::MediationFormat format, const platform::AdBehaviour& ad) {
    platform::MediationUnitControls c;
    c.ad = ad;
    stand.mediationNetwork.SetFormat(format, c);
}

// The condition is checked before the clock, so one that already holds costs no frame. The limit
// counts unscaled time, so a test's time scale does not stretch it.
bool AdsTest::RunUntil(const std::function<bool()>& done, double seconds) {
    const double end = engine.time().unscaledTime() + seconds;
    while (!done()) {
        if (engine.time().unscaledTime() > end) return false;
        engine.RunFrames(1);
    }
    return true;
}

std::vector<double> AdsTest::CallTimes(std::string_view service, std::string_view call,
                                       std::string_view format) {
    std::vector<double> out;
    for (const platform::CallRecord& r : services.calls().Find(service, call))
        if (r.params.value("format", "") == format) out.push_back(r.gameTime);
    return out;
}

std::vector<std::string> AdsTest::Errors() {
    std::vector<std::string> out;
    for (const auto& line : services.outbox().Lines(platform::service_names::kGameAnalytics))
        if (line.value("kind", "") == "error") out.push_back(line["params"].value("message", ""));
    return out;
}

}  // namespace ads_test
