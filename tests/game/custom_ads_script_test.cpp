// The facade: its answers while the rest of the kit is absent, and what it forwards, publishes
// and reads back when the parts behind it are there (recording fakes).
#include <gtest/gtest.h>

#include "fake_kit.h"
#include "kit/analytics/impression_revenue_batch.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"

namespace {

using namespace KorvaneMediation;
using game_test::FakeAnalytics;

// Drives the ads facade from outside and checks what it answers, forwards, publishes and reads
// back. The fixture starts with a facade alone, where requests must do nothing and queries must
// give empty answers; PlugInKit then attaches recording fakes, and has to run before
// StartMediationPlugin for defaults and listeners to reach them. Remote values travel out as
// defaults at the start and come back when the fake raises its fetched event. The last tests use
// the class-level calls, which need only an engine.
struct Facade {
    Facade() { facade = &engine.CreateObject("KorvaneMediation").AddComponent<CustomAdsScript>(); }
    game_test::FakeKit PlugInKit() {
        auto kit = game_test::AddFakeKit(engine);
        // The facade reaches the ads manager and the remote values through this one reference, so
        // setting it is enough to attach the kit.
        facade->sDKManager = platform::RefTo<SDKManagerPort>(*kit.sdk);
        return kit;
    }
    platform::Engine engine;
    // Not owned: the engine destroys it with its object, so it must not be used after that.
    CustomAdsScript* facade;
};

TEST(CustomAdsScriptWithoutKit, RequestsDoNothingAndQueriesAnswerNothingLoaded) {
    Facade f;
    CustomAdsScript& ads = *f.facade;
    bool rewarded = false;

    ads.StartMediationPlugin();
    EXPECT_TRUE(ads.IsPluginInitialized()()) << "the start-up must not wait for an absent kit";
    ads.ShowBanner(BannerType::Both, BannerPosition::TopCenter, BannerPosition::Center);
    ads.ShowIntersitial("Call_ShowAds", InterstitialType::Mediation, false, true);
    // The callback must never run here: with no network there is no grant.
    ads.ShowRewardedVideo("OnRevive", [&] { rewarded = true; });
    ads.ShowAdOnPlayButtonSenario(3);
    ads.OpenLink_RateUs();
    ads.OpenLink_MoreGames();
    ads.OpenLink_PrivacyPolicy();
    // Two passes of 60 frames' worth of stepping, so that anything a request had put off would
    // show before the checks.
    f.engine.RunFrames(120);

    EXPECT_FALSE(rewarded);
    EXPECT_TRUE(f.engine.Module<platform::Device>().openedUrls().empty());
    EXPECT_FALSE(ads.IsInterstitialLoaded());
    EXPECT_FALSE(ads.IsRewardedVideoLoaded());
    EXPECT_EQ(ads.AdTimerLeft(), 0.f);
    RemoteValue key = ads.GetKey("DirectInGame");
    EXPECT_FALSE(key.BooleanValue);
    EXPECT_EQ(key.LongValue, 0);
    EXPECT_EQ(key.StringValue, "");
    // Class-level forwards without the analytics side.
    CustomAdsScript::GameStartEvent(f.engine);
    // Static calls with no analytics attached; reaching the end without a failure is the check.
    CustomAdsScript::SendLevel_Start(f.engine, 3, "normal");
    CustomAdsScript::SendLevel_EndWin(f.engine, "normal");
    CustomAdsScript::SendActions(f.engine, {"a"});
}

TEST(CustomAdsScriptWithoutKit, RemoteValuesAreNotReadBackFromNothing) {
    Facade f;
    f.facade->DIRECT_IN_GAME = true;
    f.facade->PlayBtnAdValue = 3;
    // Reading absent keys would give false and 0, so the flag and the 3 survive only if the facade
    // leaves its values alone when there is no kit.
    f.facade->OnServerFetchedValues();
    EXPECT_TRUE(f.facade->DIRECT_IN_GAME);
    EXPECT_EQ(f.facade->PlayBtnAdValue, 3);
}

TEST(CustomAdsScriptWithoutKit, RemoveAdsAndItsQueryUseTheStore) {
    Facade f;
    EXPECT_FALSE(f.facade->IsAdsRemoved());
    f.facade->RemoveAds();
    // The removal is kept as a stored 1, which the query then reads, so neither needs the ads
    // manager.
    EXPECT_EQ(f.engine.prefs().GetInt("RemoveAds", 0), 1);
    EXPECT_TRUE(f.facade->IsAdsRemoved());
    // Stored as an int and returned as a float.
    f.engine.prefs().SetInt("SeasionNumber", 4);
    EXPECT_EQ(f.facade->SeassionNumber(), 4.f);
}

TEST(CustomAdsScript, TheNewestFacadeIsTheInstance) {
    Facade f;
    EXPECT_EQ(CustomAdsScript::Class(f.engine).Instance.get(), f.facade);
    auto& newer = f.engine.CreateObject("Second").AddComponent<CustomAdsScript>();
    EXPECT_EQ(CustomAdsScript::Class(f.engine).Instance.get(), &newer);
    // The older facade is still alive, yet it does not become the instance again; the reference to
    // the newer one simply turns empty.
    f.engine.Destroy(newer.gameObject());
    f.engine.RunFrames(1);
    EXPECT_FALSE(CustomAdsScript::Class(f.engine).Instance)
        << "a destroyed facade is none, not the older one";
    EXPECT_TRUE(f.facade->gameObject().persistent());
}

TEST(CustomAdsScript, ReadyTestNeedsThePluginsAndTheSplashStep) {
    Facade f;
    auto kit = f.PlugInKit();
    // The returned test looks at the kit each time it is called: this one is taken while nothing
    // is ready and later turns true without being fetched again.
    auto ready = f.facade->IsPluginInitialized();
    EXPECT_FALSE(ready());
    kit.sdk->allInitialized = true;
    EXPECT_FALSE(ready()) << "the splash-ad step still runs";
    kit.ads->splashAdShown = true;
    EXPECT_TRUE(ready());
    EXPECT_TRUE(f.facade->IsPluginInitialized()());
}

TEST(CustomAdsScript, StartPublishesTheFourteenDefaultsInOrderThenStartsTheKit) {
    Facade f;
    auto kit = f.PlugInKit();
    CustomAdsScript& a = *f.facade;
    // Mixed values, including a negative one, so that a default published under the wrong key is
    // likely to show.
    a.DIRECT_IN_GAME = true;
    a.PlayBtnAdValue = 3;
    a.Lvl_Progress = -2;
    a.RateUsLevel = 4;
    a.ChestAndKeyShow = true;
    a.newLevels = true;
    a.StartMediationPlugin();

    // Order matters as well as content, since the comparison goes by position. The integers are
    // spelled int32_t so that the boxed type is fixed too. The 17 was not set above: it is the
    // count's starting value.
    const std::vector<std::pair<std::string, BoxedValue>> expected = {
        {"DirectInGame", true},
        {"AdOnNextBtn", false},
        {"PlayBtnAdValue", int32_t{3}},
        {"Lvl_Progress", int32_t{-2}},
        {"RateUsLevel", int32_t{4}},
        {"ChestAndKeyShow", true},
        {"CustomAdImpressionCountValue", int32_t{17}},
        {"UnlimitedBullets", false},
        {"RemoveLevelStartDialogues", false},
        {"RemoveLevelSelection", false},
        {"SkipMainMenu", false},
        {"UpdateGameScreens", false},
        {"BulletsPowerups", false},
        {"newLevels", true},
    };
    // Asserted because the loop below indexes the published list up to the expected size.
    ASSERT_EQ(kit.remote->defaults.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(kit.remote->defaults[i].key, expected[i].first) << i;
        EXPECT_EQ(kit.remote->defaults[i].value, expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(kit.remote->listeners.size(), 1u);
    EXPECT_EQ(kit.sdk->starts, 1);
    // The fake notes how many defaults it had when it was started, so 14 proves they were
    // published before the start and not after.
    EXPECT_EQ(kit.sdk->defaultsAtStart, 14u);
}

TEST(CustomAdsScript, StartWithoutAValuesFetchedEventStillStartsTheKit) {
    Facade f;
    auto kit = f.PlugInKit();
    // The fake now refuses the listener. Publishing the defaults and starting the kit must not
    // depend on that succeeding.
    kit.remote->hasFetchedEvent = false;
    f.facade->StartMediationPlugin();
    EXPECT_EQ(kit.remote->defaults.size(), 14u);
    EXPECT_EQ(kit.sdk->starts, 1);
}

TEST(CustomAdsScript, FetchedValuesOverwriteTheFlagsOnce) {
    Facade f;
    auto kit = f.PlugInKit();
    CustomAdsScript& a = *f.facade;
    a.SkipMainMenu = true;
    a.StartMediationPlugin();
    // Both helpers fill the four readings of a value consistently, so the test holds whichever
    // reading the facade takes.
    auto boolean = [](bool b) {
        return RemoteValue{b, b ? 1 : 0, b ? 1.0 : 0.0, b ? "true" : "false"};
    };
    auto integer = [](int64_t v) { return RemoteValue{v != 0, v, double(v), std::to_string(v)}; };
    kit.remote->values = {
        {"DirectInGame", boolean(true)},
        {"PlayBtnAdValue", integer(2)},
        {"RateUsLevel", integer((int64_t{1} << 32) + 5)},  // 64-bit reading, truncated to 32
        {"CustomAdImpressionCountValue", integer(5)},
        {"SkipMainMenu", boolean(false)},
        {"newLevels", boolean(true)},
    };
    // Runs the listener that StartMediationPlugin registered, which copies the values into the
    // flags.
    kit.remote->RaiseFetched();
    EXPECT_TRUE(a.DIRECT_IN_GAME);
    EXPECT_EQ(a.PlayBtnAdValue, 2);
    EXPECT_EQ(a.RateUsLevel, 5);
    EXPECT_FALSE(a.SkipMainMenu);
    EXPECT_TRUE(a.newLevels);
    // This value lands in the revenue batch, not in a flag of the facade.
    EXPECT_EQ(ImpressionRevenueBatch::Of(f.engine).CustomAdImpressionCountValue, 5);
}

TEST(CustomAdsScript, AListenerOfADestroyedFacadeIsSkipped) {
    Facade f;
    auto kit = f.PlugInKit();
    f.facade->StartMediationPlugin();
    f.engine.Destroy(f.facade->gameObject());
    f.engine.RunFrames(1);
    // Gives a listener that still ran something to write, so that a missed guard has a chance to
    // show.
    kit.remote->values["DirectInGame"] = RemoteValue{true, 1, 1, "true"};
    kit.remote->RaiseFetched();  // must not touch the freed facade
    SUCCEED();
}

// The ad is asked for when the mission number is a positive multiple of the period: with 3,
// mission 6 asks and 4 does not. Mission 0 never asks although 0 divides evenly, and a period of 0
// or below switches the ad off.
struct PlayButtonCase {
    int PlayBtnAdValue;
    int MissionValue;
    bool asks;
};

class PlayButtonInterstitial : public ::testing::TestWithParam<PlayButtonCase> {};

TEST_P(PlayButtonInterstitial, AsksEveryPeriodthLevel) {
    const auto& c = GetParam();
    Facade f;
    auto kit = f.PlugInKit();
    f.facade->PlayBtnAdValue = c.PlayBtnAdValue;
    f.facade->ShowAdOnPlayButtonSenario(c.MissionValue);
    std::vector<std::string> expected;
    // The recorded fields are the placement, the interstitial type as a number, and the two timer
    // flags, both true.
    if (c.asks) expected.push_back("ShowIntersitial ShowAdOnPlayButtonSenario 1 true true");
    EXPECT_EQ(kit.ads->calls, expected);
}

INSTANTIATE_TEST_SUITE_P(Periods, PlayButtonInterstitial,
                         ::testing::Values(PlayButtonCase{3, 3, true}, PlayButtonCase{3, 6, true},
                                           PlayButtonCase{3, 4, false}, PlayButtonCase{3, 0, false},
                                           PlayButtonCase{1, 1, true}, PlayButtonCase{1, 7, true},
                                           PlayButtonCase{0, 6, false},
                                           PlayButtonCase{-3, 6, false}));

TEST(CustomAdsScript, RemoveAdsHidesTheBannersOnceOnly) {
    Facade f;
    auto kit = f.PlugInKit();
    f.facade->RemoveAds();
    f.facade->RemoveAds();
    // Two removals leave a single hide request in the record, so the second call must not repeat
    // it.
    EXPECT_EQ(kit.ads->calls, std::vector<std::string>{"ShowBanners 0 1 1"});
    EXPECT_TRUE(f.facade->IsAdsRemoved());
}

TEST(CustomAdsScript, ForwardsRequestsAndQueriesToTheAdsManager) {
    Facade f;
    auto kit = f.PlugInKit();
    CustomAdsScript& a = *f.facade;
    a.ShowBanner(BannerType::SimpleBanner, BannerPosition::TopLeft, BannerPosition::Center);
    a.ShowIntersitial("PauseBtn_Call_ShowAds", InterstitialType::Admob, true, false);
    int rewards = 0;
    a.ShowRewardedVideo("Chest And Key : x3", [&] { ++rewards; });
    // The enum arguments are recorded as numbers, so a swapped type or position would change the
    // text.
    EXPECT_EQ(kit.ads->calls,
              (std::vector<std::string>{"ShowBanners 1 2 4",
                                        "ShowIntersitial PauseBtn_Call_ShowAds 0 true false",
                                        "ShowRewardedVideo Chest And Key : x3"}));
    EXPECT_EQ(rewards, 0) << "rewards come only from the network's grant";
    // Plays the network's part by running the callback that the fake kept.
    kit.ads->lastRewardCallBack();
    EXPECT_EQ(rewards, 1);

    kit.ads->interstitialLoaded = true;
    kit.ads->videoLoaded = true;
    // 12.25 is exact in a float, so the narrowed result can be compared for equality.
    kit.ads->adTimeExtra = 12.25;
    EXPECT_TRUE(a.IsInterstitialLoaded());
    EXPECT_TRUE(a.IsRewardedVideoLoaded());
    EXPECT_EQ(a.AdTimerLeft(), 12.25f);
}

TEST(CustomAdsScript, OpensTheKitsLinks) {
    Facade f;
    auto kit = f.PlugInKit();
    kit.sdk->rateus = "https://store.example/app";
    kit.sdk->moregames = "https://store.example/dev";
    kit.sdk->privacypolicy = "";  // not configured: nothing to open
    f.facade->OpenLink_RateUs();
    f.facade->OpenLink_MoreGames();
    f.facade->OpenLink_PrivacyPolicy();
    // Only two links are expected, in the order asked; the empty one must not leave an entry.
    EXPECT_EQ(f.engine.Module<platform::Device>().openedUrls(),
              (std::vector<std::string>{kit.sdk->rateus, kit.sdk->moregames}));
}

TEST(CustomAdsScript, ClassLevelReportsReachTheAnalyticsSide) {
    platform::Engine engine;
    std::vector<std::string> log;
    // The seam takes ownership of the fake, which writes into the local log. No facade is created,
    // so these calls work from the engine alone.
    KitSeams::Of(engine).analytics = std::make_unique<FakeAnalytics>(log);
    CustomAdsScript::GameStartEvent(engine);
    CustomAdsScript::SendLevel_Start(engine, 12, "normal");
    CustomAdsScript::SendLevel_EndWin(engine, "normal");
    CustomAdsScript::SendLevel_EndLose(engine, "normal");
    CustomAdsScript::SendLevelActions(engine, "normal", "12", {"Shop", "Gun_2"});
    CustomAdsScript::SendActions(engine, {"Menu", "Play"});
    CustomAdsScript::TrackAdjustEvents(engine, "abc123");
    // The end of a level is recorded as 0 for a win and 1 for a loss.
    EXPECT_EQ(log, (std::vector<std::string>{"GameStartEvent", "SendLevelStart 12 normal",
                                             "SendLevelEnd 0 normal", "SendLevelEnd 1 normal",
                                             "SendActions normal 12 Shop,Gun_2",
                                             "SendActions Menu,Play", "TrackAdjustEvents abc123"}));
}

TEST(CustomAdsScript, PaidValuesReachTheBatchAsRevenue) {
    platform::Engine engine;
    auto& batch = ImpressionRevenueBatch::Of(engine);
    // AdMob reports millionths of a currency unit, so 1500000 is 1.5. With the 0.25 from the other
    // source the stored sum is 1.75, over two impressions.
    CustomAdsScript::TaichiFirebaseAdmobEvent(batch, AdmobPaidValue{1500000});
    CustomAdsScript::TaichiFirebaseMaxEvent(batch, MaxAdInfo{0.25, "net", "unit", "INTER"});
    EXPECT_EQ(engine.prefs().GetInt("ImpressionCount", 0), 0) << "applied on the next frame";
    engine.RunFrames(1);
    EXPECT_EQ(engine.prefs().GetInt("ImpressionCount", 0), 2);
    EXPECT_EQ(engine.prefs().GetString("revenue_add_OnImpression", "0"), "1.75");
}

}  // namespace
