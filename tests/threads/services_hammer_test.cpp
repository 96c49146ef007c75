// The stand-ins under calls from many threads at once, while the main thread runs frames and the
// services' own threads answer: every call is recorded once, every outbox line is whole, every
// answer arrives exactly once, and listeners come and go safely.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/services/service_stand_ins.h"
#include "platform/services/services.h"

namespace platform {
namespace {

// Six threads of 200 calls make 1200 calls in each of the first two tests; the listener test uses
// only the thread count.
constexpr int kThreads = 6;
constexpr int kCallsPerThread = 200;

// Gives each test its own empty directory. The process id in the name keeps two runs of the binary
// apart, and clearing first drops files left under a reused id, which would otherwise add to the
// line counts.
std::filesystem::path FreshDir() {
#ifdef SNIPER_TEST_TMP
    std::filesystem::path root(SNIPER_TEST_TMP);
#else
    std::filesystem::path root = std::filesystem::temp_directory_path();
#endif
    // GoogleTest returns null here when no test is running, so this may only be called from within
    // a test body.
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir =
        root / "services-threads" / (std::string(info->name()) + "." + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// Runs `work(i)` on kThreads threads while the main thread runs frames until all are done.
template <class F>
void HammerWhileRunning(Engine& engine, F work) {
    // The threads use this counter and `work` by reference, so the joins below must finish before
    // the function returns.
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // The counter goes up only after all of this thread's work, so the frame loop covers
            // every call made. An exception out of `work` would end the process.
            work(t);
            ++finished;
        });
    // May run no frame at all if the threads finish first, so callers that need a frame after the
    // last call must run it themselves.
    while (finished.load() < kThreads)
        engine.RunFrames(1);
    for (auto& th : threads)
        th.join();
}

TEST(ServicesThreads, ReportsFromManyThreadsAreEachRecordedAndWrittenWhole) {
    auto dir = FreshDir();
    {
        // The inner scope destroys the engine before the files are read back from disk.
        EngineConfig config;
        config.dataDir = dir;
        config.logFile = false;
        Engine engine(config);
        auto& services = engine.Module<Services>();
        // These three each write one start line, which is why their files hold 1201 lines; remote
        // analytics is not started here and is expected to hold exactly 1200.
        services.gameAnalytics().Initialize();
        services.attribution().Start({"token", AttributionEnvironment::Production});
        services.secondAnalytics().Activate({"key", false});

        HammerWhileRunning(engine, [&](int t) {
            for (int i = 0; i < kCallsPerThread; ++i) {
                // The thread and call numbers make each placement distinct, for example "p3-17".
                const std::string placement = "p" + std::to_string(t) + "-" + std::to_string(i);
                services.attribution().TrackAdRevenue(
                    {"applovin_max_sdk", 0.01, "USD", "Liftoff", "Rewarded_x", placement});
                SecondAnalyticsAdRevenue r;
                r.revenue = 0.01;
                r.adType = SecondAnalyticsAdType::Rewarded;
                r.placementName = placement;
                services.secondAnalytics().ReportAdRevenue(r);
                services.gameAnalytics().AddAdEvent(GAAdAction::RewardReceived,
                                                    GAAdType::RewardedVideo, "max", placement);
                services.remoteAnalytics().LogEvent("ad_impression", {{"value", 0.01}});
            }
        });

        const size_t n = kThreads * kCallsPerThread;
        EXPECT_EQ(services.calls().Count("attribution", "TrackAdRevenue"), n);
        EXPECT_EQ(services.calls().Count("second-analytics", "ReportAdRevenue"), n);
        EXPECT_EQ(services.outbox().Lines("game-analytics").size(), n + 1);  // + its start line
        EXPECT_EQ(services.outbox().Lines("remote-analytics").size(), n);
        // The start line came from the main thread, so only the revenue lines are expected to be
        // marked as coming from another thread.
        for (auto& line : services.outbox().Lines("attribution"))
            if (line["kind"] == "ad_revenue") EXPECT_EQ(line["thread"], "other");
    }
    // Two writes mixed together would give a line that is not valid JSON or a wrong line count. A
    // failed assert leaves the test at once, so the directory then stays on disk.
    for (const char* service : {"attribution", "second-analytics", "game-analytics"}) {
        std::ifstream in(Outbox::FileFor(dir, service));
        size_t lines = 0;
        for (std::string text; std::getline(in, text); ++lines)
            ASSERT_TRUE(nlohmann::json::accept(text)) << service << ": " << text;
        EXPECT_EQ(lines, static_cast<size_t>(kThreads * kCallsPerThread) + 1) << service;
    }
    std::filesystem::remove_all(dir);
}

TEST(ServicesThreads, LoadsFromManyThreadsAreEachAnsweredOnce) {
    Engine engine;
    auto& services = engine.Module<Services>();
    auto& network = services.standIns().firstAdNetwork;
    network.SetInitialize({Outcome::Succeed, Latency{}});
    FirstAdUnitControls quick;
    // An answer is due one frame after its load, so the frames run by the hammer loop deliver
    // answers while other threads are still loading.
    quick.ad.load = {Outcome::Succeed, Latency::Frames(1)};
    network.SetFormat(FirstAdFormat::Interstitial, quick);
    // Initialisation is settled before the threads start, so no load competes with it.
    services.firstAdNetwork().Initialize([](const FirstAdInitStatus&) {});
    engine.RunFrames(1);
    services.Quiesce();

    std::atomic<int> answers{0}, filled{0};
    HammerWhileRunning(engine, [&](int t) {
        for (int i = 0; i < kCallsPerThread; ++i)
            services.firstAdNetwork().LoadAd(
                FirstAdFormat::Interstitial, "unit-" + std::to_string(t), {},
                [&](std::shared_ptr<FullScreenAd> ad, std::optional<FirstAdError>) {
                    // An answer can come after the loading thread has ended, so the callback uses
                    // only the test's own counters and not `t` or `i`.
                    ++answers;
                    if (ad && ad->CanShowAd()) ++filled;
                });
    });
    // Loads made after the hammer loop's last frame still need frames to be answered.
    engine.RunFrames(2);
    services.Quiesce();
    EXPECT_EQ(answers.load(), kThreads * kCallsPerThread);
    EXPECT_EQ(filled.load(), kThreads * kCallsPerThread);
    EXPECT_EQ(services.pendingAnswers(), 0u);
}

TEST(ServicesThreads, ListenersComeAndGoWhileTheNetworkRaisesRevenue) {
    Engine engine;
    auto& services = engine.Module<Services>();
    // With this and the zero latencies, one frame completes a load and the next one raises the
    // impression, which the show loop relies on.
    services.SetSettleEachFrame(true);
    auto& stand = services.standIns().mediationNetwork;
    stand.SetInitialize({Outcome::Succeed, Latency{}});
    MediationUnitControls quick;
    quick.ad.load = {Outcome::Succeed, Latency{}};
    quick.ad.show = {Outcome::Succeed, Latency{}};
    stand.SetFormat(MediationFormat::Banner, quick);
    auto& network = services.mediationNetwork();
    network.Initialize([](const MediationSdkConfiguration&) {});
    engine.RunFrames(1);

    // This listener is subscribed before the threads start and never removed, so it must see all
    // 200 impressions whatever the others do.
    std::atomic<int> kept{0};
    network.events(MediationFormat::Banner)
        .revenuePaid.Subscribe([&](const std::string&, const MediationAdInfo&) { ++kept; });

    // The main thread recreates and shows a banner every frame (one impression each); the other
    // threads subscribe and unsubscribe listeners and steer the stand-in meanwhile.
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            // Declared outside the loop so that it outlives each subscription that refers to it.
            // Its count depends on timing and is not checked.
            std::atomic<int> transient{0};
            auto& channel = network.events(MediationFormat::Banner).revenuePaid;
            while (!stop.load()) {
                auto id = channel.Subscribe(
                    [&](const std::string&, const MediationAdInfo&) { ++transient; });
                // Sets the same controls again, so the calls race with the main thread without
                // changing how its loads and shows turn out.
                stand.SetFormat(MediationFormat::Banner, quick);
                (void)stand.views();
                channel.Unsubscribe(id);
            }
        });
    constexpr int kShows = 200;
    for (int i = 0; i < kShows; ++i) {
        network.CreateView(MediationFormat::Banner, "b", MediationViewPosition::TopCenter);
        engine.RunFrames(1);  // loaded
        network.ShowView(MediationFormat::Banner, "b");
        engine.RunFrames(1);  // impression
    }
    // Set only after the last show, so listeners come and go during the whole run.
    stop = true;
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(kept.load(), kShows);
}

}  // namespace
}  // namespace platform
