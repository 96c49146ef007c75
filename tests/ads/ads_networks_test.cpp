// The two networks' own rules: their start steps (one error report with the step's prefix when
// the SDK throws), both retry schedules, the splash step, the debugger panel, and where each
// format's paid impressions go.
#include "ads/ads_fixture.h"
#include "platform/engine/game_object.h"

namespace ads_test {
namespace {

using namespace KorvaneMediation;
using platform::FirstAdFormat;
using platform::MediationFormat;
using platform::Outcome;
namespace names = platform::service_names;

// Gives the time between neighbouring calls, one fewer than the times passed in, and nothing for
// an empty list or a single time. Rounding to tenths hides the frame or so by which a retry comes
// late: 2.03 becomes 2, so the tests can compare whole lists exactly.
std::vector<double> Gaps(const std::vector<double>& times) {
    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); ++i)
        gaps.push_back(std::round((times[i] - times[i - 1]) * 10) / 10);
    return gaps;
}

// The exception must not reach the test: the kit turns it into one error report and leaves the
// initialised flag false. Only the prefix is looked for, because the report may carry more text.
TEST_F(AdsTest, AThrowingFirstNetworkStartIsReportedOnceWithItsPrefix) {
    stand.firstAdNetwork.SetInitialize({Outcome::Throw, {}});
    kit.admob->InitializeAdmob();
    Seconds(1);
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Error On MobileAds.Initialize: "), std::string::npos) << errors[0];
    EXPECT_FALSE(KitFlags::Of(engine).AdmobIsInitialized.load());
}

TEST_F(AdsTest, AThrowingSecondNetworkStartIsReportedOnceWithItsPrefix) {
    stand.mediationNetwork.SetInitialize({Outcome::Throw, {}});
    kit.max->InitializeMaxMediation();
    Seconds(1);
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Error On MaxSdk.InitializeSdk: "), std::string::npos) << errors[0];
    EXPECT_FALSE(KitFlags::Of(engine).MaxMediationIsInitialized.load());
    // Asking for a loaded video is allowed after a failed start and answers false.
    EXPECT_FALSE(kit.max->IsVideoLoaded());
}

TEST_F(AdsTest, TestingModeUsesTheTestIdentifiersAndRegistersTheTestDevice) {
    // The preference has to be set before the networks start, because this test expects the
    // identifiers to be replaced by the time they are up.
    engine.prefs().SetInt(SDKManager::kInTestingModeKey, 1);
    StartNetworks();
    const auto& test = services.settings().firstAdNetwork.test;
    EXPECT_EQ(kit.admob->rewardedVideoScript->ADID, test.rewarded.reveal());
    // The square banner shares the plain banner's test identifier, and the splash interstitial
    // below shares the interstitial's.
    EXPECT_EQ(kit.admob->sqaureBannerScript->ADID, test.banner.reveal());
    EXPECT_EQ(kit.admob->splashInterstitialScript->ADID, test.interstitial.reveal());
    EXPECT_EQ(services.calls().Count(names::kMediationNetwork, "SetTestDeviceAdvertisingIds"), 1u);
}

// ---- retries --------------------------------------------------------------------------------

