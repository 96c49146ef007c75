// The loading order at start: one request at a time, each waiting for its format's first answer
// or its own time-out; skipped entries; the wait for the networks; what loads by itself.
#include "ads/ads_fixture.h"

namespace ads_test {
namespace {

using namespace KorvaneMediation;
using platform::FirstAdFormat;
using platform::Outcome;
namespace names = platform::service_names;

constexpr double kFrame = 1.0 / 60;

class LoadingOrder : public AdsTest {
protected:
    // The splash interstitial and the app-open ad load by themselves at initialisation; out of
    // the way here unless a test asks for them.
    LoadingOrder() {
        kit.admob->splashInterstitialScript->IsUsing = false;
        kit.admob->appOpenScript->IsUsing = false;
    }

    /// Runs the loading routine over `order` and returns when it has had `seconds`.
    void Load(std::vector<AdsLoadingOrder> order, double seconds) {
        kit.ads->AdsLoadingOrder = std::move(order);
        t0 = engine.time().time();
        kit.ads->StartLoadingAds();
        Seconds(seconds);
    }
    /// When the first request of a first-network format went out, relative to the start.
    double FirstRequest(std::string_view call, std::string_view format) {
        auto times = CallTimes(names::kFirstAdNetwork, call, format);
        return times.empty() ? -1 : times.front() - t0;
    }
    double t0 = 0;
};

struct AnswerCase {
    const char* name;
    Outcome outcome;
    /// How long the rewarded video's wait lasts before the interstitial is asked.
    double wait;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadingWait : public LoadingOrder, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(LoadingWait, TheNextRequestWaitsForTheAnswerOrTheTimeOut) {
    platform::AdBehaviour rewarded = Quick();
    rewarded.load = {GetParam().outcome, platform::Latency::Seconds(0.5)};
    SetFirst(FirstAdFormat::Rewarded, rewarded);
    StartNetworks();
    Load({AdsLoadingOrder::AdmobRewardedVideo, AdsLoadingOrder::AdmobInterstitial}, 4);
    const double rewardedAt = FirstRequest("LoadAd", "Rewarded");
    const double interstitialAt = FirstRequest("LoadAd", "Interstitial");
    ASSERT_GE(rewardedAt, 0);
    ASSERT_GE(interstitialAt, 0);
    EXPECT_NEAR(interstitialAt - rewardedAt, GetParam().wait, 3 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(Answers, LoadingWait,
                         ::testing::Values(AnswerCase{"loaded", Outcome::Succeed, 0.5},
                                           AnswerCase{"failed", Outcome::Fail, 0.5},
                                           // The time-out object of 2 s ends the wait.
                                           AnswerCase{"never_answers", Outcome::NeverAnswer, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingOrder, AStaleTimeOutNeverCutsALaterWait) {
    // The rewarded video answers at 0.5 s; its 2 s time-out fires at 2 s, while the interstitial
    // (which never answers) waits for its own time-out until 2.5 s.
    platform::AdBehaviour rewarded = Quick();
    rewarded.load = {Outcome::Succeed, platform::Latency::Seconds(0.5)};
    SetFirst(FirstAdFormat::Rewarded, rewarded);
    platform::AdBehaviour silent = Quick();
    silent.load.outcome = Outcome::NeverAnswer;
    SetFirst(FirstAdFormat::Interstitial, silent);
    StartNetworks();
    Load({AdsLoadingOrder::AdmobRewardedVideo, AdsLoadingOrder::AdmobInterstitial,
          AdsLoadingOrder::AdmobRewardedInterstitial},
         4);
    const double interstitialAt = FirstRequest("LoadAd", "Interstitial");
    const double lastAt = FirstRequest("LoadAd", "RewardedInterstitial");
    ASSERT_GE(lastAt, 0);
    EXPECT_NEAR(lastAt - interstitialAt, 2.0, 3 * kFrame);
}

TEST_F(LoadingOrder, SkippedEntriesGoOnAtOnceAndRewardedVideosLoadWithAdsRemoved) {
    kit.admob->splashInterstitialScript->IsUsing = true;
    kit.admob->appOpenScript->IsUsing = true;
    engine.prefs().SetInt(AdsManager::kRemoveAdsKey, 1);
    kit.admob->bannerScript->IsUsing = false;
    StartNetworks();
    Load({AdsLoadingOrder::AdmobBanner, AdsLoadingOrder::AdmobInterstitial,
          static_cast<AdsLoadingOrder>(42), AdsLoadingOrder::MaxInterstitial,
          AdsLoadingOrder::AdmobRewardedInterstitial, AdsLoadingOrder::AdmobRewardedVideo,
          AdsLoadingOrder::MaxRewardedVideo},
         3);
    // Not in use, removed, out of range: passed over; both rewarded videos asked.
    EXPECT_EQ(services.calls().Count(names::kFirstAdNetwork, "CreateBannerView"), 0u);
    EXPECT_TRUE(CallTimes(names::kFirstAdNetwork, "LoadAd", "Interstitial").empty());
    EXPECT_TRUE(CallTimes(names::kFirstAdNetwork, "LoadAd", "RewardedInterstitial").empty());
    EXPECT_TRUE(CallTimes(names::kMediationNetwork, "LoadAd", "INTER").empty());
    EXPECT_NEAR(FirstRequest("LoadAd", "Rewarded"), 0, 3 * kFrame) << "the skips took no time";
    EXPECT_EQ(CallTimes(names::kMediationNetwork, "LoadAd", "REWARDED").size(), 1u);
    // With ads removed, the splash interstitial and the app-open ad are not loaded either.
    EXPECT_TRUE(CallTimes(names::kFirstAdNetwork, "LoadAd", "AppOpen").empty());
    EXPECT_EQ(CallTimes(names::kFirstAdNetwork, "LoadAd", "Interstitial").size(), 0u);
}

TEST_F(LoadingOrder, AnEmptyOrderLoadsNothingButTheSplashInterstitialAndAppOpenStillLoad) {
    kit.admob->splashInterstitialScript->IsUsing = true;
    kit.admob->appOpenScript->IsUsing = true;
    StartNetworks();
    Load({}, 2);
    EXPECT_EQ(CallTimes(names::kFirstAdNetwork, "LoadAd", "Interstitial").size(), 1u)
        << "the splash interstitial, at initialisation";
    const auto appOpen = CallTimes(names::kFirstAdNetwork, "LoadAd", "AppOpen");
    ASSERT_EQ(appOpen.size(), 1u);
    EXPECT_TRUE(kit.ads->IsSplashInterstitialLoaded());
    EXPECT_TRUE(kit.ads->IsAppOpenLoaded());
    EXPECT_EQ(services.calls().Count(names::kMediationNetwork, "LoadAd"), 0u);
}

TEST_F(LoadingOrder, TheLoopWaitsForANetworkThatNeverComesUpAndTheGameGoesOn) {
    stand.mediationNetwork.SetInitialize({Outcome::NeverAnswer, {}});
    kit.admob->InitializeAdmob();
    kit.max->InitializeMaxMediation();
    Load({AdsLoadingOrder::AdmobRewardedVideo}, 5);
    EXPECT_TRUE(CallTimes(names::kFirstAdNetwork, "LoadAd", "Rewarded").empty())
        << "on a device above 2 GB the loop waits for both networks";
}

TEST_F(LoadingOrder, A2GBDeviceUsesTheFirstNetworkOnly) {
    SetSystemMemory(engine, 2048);
    kit.admob->InitializeAdmob();
    Load({AdsLoadingOrder::MaxRewardedVideo, AdsLoadingOrder::AdmobRewardedVideo,
          AdsLoadingOrder::MaxInterstitial},
         2);
    EXPECT_EQ(CallTimes(names::kFirstAdNetwork, "LoadAd", "Rewarded").size(), 1u);
    EXPECT_EQ(services.calls().Count(names::kMediationNetwork, "LoadAd"), 0u);
    EXPECT_FALSE(kit.ads->IsDeviceAbove2GB());
    kit.ads->DeviceAbove2GB = false;
    EXPECT_TRUE(kit.ads->IsDeviceAbove2GB()) << "the switch off lets every device in";
}

TEST_F(LoadingOrder, ALoadCallThatThrowsCountsAsAnAnswerAndIsRetried) {
    platform::AdBehaviour broken = Quick();
    broken.load.outcome = Outcome::Throw;
    SetFirst(FirstAdFormat::Rewarded, broken);
    StartNetworks();
    Load({AdsLoadingOrder::AdmobRewardedVideo, AdsLoadingOrder::AdmobInterstitial}, 3);
    EXPECT_NEAR(FirstRequest("LoadAd", "Interstitial"), 0, 3 * kFrame);
    EXPECT_EQ(CallTimes(names::kFirstAdNetwork, "LoadAd", "Rewarded").size(), 2u)
        << "asked, then retried after 2 s";
}

}  // namespace
}  // namespace ads_test
