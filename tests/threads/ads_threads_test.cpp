// The ads under real threads: the stand-in networks answer on their own threads while the main
// thread shows, closes and reloads, and test threads raise paid and reward events of their own.
// Every reward pays at most once and nothing is shared unsafely. Run under ThreadSanitizer in
// `make test`.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "kit/ads/ads_manager.h"
#include "kit/facade/kit_flags.h"
#include "platform/engine/engine.h"
#include "platform/services/service_stand_ins.h"
#include "platform/services/services.h"
#include "support/ads_kit.h"

namespace {

using namespace KorvaneMediation;
using ads_test::AdsKit;

// Starts from Quick and overrides its outcomes and delays. Load and show succeed, and the reward
// is timed at 0.05 s, ahead of the close at 0.1 s, so an ad left alone pays before it goes away.
platform::AdBehaviour Fast() {
    platform::AdBehaviour a = ads_test::Quick();
    a.load = {platform::Outcome::Succeed, {}};
    a.show = {platform::Outcome::Succeed, {}};
    a.rewardAfterSeconds = 0.05;
    a.closeAfterSeconds = 0.1;
    return a;
}

// The engine is declared first because members are initialised in order: services is fetched from
// it, and the kit is built on it in the constructor body.
struct ThreadedKit {
    platform::Engine engine;
    platform::Services& services = engine.Module<platform::Services>();
    AdsKit kit;