TEST_F(AdsTest, TheFirstNetworkRetriesOnAGrowingScheduleThatNeverResets) {
    platform::AdBehaviour none = Quick();
    none.load.outcome = Outcome::Fail;
    SetFirst(FirstAdFormat::Rewarded, none);
    StartNetworks();
    kit.admob->RequestRewardBasedVideo();
    // The waits add up to 190 s, and the extra second leaves room for late frames. Eight requests
    // are the first one plus seven retries. The wait doubles from 2 s and stays at 64 s once it
    // gets there.
    Seconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    const auto loads = CallTimes(names::kFirstAdNetwork, "LoadAd", "Rewarded");
    ASSERT_EQ(loads.size(), 8u);
    EXPECT_EQ(Gaps(loads), (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
    // A success in between does not reset the counter: the next failure still waits 64 s.
    SetFirst(FirstAdFormat::Rewarded, Quick());
    // The last retry went out at about 190 s, so the next is due at about 254 s. Running on from
    // 191 s to 255 s lets that ninth request go out and succeed.
    Seconds(64);
    ASSERT_TRUE(kit.admob->IsVideoLoaded());
    SetFirst(FirstAdFormat::Rewarded, none);
    kit.admob->RequestRewardBasedVideo();
    Seconds(70);
    const auto later = CallTimes(names::kFirstAdNetwork, "LoadAd", "Rewarded");
    ASSERT_GE(later.size(), 11u);
    // Index 9 is the request made by hand after the success and index 10 its retry. With a reset
    // counter they would be 2 s apart instead of 64.
    EXPECT_NEAR(later[10] - later[9], 64, 0.1);
}

// Requests go out at about 0, 2, 6, 6.5 and 8.5 s. The first two fail, the one at 6 s succeeds,
// the one made by hand at 6.5 s fails, and its retry comes after 2 s because the success reset the
// counter. That gives the gaps 2, 4, 0.5 and 2.
TEST_F(AdsTest, TheSecondNetworkRetriesUntilASuccessResetsItsCounter) {
    StartNetworks();
    platform::AdBehaviour none = Quick();
    none.load.outcome = Outcome::Fail;
    SetMediation(MediationFormat::Rewarded, none);
    kit.max->LoadRewardedAd();
    // Stops at 5.5 s, after the second failure but before the retry due at 6 s, so the new
    // behaviour is in place when that retry asks.
    Seconds(2 + 4 - 0.5);
    // Two failures (2 s, 4 s), then a success and a failure: 2 s again.
    SetMediation(MediationFormat::Rewarded, Quick());
    Seconds(1);
    ASSERT_TRUE(kit.max->IsVideoLoaded());
    SetMediation(MediationFormat::Rewarded, none);
    kit.max->LoadRewardedAd();
    Seconds(2.5);
    const auto loads = CallTimes(names::kMediationNetwork, "LoadAd", "REWARDED");
    ASSERT_EQ(loads.size(), 5u);
    EXPECT_EQ(Gaps(loads), (std::vector<double>{2, 4, 0.5, 2}));
}

TEST_F(AdsTest, ASecondNetworkBannerThatFailsIsNotRetriedByTheKit) {
    StartNetworks();
    platform::AdBehaviour none = Quick();
    none.load.outcome = Outcome::Fail;
    SetMediation(MediationFormat::Banner, none);
    kit.max->LoadBanner(BannerSize::Simple_320x50);
    // Ten seconds is well past the 2 s after which a failed rewarded video is asked again, so a
    // retry would show up as a second view.
    Seconds(10);
    EXPECT_EQ(services.calls().Count(names::kMediationNetwork, "CreateView"), 1u);
    EXPECT_FALSE(kit.max->IsBannerLoaded());
    // A failure counts as an answer received even though no banner is loaded. The two states are
    // separate, and code that waits for an answer must not wait for a loaded banner.
    EXPECT_TRUE(kit.max->IsAnyBannerCallBackReceived());
}

// ---- the splash step ------------------------------------------------------------------------

TEST_F(AdsTest, TheSplashStep) {
    StartNetworks();
    // The splash interstitial and the app-open ad load by themselves at initialisation; this
    // second gives both time to arrive before they are asked for.
    Seconds(1);
    KitFlags& flags = KitFlags::Of(engine);
    // Session 1: done at once, nothing shown.
    kit.ads->ShowSplashAd(1, true);
    EXPECT_TRUE(flags.IsSplashAdShown.load());
    EXPECT_FALSE(stand.adSurface.fullScreen());
    // Session 2 with the server value: the splash interstitial, and the step done 1 s later.
    flags.IsSplashAdShown = false;
    kit.ads->ShowSplashAd(2, true);
    Frames(2);
    auto shown = stand.adSurface.fullScreen();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->placement, "AdmobSplashIntersitial");
    // The step is not done as soon as the ad appears: two frames in, the flag is still false, and
    // it turns true within the following second.
    EXPECT_FALSE(flags.IsSplashAdShown.load());
    Seconds(1);
    EXPECT_TRUE(flags.IsSplashAdShown.load());
    // The test does not close the interstitial itself. It has to be gone before the app-open ad of
    // the next step can take the screen.
    Seconds(2);
    // Session 3 without it: the app-open ad.
    flags.IsSplashAdShown = false;
    kit.ads->ShowSplashAd(3, false);
    Frames(2);
    shown = stand.adSurface.fullScreen();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->kind, platform::FullScreenAdKind::AppOpen);
}

