// The gates every request passes (interstitial timer, device memory, ads removed, the review
// switch, an ad already on screen) for each format, the interstitial timer itself, and which
// network serves each request.
#include "ads/ads_fixture.h"
#include "platform/host/android_host.h"

namespace ads_test {
namespace {

using namespace KorvaneMediation;
namespace names = platform::service_names;

// SetUp runs anew for each test on a fresh fixture, so a test may close a gate or switch a format
// off without putting it back. A fatal failure in SetUp makes the framework skip the test body.
class ShowTest : public AdsTest {
protected:
    /// Both networks up and every format loaded.
    void SetUp() override {
        StartNetworks();
        // The app-open ad is not in this list because it loads by itself at initialisation, yet
        // the wait below includes it. The list must be set before StartLoadingAds.
        kit.ads->AdsLoadingOrder = {AdsLoadingOrder::AdmobBanner,
                                    AdsLoadingOrder::AdmobSqaureBanner,
                                    AdsLoadingOrder::AdmobInterstitial,
                                    AdsLoadingOrder::AdmobRewardedVideo,
                                    AdsLoadingOrder::AdmobRewardedInterstitial,
                                    AdsLoadingOrder::MaxBanner,
                                    AdsLoadingOrder::MaxSqaureBanner,
                                    AdsLoadingOrder::MaxInterstitial,
                                    AdsLoadingOrder::MaxRewardedVideo};
        kit.ads->StartLoadingAds();
        ASSERT_TRUE(RunUntil(
            [&] {
                return kit.admob->IsBannerLoaded() && kit.max->IsBannerLoaded() &&
                       kit.admob->IsInterstitialLoaded() && kit.max->IsInterstitialLoaded() &&
                       kit.admob->IsVideoLoaded() && kit.max->IsVideoLoaded() &&
                       kit.admob->IsRewardedInterstitialLoaded() && kit.ads->IsAppOpenLoaded() &&
                       kit.max->IsSqaureBannerLoaded();
            },
            5));
        // A value below zero means the interstitial interval has run out, so timed requests pass
        // unless a test sets the timer again. The frame lets the manager take the new value in
        // before the test body starts.
        kit.ads->AdTimeExtra = -1;
        Frames(1);
    }
};

// The numeric values of both enums index the text tables in Name, so a new enumerator needs a text
// at the same place there.
enum class Gate { None, Timer, Memory, Removed, Review, Showing };
enum class Request {
    TimedInterstitial,
    Interstitial,
    Rewarded,
    RewardedInterstitial,
    AppOpen,
    Banner
};

// One row of the gate table: the single gate that is closed, the request made, and whether an ad
// is expected on screen.
struct GateCase {
    Gate gate;
    Request request;
    bool shown;
};

// Builds the test's name from the two enum values, for example Timer with Rewarded gives
// "timer_rewarded". The framework accepts only letters, digits and underscores here and needs each
// name to be unique, which holds because every pair of gate and request occurs once.
std::string Name(const GateCase& c) {
    static const char* gates[] = {"none", "timer", "memory", "removed", "review", "showing"};
    static const char* requests[] = {"timed_interstitial",    "interstitial", "rewarded",
                                     "rewarded_interstitial", "app_open",     "banner"};
    return std::string(gates[static_cast<int>(c.gate)]) + "_" +
           requests[static_cast<int>(c.request)];
}

// Found by the test framework through the argument's namespace, so a failure prints the case's
// name instead of its raw bytes.
void PrintTo(const GateCase& c, std::ostream* os) {
    *os << Name(c);
}

// Six requests times six gates give 36 cases. Only one gate is closed in each case, so a wrong
// result points at that gate alone.
std::vector<GateCase> GateCases() {
    std::vector<GateCase> out;
    for (Request r : {Request::TimedInterstitial, Request::Interstitial, Request::Rewarded,
                      Request::RewardedInterstitial, Request::AppOpen, Request::Banner}) {
        const bool fullScreen = r != Request::Banner;
        out.push_back({Gate::None, r, true});
        // Only the timed interstitial heeds the timer; the untimed one and the other formats are
        // expected to show while it still runs.
        out.push_back({Gate::Timer, r, r != Request::TimedInterstitial});
        out.push_back({Gate::Memory, r, false});
        // Removed ads leave rewarded videos alone.
        out.push_back({Gate::Removed, r, r == Request::Rewarded});
        // The review switch stops every format, rewarded videos and banners included.
        out.push_back({Gate::Review, r, false});
        // An ad on screen blocks only further full-screen ads. A banner may still appear beside
        // it.
        out.push_back({Gate::Showing, r, !fullScreen});
    }
    return out;
}

// ShowTest supplies the loaded ads, so a refusal in these cases comes from the gate and not from
// an ad that is missing.
class Gates : public ShowTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(Gates, ARequestShowsOnlyWhenItsGatesAreOpen) {
    const GateCase& c = GetParam();
    switch (c.gate) {
        case Gate::None:
            break;
        case Gate::Timer:
            // Ten seconds is far longer than the few frames this test runs, so the timer cannot
            // run out before the request.
            kit.ads->AdTimeExtra = 10;
            break;
        case Gate::Memory:
            // Memory drops only after SetUp has loaded every format, so this checks the gate at
            // the time of showing and not the one at loading.
            SetSystemMemory(engine, 1024);
            break;
        case Gate::Removed:
            engine.prefs().SetInt(AdsManager::kRemoveAdsKey, 1);
            break;
        case Gate::Review:
            kit.sdk->REVIEW_BOOL = true;
            break;
        case Gate::Showing:
            // The flag is set by hand with no ad on the surface, so anything full-screen found
            // later must come from the request under test.
            AdsManager::Class(engine).IsAdShowing = true;
            break;
    }
    Frames(1);
    int paid = 0;
    switch (c.request) {
        case Request::TimedInterstitial:
            kit.ads->ShowIntersitial("p", InterstitialType::Mediation, true, true);
            break;
        case Request::Interstitial:
            kit.ads->ShowIntersitial("p", InterstitialType::Mediation, false, false);
            break;
        case Request::Rewarded:
            kit.ads->ShowRewardedVideo("p", [&] { ++paid; });
            break;
        case Request::RewardedInterstitial:
            kit.ads->ShowRewardedInterstitial("p", [&] { ++paid; });
            break;
        case Request::AppOpen:
            kit.ads->ShowAppOpen();
            break;
        case Request::Banner:
            kit.ads->ShowBanners(BannerType::SimpleBanner, BannerPosition::BottomCenter,
                                 BannerPosition::BottomCenter);
            break;
    }
    Frames(3);
    // The surface keeps banners in a list and the full-screen ad as an optional value, so each
    // kind of request is read from its own place.
    const bool shown = c.request == Request::Banner ? !stand.adSurface.banners().empty()
                                                    : stand.adSurface.fullScreen().has_value();
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(All, Gates, ::testing::ValuesIn(GateCases()),
                         [](const auto& info) { return Name(info.param); });

// ---- the interstitial timer -----------------------------------------------------------------

TEST_F(ShowTest, ATimedRequestThatIsRefusedLeavesTheTimerAlone) {
    kit.ads->AdTimeExtra = 5;
    Frames(1);
    // The value is read after the frame and compared before another one runs, so the countdown
    // cannot change it in between and an exact comparison works.
    const double before = kit.ads->AdTimeExtra;
    kit.ads->ShowIntersitial("p", InterstitialType::Mediation, true, true);
    EXPECT_DOUBLE_EQ(kit.ads->AdTimeExtra, before);
}

TEST_F(ShowTest, ARequestThatPassesResetsTheTimerEvenWhenNothingIsLoaded) {
    // Taking both interstitial scripts out of use makes the manager report nothing loaded,
    // although SetUp did load the ads. The request still passes its gates, which is what resets
    // the timer.
    kit.max->maxIntersititialScript->IsUsing = false;
    kit.admob->intersititialScript->IsUsing = false;
    ASSERT_FALSE(kit.ads->IsInterstitialLoaded());
    kit.ads->ShowIntersitial("p", InterstitialType::Mediation, true, true);
    EXPECT_DOUBLE_EQ(kit.ads->AdTimeExtra, 20);
    EXPECT_FALSE(stand.adSurface.fullScreen());
    // The untimed play-button and game-over path restarts the interval too.
    kit.ads->AdTimeExtra = 3;
    // With 3 s left a timed request would be refused. This one passes because it is untimed, and
    // it still puts the timer back to 20.
    kit.ads->ShowIntersitial("ShowAdOnPlayButtonSenario", InterstitialType::Mediation, false, true);
    EXPECT_DOUBLE_EQ(kit.ads->AdTimeExtra, 20);
}

// Session 1 starts from START_AD_TIME, here 45, and session 2 from the usual interval of 20. Two
// seconds at half speed are one scaled second, so 20 runs down to about 19 and showing stays
// closed.
TEST_F(ShowTest, TheTimerRunsDownInScaledTimeAndTheStartValueDependsOnTheSession) {
    kit.sdk->START_AD_TIME = 45;
    engine.prefs().SetInt(SDKManager::kSessionKey, 1);
    kit.ads->ResetTimerOnStartAdTime();
    EXPECT_DOUBLE_EQ(kit.ads->AdTimeExtra, 45);
    engine.prefs().SetInt(SDKManager::kSessionKey, 2);
    kit.ads->ResetTimerOnStartAdTime();
    EXPECT_DOUBLE_EQ(kit.ads->AdTimeExtra, 20);
    engine.time().SetTimeScale(0.5f);
    Seconds(2);
    EXPECT_NEAR(kit.ads->AdTimeExtra, 19, 0.05);
    EXPECT_FALSE(kit.ads->CanShowAdNow);
}

// ---- which network serves -------------------------------------------------------------------

TEST_F(ShowTest, EachRequestChoosesItsNetwork) {
    // Gives "none" when nothing is on screen, so a missing ad fails the comparison with a readable
    // text instead of reading an empty optional.
    auto shownNetwork = [&] {
        auto ad = stand.adSurface.fullScreen();
        return ad ? std::string(platform::AdNetworkIdName(ad->network)) : std::string("none");
    };
    // The manager's showing flag has to clear before the next request, or the gate for an ad
    // already on screen would refuse it. The assertion leaves only this lambda, not the test.
    auto closeAndWait = [&] {
        stand.adSurface.Close(false);
        ASSERT_TRUE(RunUntil([&] { return !showing(); }, 3));
        Frames(5);
    };
    kit.ads->ShowIntersitial("p", InterstitialType::Mediation, false, false);
    Frames(2);
    EXPECT_EQ(shownNetwork(), names::kMediationNetwork);
    closeAndWait();
    kit.ads->ShowIntersitial("p", InterstitialType::Admob, false, false);
    Frames(2);
    EXPECT_EQ(shownNetwork(), names::kFirstAdNetwork) << "the Admob type never uses the second";
    closeAndWait();
    kit.ads->ShowRewardedVideo("p", [] {});
    Frames(2);
    EXPECT_EQ(shownNetwork(), names::kMediationNetwork) << "rewarded: the second network first";
    closeAndWait();
    // With the second network's rewarded script out of use, the same request falls back to the
    // first network. Once both are out of use, further down, the player gets a toast instead.
    kit.max->maxRewardedVideoScript->IsUsing = false;
    kit.ads->ShowRewardedVideo("p", [] {});
    Frames(2);
    EXPECT_EQ(shownNetwork(), names::kFirstAdNetwork);
    closeAndWait();
    kit.admob->rewardedVideoScript->IsUsing = false;
    kit.ads->ShowRewardedVideo("p", [] {});
    Frames(2);
    auto& host = engine.Module<platform::AndroidHost>();
    host.DrainForTests();
    // Exactly one toast in the whole test also shows that the earlier requests, which found an ad,
    // raised none.
    ASSERT_EQ(host.toasts().size(), 1u);
    EXPECT_EQ(host.toasts()[0].text, "No Video Available");
}

TEST_F(ShowTest, BannersPreferTheSecondNetworkAndGoWhereTheyAreAsked) {
    kit.ads->ShowBanners(BannerType::Both, BannerPosition::TopCenter, BannerPosition::Center);
    auto banners = stand.adSurface.banners();
    ASSERT_EQ(banners.size(), 2u);
    // The order of the list is not relied on: the square flag tells which of the two requested
    // positions a banner must have.
    for (const auto& b : banners) {
        EXPECT_EQ(b.network, platform::AdNetworkId::Mediation);
        EXPECT_EQ(b.anchor, b.square ? platform::AdAnchor::Center : platform::AdAnchor::TopCenter);
    }
    // The second network's banner fails to load: the first network's is shown instead.
    kit.max->maxBannerScript->isloaded = false;
    kit.ads->UseSimpleBannerFixedPosition = true;
    // The fixed point wins over the TopLeft passed below. 12.7 becomes 12, so the fraction is cut
    // off and not rounded, which would give 13.
    kit.ads->SimpleBannerPosition = {12.7f, 30.2f};
    kit.ads->ShowBanners(BannerType::SimpleBanner, BannerPosition::TopLeft, BannerPosition::Center);
    banners = stand.adSurface.banners();
    // One banner is left of the two shown before, so a request for the simple banner also takes
    // the square one down.
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].network, platform::AdNetworkId::First);
    ASSERT_TRUE(banners[0].point);
    EXPECT_EQ(banners[0].point->first, 12) << "the first network takes whole numbers";
    EXPECT_EQ(banners[0].point->second, 30);
    // NONE works as the way to hide: it removes what is shown and puts nothing in its place.
    kit.ads->ShowBanners(BannerType::NONE, BannerPosition::TopLeft, BannerPosition::Center);
    EXPECT_TRUE(stand.adSurface.banners().empty());
}

TEST_F(ShowTest, AskingToShowAShownBannerAgainChangesNothing) {
    // The second call asks for the bottom, yet the banner stays at the top. To move a banner it
    // has to be hidden first. Hiding twice, as below, does no harm.
    kit.admob->ShowBanner(platform::FirstAdPosition::Top, false, {});
    kit.admob->ShowBanner(platform::FirstAdPosition::Bottom, false, {});
    auto banners = stand.adSurface.banners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].anchor, platform::AdAnchor::TopCenter);
    kit.admob->HideBanner();
    kit.admob->HideBanner();
    EXPECT_TRUE(stand.adSurface.banners().empty());
}

TEST_F(ShowTest, TheSecondNetworksAdaptiveBannerSaysFalse) {
    bool found = false;
    // The parameter is set while SetUp starts and loads the networks, so the recorded calls are
    // searched afterwards. The value is the text "false", not a boolean, and one matching call is
    // enough.
    for (const auto& r : services.calls().Find(names::kMediationNetwork, "SetViewExtraParameter"))
        found = found || (r.params.value("key", "") == "adaptive_banner" &&
                          r.params.value("value", "") == "false");
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace ads_test