    ThreadedKit() {
        // Answers run on the networks' threads while the main thread goes on: no settling.
        services.SetSettleEachFrame(false);
        auto& stand = services.standIns();
        stand.firstAdNetwork.SetInitialize({platform::Outcome::Succeed, {}});
        stand.mediationNetwork.SetInitialize({platform::Outcome::Succeed, {}});
        // Both networks get their outcomes before the kit is built and initialised, so the
        // earliest loads already meet the Fast behaviour.
        platform::FirstAdUnitControls first;
        first.ad = Fast();
        platform::MediationUnitControls mediation;
        mediation.ad = Fast();
        for (auto f : {platform::FirstAdFormat::Interstitial, platform::FirstAdFormat::Rewarded,
                       platform::FirstAdFormat::RewardedInterstitial})
            stand.firstAdNetwork.SetFormat(f, first);
        for (auto f :
             {platform::MediationFormat::Interstitial, platform::MediationFormat::Rewarded})
            stand.mediationNetwork.SetFormat(f, mediation);
        kit = ads_test::BuildAdsKit(engine);
        kit.admob->InitializeAdmob();
        kit.max->InitializeMaxMediation();
        const KitFlags& flags = KitFlags::Of(engine);
        // Initialisation is answered on other threads, so each round runs a frame and then waits
        // for the networks to go idle. The loop ends once both flags are set and gives up after
        // 600 rounds instead of hanging; the tests assert the mediation flag afterwards.
        for (int i = 0; i < 600 && !(flags.AdmobIsInitialized && flags.MaxMediationIsInitialized);
             ++i) {
            engine.RunFrames(1);
            services.Quiesce();
        }
    }
};

TEST(AdsThreads, RewardsAndPaidImpressionsFromNetworkThreadsWhileTheMainThreadShowsAndCloses) {
    ThreadedKit t;
    ASSERT_TRUE(KitFlags::Of(t.engine).MaxMediationIsInitialized.load());
    // Plain ints on purpose of the check: a reward callback running on a network thread would race
    // with the main thread, and ThreadSanitizer would report it.
    int shows = 0, paid = 0;
    for (int frame = 0; frame < 1500; ++frame) {
        t.engine.RunFrames(1);
        // Every tenth frame waits for the networks to go idle, so the run gets its loads and
        // shows however the threads are scheduled (a busy machine starved them); the frames
        // between race the networks' answers.
        if (frame % 10 == 9) t.services.Quiesce();
        // While an ad is up nothing new is requested. Frames divisible by 7 close it from the main
        // thread, with the argument alternating by parity: frame 14 passes true, frame 21 passes
        // false. Other ads are left to close by their own timer.
        if (AdsManager::Class(t.engine).IsAdShowing) {
            if (frame % 7 == 0) t.services.adSurface().Close(frame % 2 == 0);
            continue;
        }
        // The load is asked for in the same frame as the show, so its answer may still be on the
        // way. A show that finds nothing ready leaves IsAdShowing false and is not counted.
        switch (frame % 4) {
            case 0:
                t.kit.max->LoadRewardedAd();
                t.kit.ads->ShowRewardedVideo("OnRevive_" + std::to_string(frame), [&] { ++paid; });
                break;
            case 1:
                t.kit.admob->RequestRewardBasedVideo();
                t.kit.admob->ShowRewardBasedVideo("Chest", [&] { ++paid; });
                break;
            case 2:
                t.kit.admob->LoadRewardedInterstitial();
                t.kit.ads->ShowRewardedInterstitial("Resume", [&] { ++paid; });
                break;
            case 3:
                t.kit.max->LoadInterstitial();
                t.kit.ads->ShowIntersitial("GameOver", InterstitialType::Mediation, false, false);
                break;
        }
        // Adds 1 when this frame's request put an ad up. Interstitials count too although they
        // have no reward callback, so shows is an upper bound for paid and not its expected value.
        shows += AdsManager::Class(t.engine).IsAdShowing;
    }
    // The networks finish first, the 120 frames then let the main thread handle what they left,
    // and the second wait covers work those frames started, so the counts no longer move when they
    // are read.
    t.services.Quiesce();
    t.engine.RunFrames(120);
    t.services.Quiesce();
    // Without a minimum number of shows the payout check below would also hold for a run in which
    // nothing happened, as 0 <= 0.
    EXPECT_GT(shows, 3);
    EXPECT_LE(paid, shows);
    EXPECT_GT(
        t.services.calls().Count(platform::service_names::kFirstAdNetwork, "Answer.Paid") +
            t.services.calls().Count(platform::service_names::kMediationNetwork, "Answer.Paid"),
        3u);
}

TEST(AdsThreads, ForeignThreadsRaisingTheChannelsWhileTheMainThreadShows) {
    ThreadedKit t;
    ASSERT_TRUE(KitFlags::Of(t.engine).MaxMediationIsInitialized.load());
    platform::MediationAdEvents& events =
        t.services.mediationNetwork().events(platform::MediationFormat::Rewarded);
    // The id is read before the threads start. They share this constant string and raise their
    // events for the kit's own rewarded unit.
    const std::string unit = t.kit.max->maxRewardedVideoScript->ADID;
    std::atomic<bool> stop{false};
    std::vector<std::thread> networks;
    // n is captured by value because the loop changes it; the rest is captured by reference and
    // outlives the threads, which are joined below. Each of the three raises paid events, thread 0
    // adds rewards, and thread 1 adds closes.
    for (int n = 0; n < 3; ++n)
        networks.emplace_back([&, n] {
            platform::MediationAdInfo info;
            info.adUnitIdentifier = unit;
            info.adFormat = "REWARDED";
            info.networkName = "AppLovin";
            info.revenue = 0.01;
            while (!stop.load()) {
                events.revenuePaid.Raise(unit, info);
                if (n == 0) events.receivedReward.Raise(unit, {"coins", 1}, info);
                if (n == 1) events.hidden.Raise(unit, info);
                std::this_thread::yield();
            }
        });
    int paid = 0, asked = 0;
    for (int frame = 0; frame < 600; ++frame) {
        t.engine.RunFrames(1);
        if (!AdsManager::Class(t.engine).IsAdShowing) {
            t.kit.max->LoadRewardedAd();
            t.kit.ads->ShowRewardedVideo("P" + std::to_string(frame % 5), [&] { ++paid; });
            asked += AdsManager::Class(t.engine).IsAdShowing;
        }
    }
    // The flag must be set before the joins, since the threads loop until they see it. Joining
    // before the last frames means no foreign event can arrive while the final count settles.
    stop = true;
    for (auto& n : networks)
        n.join();
    t.services.Quiesce();
    t.engine.RunFrames(60);
    EXPECT_LE(paid, asked) << "one payout per show at most, however many rewards arrive";
}

}  // namespace