TEST_F(AdsTest, AnAppOpenAdOlderThanFourHoursIsNotShownButStillCountsAsLoaded) {
    StartNetworks();
    Seconds(1);
    ASSERT_TRUE(kit.ads->IsAppOpenLoaded());
    // Moving the load time back by the full expiry makes the ad too old without running hours of
    // frames. Age is checked when showing and not by IsAppOpenLoaded, so the two results below
    // differ on purpose.
    kit.admob->appOpenScript->loadTime -= AdmobAppOpenScript::kExpiryMilliseconds;
    kit.ads->ShowAppOpen();
    Frames(2);
    EXPECT_FALSE(stand.adSurface.fullScreen());
    EXPECT_TRUE(kit.ads->IsAppOpenLoaded());
}

TEST_F(AdsTest, TheDebuggerPanelFollowsItsSwitch) {
    platform::GameObject& panel = engine.CreateObject("MaxDebuggerCanvas");
    // The panel and the switch must be in place before the networks start, since the start itself
    // activates the panel and opens the debugger once.
    kit.max->MaxDebuggerCanvas = platform::RefTo(panel);
    kit.max->ShowMaxDebugger = true;
    StartNetworks();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(services.calls().Count(names::kMediationNetwork, "ShowMediationDebugger"), 1u);
    kit.max->OpenMaxDebbuger();
    EXPECT_EQ(services.calls().Count(names::kMediationNetwork, "ShowMediationDebugger"), 2u);
    // Turning the switch off makes the call do nothing, so the count stays at 2: one from the
    // start and one from the call above.
    kit.max->ShowMaxDebugger = false;
    kit.max->OpenMaxDebbuger();
    EXPECT_EQ(services.calls().Count(names::kMediationNetwork, "ShowMediationDebugger"), 2u);
}

// ---- paid impressions -----------------------------------------------------------------------

struct PaidCase {
    const char* name;
    // Both steps take the kit as an argument because the table of cases is built before any
    // fixture exists. A captured kit would not be possible there.
    std::function<void(AdsKit&)> load;
    std::function<void(AdsKit&)> show;
    /// The attribution record's source, the second analytics' ad type and the game-analytics
    /// ad event (none for banners).
    std::string source, secondType, gaAction;
    // True where the remote analytics service must also get an ad_impression event. In the table
    // this holds for the second network's formats only.
    bool firstAnalytics;
};

void PrintTo(const PaidCase& c, std::ostream* os) {
    *os << c.name;
}

class PaidRouting : public AdsTest, public ::testing::WithParamInterface<PaidCase> {};

