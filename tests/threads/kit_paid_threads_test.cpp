// Paid impressions reported from the ad networks' threads while the main thread reports levels,
// actions, errors and consent and flips the service guards: every report arrives once and the
// router shares nothing unsafely. Run under ThreadSanitizer in `make test`.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "kit/analytics/analytics_manager.h"
#include "kit/facade/kit_flags.h"
#include "kit/recording_services.h"
#include "platform/engine/engine.h"

namespace {

using namespace KorvaneMediation;

constexpr int kNetworkThreads = 4;
constexpr int kPaidPerThread = 300;

TEST(KitPaidThreads, PaidReportsFromNetworkThreadsArriveOnceEach) {
    kit_test::RecordingServices services;
    platform::Engine engine;
    services.Install(engine);
    engine.prefs().SetInt("InTestingMode", 1);  // the log path runs too
    AnalyticsManager& router = AnalyticsManager::Of(engine);
    KitFlags& flags = KitFlags::Of(engine);

    std::atomic<int> finished{0};
    std::vector<std::thread> networks;
    for (int n = 0; n < kNetworkThreads; ++n) {
        networks.emplace_back([&, n] {
            const std::string unit = "unit-" + std::to_string(n);
            for (int i = 0; i < kPaidPerThread; ++i) {
                if (n % 2 == 0)
                    router.RewardedMaxEvent({0.01, "AppLovin", unit, "REWARDED"}, "OnRevive");
                else
                    router.InterstitialAdmobEvent({10000, "USD"}, unit, "GameEnd_Call_ShowAds");
            }
            ++finished;
        });
    }
    int level = 1;
    while (finished.load() < kNetworkThreads) {
        flags.GameAnalyticsInitialization = !flags.GameAnalyticsInitialization;
        flags.FirebaseInitialized = !flags.FirebaseInitialized;
        router.SendLevelStart(level, "normal");
        router.SendActions("normal", std::to_string(level), {"PauseButton"});
        router.SendLevelEnd(MissionOverValue::Win, "normal");
        router.ConsentCallBack();
        router.SendErrorsEvent("main thread error");
        ++level;
        engine.RunFrames(1);
    }
    for (auto& t : networks)
        t.join();

    const size_t paid = kNetworkThreads * kPaidPerThread;
    EXPECT_EQ(services.recorder.Count("attribution Revenue"), paid);
    EXPECT_EQ(services.recorder.Count("second Revenue"), paid);
    EXPECT_EQ(services.recorder.Count("second Event Extras"), static_cast<size_t>(level - 1));
}

}  // namespace