// Starts the networks, loads and shows one format, then reads each service's outbox. Only one ad
// is shown per case, so exactly one revenue line is expected, and a duplicate report fails as
// surely as a missing one.
TEST_P(PaidRouting, EachPaidImpressionReachesItsServicesWithItsPlacement) {
    const PaidCase& c = GetParam();
    StartNetworks();
    Seconds(1);
    c.load(kit);
    Seconds(1);
    c.show(kit);
    Seconds(3);
    // Copies a service's outbox lines of one kind. A line without a kind reads as empty text and
    // is left out.
    auto lines = [&](std::string_view service, std::string_view kind) {
        std::vector<nlohmann::ordered_json> out;
        for (auto& l : services.outbox().Lines(service))
            if (l.value("kind", "") == kind) out.push_back(l);
        return out;
    };
    const auto attribution = lines(names::kAttribution, "ad_revenue");
    ASSERT_EQ(attribution.size(), 1u) << c.name;
    EXPECT_EQ(attribution[0].value("name", ""), c.source);
    EXPECT_NEAR(attribution[0]["params"].value("revenue", 0.0), 0.012, 1e-6);
    const auto second = lines(names::kSecondAnalytics, "ad_revenue");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].value("name", ""), c.secondType);
    const auto ga = lines(names::kGameAnalytics, "ad");
    // An empty action stands for a banner, which is shown without a placement name and must leave
    // no ad event in game analytics.
    if (c.gaAction.empty()) {
        EXPECT_TRUE(ga.empty());
    } else {
        ASSERT_EQ(ga.size(), 1u);
        EXPECT_EQ(ga[0].value("name", ""), c.gaAction);
        EXPECT_EQ(ga[0]["params"].value("ad_placement", ""), "Placement_X");
    }
    size_t impressions = 0;
    for (auto& l : lines(names::kRemoteAnalytics, "event"))
        impressions += l.value("name", "") == "ad_impression";
    EXPECT_EQ(impressions, c.firstAnalytics ? 1u : 0u);
}

// One row per format and network. Sources and ad types are the exact texts the services must
// receive, so a renamed text in the kit has to be changed here too. The row's name becomes the
// test's name and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, PaidRouting,
    ::testing::Values(
        PaidCase{"admob_rewarded", [](AdsKit& k) { k.admob->RequestRewardBasedVideo(); },
                 [](AdsKit& k) { k.admob->ShowRewardBasedVideo("Placement_X", [] {}); },
                 "admob_sdk", "Rewarded", "RewardReceived", false},
        PaidCase{"admob_interstitial", [](AdsKit& k) { k.admob->RequestInterstitial(); },
                 [](AdsKit& k) { k.admob->ShowInterstitial("Placement_X"); }, "admob_sdk",
                 "Interstitial", "Show", false},
        PaidCase{"admob_rewarded_interstitial",
                 [](AdsKit& k) { k.admob->LoadRewardedInterstitial(); },
                 [](AdsKit& k) { k.admob->ShowRewardedInterstitial("Placement_X", [] {}); },
                 // The second analytics service has no rewarded-interstitial type of its own.
                 "admob_sdk", "Other", "RewardReceived", false},
        PaidCase{"admob_banner", [](AdsKit& k) { k.admob->LoadBanner(BannerSize::Adaptive); },
                 [](AdsKit& k) { k.admob->ShowBanner(platform::FirstAdPosition::Top, false, {}); },
                 "admob_sdk", "Banner", "", false},
        PaidCase{"max_rewarded", [](AdsKit& k) { k.max->LoadRewardedAd(); },
                 [](AdsKit& k) { k.max->ShowRewardedAd("Placement_X", [] {}); }, "applovin_max_sdk",
                 "Rewarded", "RewardReceived", true},
        PaidCase{"max_interstitial", [](AdsKit& k) { k.max->LoadInterstitial(); },
                 [](AdsKit& k) { k.max->ShowInterstitial("Placement_X"); }, "applovin_max_sdk",
                 "Interstitial", "Show", true},
        PaidCase{"max_banner", [](AdsKit& k) { k.max->LoadBanner(BannerSize::Adaptive); },
                 [](AdsKit& k) {
                     k.max->ShowBanner(platform::MediationViewPosition::TopCenter, false, {});
                 },
                 "applovin_max_sdk", "Banner", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ads_test
