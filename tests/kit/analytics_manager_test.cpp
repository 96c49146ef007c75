// The analytics router: level reports and their pairing, action lists, errors, consent and paid
// impressions, each as what every service receives; the guards; and a broken service.
#include <gtest/gtest.h>

#include "kit/analytics/analytics_manager.h"
#include "kit/facade/kit_flags.h"
#include "kit/facade/kit_ports.h"
#include "kit/recording_services.h"
#include "kit/utilities/print.h"
#include "platform/core/log.h"

namespace {

using namespace KorvaneMediation;
using Lines = std::vector<std::string>;

// Makes calls on the analytics router and compares the text lines that recording services
// collected, line by line and in order. SetUp installs the recorders in the engine before it
// fetches the router and the flags. A test that expects Firebase or GameAnalytics lines opens the
// guards first, then makes its calls and reads the record with Take, which also empties it for the
// next comparison. Calls to the mediation network do not show up in that record; they are looked
// up in the engine's own call list.
class Router : public ::testing::Test {
protected:
    kit_test::RecordingServices services;
    platform::Engine engine;
    AnalyticsManager* router = nullptr;
    KitFlags* flags = nullptr;

    void SetUp() override {
        services.Install(engine);
        router = &AnalyticsManager::Of(engine);
        flags = &KitFlags::Of(engine);
    }
    /// Both guarded services may be called.
    void OpenGuards() {
        // While these flags are down the router leaves out the guarded Firebase and GameAnalytics
        // reports, but the second service and attribution still get theirs. A test that forgets
        // this call therefore sees shorter lists, not an error.
        flags->FirebaseInitialized = true;
        flags->GameAnalyticsInitialization = true;
    }
    // Copies the lines before clearing the recorder, so each call returns just what arrived since
    // the last one. A Take whose result is ignored throws away the lines of a preparing step.
    Lines Take() {
        Lines lines = services.recorder.Lines();
        services.recorder.Clear();
        return lines;
    }
    // This list belongs to the Services module and Take does not clear it, so the count covers
    // everything since the test began or since calls().Clear().
    size_t MediationCalls(std::string_view call) {
        return engine.Module<platform::Services>().calls().Count("mediation-network", call);
    }
};

TEST_F(Router, LevelStartAndWinReachEveryService) {
    OpenGuards();
    router->SendLevelStart(12, "normal");
    router->SendLevelEnd(MissionOverValue::Win, "normal");
    // The end call passes no level number, so the router has to remember 12 from the start. The
    // start gives two lines and the win three, because a win also sends Firebase the number. One
    // outcome has two spellings: Complete as the status, Win in the GameAnalytics event name.
    EXPECT_EQ(Take(), (Lines{
                          R"(second Event GameData {"normal":{"Level_12":"Start"}})",
                          "ga Progression Start Start_Level_12_normal",
                          R"(second Event GameData {"normal":{"Level_12":"Complete"}})",
                          "ga Progression Complete Win_Level_12_normal",
                          "firebase Event Level_Finished Complete=12",
                      }));
    // The end puts the pairing state back, flag down and level 0, so no old number is left for a
    // later end to be reported under.
    EXPECT_FALSE(router->LevelStartEventIsSent);
    EXPECT_EQ(router->currentLevel, 0);
}

TEST_F(Router, ALossSendsNothingToTheFirstAnalyticsService) {
    OpenGuards();
    router->SendLevelStart(7, "normal");
    // Drops the two lines of the start, so the comparison below holds the end alone.
    Take();
    router->SendLevelEnd(MissionOverValue::lose, "normal");
    // Both guards are open, so the missing Firebase line is due to the loss itself and not to a
    // skipped service.
    EXPECT_EQ(Take(), (Lines{
                          R"(second Event GameData {"normal":{"Level_7":"Fail"}})",
                          "ga Progression Fail Lose_Level_7_normal",
                      }));
}

TEST_F(Router, OneStartPerLevelUntilItsEndAndNoEndWithoutAStart) {
    OpenGuards();
    router->SendLevelEnd(MissionOverValue::Win, "normal");
    EXPECT_TRUE(Take().empty()) << "an end without a start is dropped";
    router->SendLevelStart(3, "normal");
    // The second start must neither send anything nor replace the remembered level: 3 gives two
    // lines, 4 gives none, and the end below still reports Level_3.
    router->SendLevelStart(4, "normal");
    EXPECT_EQ(Take().size(), 2u) << "only the first start is reported";
    router->SendLevelEnd(MissionOverValue::lose, "normal");
    // Index 1 is the GameAnalytics line, since the second service is told first and takes index 0.
    EXPECT_EQ(Take().at(1), "ga Progression Fail Lose_Level_3_normal");
}

TEST_F(Router, GuardsSkipOnlyTheirOwnService) {
    router->SendLevelStart(2, "normal");
    router->SendLevelEnd(MissionOverValue::Win, "normal");
    router->ConsentCallBack();
    // The win would normally add Firebase and GameAnalytics lines, and both are absent here. The
    // attribution line shows what an empty store reads as: GDPR not applying gives eea=0, and
    // personalised ads allowed gives 1 for both other values.
    EXPECT_EQ(Take(), (Lines{
                          R"(second Event GameData {"normal":{"Level_2":"Start"}})",
                          R"(second Event GameData {"normal":{"Level_2":"Complete"}})",
                          "attribution Sharing enabled=unchanged google_dma:eea=0 "
                          "google_dma:ad_personalization=1 google_dma:ad_user_data=1",
                      }));
}

TEST_F(Router, ActionListsAndABTestEvents) {
    // This overload takes the mode and the level number apart from the actions and turns "4" into
    // the key Level_4 between them. The overload below sends its list as it stands.
    router->SendActions("normal", "4", {"PauseButton"});
    router->SendActions({"MainMenu", "FreeGoldButton"});
    router->SendABTestEvents({"AdTime", "20"});
    // In each list the last entry becomes the value and the entries before it become nested keys.
    // The A/B call uses the same encoding and differs only in the event name. No guard is opened,
    // as these events go to the second service alone.
    EXPECT_EQ(Take(), (Lines{
                          R"(second Event GameData {"normal":{"Level_4":"PauseButton"}})",
                          R"(second Event GameData {"MainMenu":"FreeGoldButton"})",
                          R"(second Event ABTestEvent {"AdTime":"20"})",
                      }));
}

TEST_F(Router, ActionListsAreLoggedOneEntryPerLine) {
    engine.prefs().SetInt("InTestingMode", 1);
    platform::LogCapture log(engine.log());
    router->SendActions("normal", "4", {"PauseButton"});
    // The logged entries are the finished ones: the level appears as Level_4, not as the "4" that
    // was passed in.
    EXPECT_EQ(log.Count("Analytics Call : normal"), 1u);
    EXPECT_EQ(log.Count("Analytics Call : Level_4"), 1u);
    EXPECT_EQ(log.Count("Analytics Call : PauseButton"), 1u);
}

TEST_F(Router, ErrorsCarryTheirFixedPrefixes) {
    OpenGuards();
    engine.prefs().SetInt("InTestingMode", 1);
    platform::LogCapture log(engine.log());
    router->SendErrorsEvent("Error On MobileAds.Initialize: down");
    // GameAnalytics gets the prefix and the text run together with nothing between them, while the
    // second service gets the prefix as the key and the text as its value. The prefix must match
    // letter for letter in both.
    EXPECT_EQ(
        Take(),
        (Lines{
            "ga Error Critical all_try_catch_erros"
            "Error On MobileAds.Initialize: down",
            R"(second Event Extras {"all_try_catch_erros":"Error On MobileAds.Initialize: down"})",
        }));
    // The log uses a prefix of its own, also joined to the error text without a space.
    EXPECT_TRUE(
        log.Contains("Error In : All Try Catch Errors : "
                     "Mediation_Plugin_ErrorError On MobileAds.Initialize: down"));
}

TEST_F(Router, AnErrorTextCannotChangeTheEventsStructure) {
    // The text closes its own quote and brace and then opens another object. Pasted in without
    // escaping, it would break the JSON or add a key.
    router->SendErrorsEvent(R"(bad "value"}, {"x":1)");
    const Lines lines = Take();
    ASSERT_EQ(lines.size(), 1u);
    // Cuts off the fixed start of the recorded line, leaving only the JSON. The one-line check
    // above must come first, as it guards the index.
    const std::string json = lines[0].substr(std::string("second Event Extras ").size());
    // Throws on malformed JSON, which fails the test. The checks below then show that the whole
    // text came back as the value of a single key.
    const auto parsed = nlohmann::json::parse(json);
    EXPECT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed.at("all_try_catch_erros"), R"(bad "value"}, {"x":1)");
}

// One pair of stored consent values with the lines they must produce. doNotSell is the value
// expected at the mediation network, and its user consent must be the opposite.
struct ConsentCase {
    int gdprApplies;
    int personalized;
    Lines lines;
    bool doNotSell;
};

TEST_F(Router, ConsentRoutingPerService) {
    OpenGuards();
    // With GDPR applying (1) and personalised ads refused (0), all four Firebase settings are
    // Denied, attribution gets eea=1 with 0 for both other values, and do-not-sell is true. The
    // second case stores the opposite pair and each of these turns round, while the attribution
    // text keeps enabled=unchanged.
    const std::vector<ConsentCase> cases = {
        {1,
         0,
         {"firebase Consent AdStorage=Denied AnalyticsStorage=Denied AdUserData=Denied "
          "AdPersonalization=Denied",
          "attribution Sharing enabled=unchanged google_dma:eea=1 google_dma:ad_personalization=0 "
          "google_dma:ad_user_data=0"},
         true},
        {0,
         1,
         {"firebase Consent AdStorage=Granted AnalyticsStorage=Granted AdUserData=Granted "
          "AdPersonalization=Granted",
          "attribution Sharing enabled=unchanged google_dma:eea=0 google_dma:ad_personalization=1 "
          "google_dma:ad_user_data=1"},
         false},
    };
    auto& calls = engine.Module<platform::Services>().calls();
    for (const ConsentCase& c : cases) {
        engine.prefs().SetInt(AnalyticsManager::kGdprAppliesKey, c.gdprApplies);
        engine.prefs().SetInt(AnalyticsManager::kPersonalizedAdsKey, c.personalized);
        // Take does not empty this list. Without the clear, the second case would find two entries
        // per call and stop at the size checks.
        calls.Clear();
        router->ConsentCallBack();
        EXPECT_EQ(Take(), c.lines) << c.gdprApplies << c.personalized;
        auto doNotSell = calls.Find("mediation-network", "SetDoNotSell");
        auto consent = calls.Find("mediation-network", "SetHasUserConsent");
        ASSERT_EQ(doNotSell.size(), 1u);
        ASSERT_EQ(consent.size(), 1u);
        EXPECT_EQ(doNotSell[0].params.at("do_not_sell"), c.doNotSell);
        EXPECT_EQ(consent[0].params.at("consent"), !c.doNotSell);
    }
}

TEST_F(Router, StoredConsentReadsOneAsTrueAndDefaults) {
    EXPECT_FALSE(router->ISGDPRAPPLIES());
    EXPECT_TRUE(router->ISPERSONALIZEDADS());
    // The unset value read as true, so this shows that a stored number is compared with 1 and does
    // not fall back to the default.
    engine.prefs().SetInt(AnalyticsManager::kPersonalizedAdsKey, 2);
    EXPECT_FALSE(router->ISPERSONALIZEDADS()) << "only exactly 1 reads true";
    router->SetISGDPRAPPLIES(true);
    router->SetISPERSONALIZEDADS(true);
    // The fallback of -1 can't be mistaken for a stored value, so reading 1 proves that the setter
    // wrote it.
    EXPECT_EQ(engine.prefs().GetInt(AnalyticsManager::kGdprAppliesKey, -1), 1);
    EXPECT_EQ(engine.prefs().GetInt(AnalyticsManager::kPersonalizedAdsKey, -1), 1);
}

// One paid impression: report makes the call on the router it is given, lines are what must
// arrive, in order, and name tells the cases apart when one fails.
struct PaidCase {
    std::string name;
    std::function<void(AnalyticsManager&)> report;
    Lines lines;
};

TEST_F(Router, FirstNetworkPaidImpressionsPerFormat) {
    OpenGuards();
    // The amount is in millionths of the currency unit: 1500000 / 1000000 gives the 1.5 in every
    // line below.
    const AdmobPaidValue paid{1500000, "USD"};
    const std::string adjust = "attribution Revenue admob_sdk 1.5 USD network= unit=";
    auto second = [](std::string type, std::string unit, std::string placement) {
        return "second Revenue 1.5 USD " + type + " unit=" + unit +
               " network=Admob_Native placement=" + placement;
    };
    // The second service gets a placement for the interstitial and rewarded formats only, in lower
    // case, while GameAnalytics keeps the caller's spelling. A rewarded interstitial differs: it
    // counts as Other with placement none, yet GameAnalytics still gets OnResume. None of the
    // cases yields a Firebase line, although its guard is open.
    const std::vector<PaidCase> cases = {
        {"app open",
         [&](auto& r) { r.AppOpenAdmobEvent(paid, "u1"); },
         {adjust, second("Other", "u1", "none")}},
        {"banner",
         [&](auto& r) { r.BannerAdmobEvent(paid, "u2"); },
         {adjust, second("Banner", "u2", "none")}},
        {"square banner",
         [&](auto& r) { r.SqaureBannerAdmobEvent(paid, "u3"); },
         {adjust, second("Mrec", "u3", "none")}},
        {"interstitial",
         [&](auto& r) { r.InterstitialAdmobEvent(paid, "u4", "GameEnd_Call_ShowAds"); },
         {adjust, second("Interstitial", "u4", "gameend_call_showads"),
          "ga Ad Show Interstitial admob GameEnd_Call_ShowAds"}},
        {"rewarded",
         [&](auto& r) { r.RewardedAdmobEvent(paid, "u5", "OnRevive"); },
         {adjust, second("Rewarded", "u5", "onrevive"),
          "ga Ad RewardReceived RewardedVideo admob OnRevive"}},
        {"rewarded interstitial",
         [&](auto& r) { r.RewardedInterstitialAdmobEvent(paid, "u6", "OnResume"); },
         {adjust, second("Other", "u6", "none"),
          "ga Ad RewardReceived RewardedVideo admob OnResume"}},
    };
    for (const PaidCase& c : cases) {
        c.report(*router);
        EXPECT_EQ(Take(), c.lines) << c.name;
    }
}

TEST_F(Router, SecondNetworkPaidImpressionsPerFormat) {
    OpenGuards();
    // Here the amount is already in whole currency units, so 0.02 goes out unchanged. The same
    // record serves all the cases, including its format label REWARDED.
    const MaxAdInfo info{0.02, "Google AdMob", "abc123", "REWARDED"};
    // The ad_format comes from the record, so even the banner case says REWARDED. The format names
    // in the attribution and second-service lines depend on the method called instead.
    auto firebase =
        "firebase Event ad_impression ad_platform=AppLovin ad_source=Google AdMob "
        "ad_unit_name=abc123 ad_format=REWARDED value=0.02 currency=USD";
    // Attribution gets the format and the unit joined, for example Banner_abc123. The mrec case
    // has the name SqaureBanner here but Mrec at the second service.
    auto adjust = [](std::string format) {
        return "attribution Revenue applovin_max_sdk 0.02 USD network=Google AdMob unit=" + format +
               "_abc123";
    };
    auto second = [](std::string type, std::string placement) {
        return "second Revenue 0.02 USD " + type +
               " unit=abc123 network=Google AdMob placement=" + placement;
    };
    // The order is part of the check: Firebase, attribution, second service, then GameAnalytics
    // for the two formats that carry a placement.
    const std::vector<PaidCase> cases = {
        {"banner",
         [&](auto& r) { r.BannerMaxEvent(info); },
         {firebase, adjust("Banner"), second("Banner", "none")}},
        {"mrec",
         [&](auto& r) { r.MrecMaxEvent(info); },
         {firebase, adjust("SqaureBanner"), second("Mrec", "none")}},
        {"interstitial",
         [&](auto& r) { r.InterstitialMaxEvent(info, "RandomAds"); },
         {firebase, adjust("Interstitial"), second("Interstitial", "randomads"),
          "ga Ad Show Interstitial max RandomAds"}},
        {"rewarded",
         [&](auto& r) { r.RewardedMaxEvent(info, "OnRevive"); },
         {firebase, adjust("Rewarded"), second("Rewarded", "onrevive"),
          "ga Ad RewardReceived RewardedVideo max OnRevive"}},
    };
    for (const PaidCase& c : cases) {
        c.report(*router);
        EXPECT_EQ(Take(), c.lines) << c.name;
    }
}

TEST_F(Router, PaidImpressionsAreLoggedUnderTheirTag) {
    engine.prefs().SetInt("InTestingMode", 1);
    platform::LogCapture log(engine.log());
    router->SqaureBannerAdmobEvent({1, "USD"}, "u");
    router->MrecMaxEvent({0.1, "n", "u", "MREC"});
    // The two texts differ in the case of "banner", so one expected string can't serve both
    // networks.
    EXPECT_TRUE(log.Contains("OnPaidCallbacks : Admob Sqaure banner On Paid Event Sent"));
    EXPECT_TRUE(log.Contains("OnPaidCallbacks : Max Sqaure Banner On Paid Event Sent"));
}

TEST_F(Router, ABrokenServiceDoesNotKeepTheReportFromTheOthers) {
    OpenGuards();
    // In a paid report attribution comes before the second service, so the revenue line found
    // below proves that the router went on after a failure and did not stop at it.
    services.attribution.broken.events = true;
    services.gameAnalytics.broken.events = true;
    EXPECT_NO_THROW(router->RewardedMaxEvent({0.5, "n", "u", "REWARDED"}, "OnRevive"));
    EXPECT_NO_THROW(router->ConsentCallBack());
    EXPECT_NO_THROW(router->SendErrorsEvent("x"));
    const Lines lines = Take();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](auto& l) { return l.starts_with("second Revenue"); }),
              1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](auto& l) { return l.starts_with("firebase Consent"); }),
              1);
    // The consent call also has to reach the mediation network, although attribution fails during
    // the same call.
    EXPECT_EQ(MediationCalls("SetDoNotSell"), 1u);
    EXPECT_EQ(services.recorder.Count("ga"), 0u);
}

TEST_F(Router, ABrokenSecondServiceNeitherReachesTheCallerNorLoopsIntoMoreErrorReports) {
    OpenGuards();
    // If the router turned a failure here into an error report, that report would go to the same
    // failing service and fail again. Failures of this service must therefore end in the router.
    services.second.broken.events = true;
    EXPECT_NO_THROW(router->SendLevelStart(3, "normal"));
    EXPECT_NO_THROW(router->SendActions({"Menu", "Play"}));
    EXPECT_NO_THROW(router->SendErrorsEvent("x"));
    // The second service is told before GameAnalytics when a level starts, so this line shows that
    // the router carried on past the failure.
    EXPECT_EQ(services.recorder.Count("ga Progression Start"), 1u) << "the others still hear";
    // Three calls fail at the second service, but the one GameAnalytics error is the "x" sent on
    // purpose. A count above 1 would mean that failures are being reported as new errors.
    EXPECT_EQ(services.recorder.Count("ga Error"), 1u) << "only the one error report sent";
}

TEST_F(Router, TheEventTokenIsLoggedMasked) {
    engine.prefs().SetInt("InTestingMode", 1);
    platform::LogCapture log(engine.log());
    router->adjust().TrackAdjustEvents("abc123tokenxyz9");
    // The service must get the token whole; only the log line is cut down to the last four
    // characters, xyz9.
    EXPECT_EQ(Take(), Lines{"attribution Event abc123tokenxyz9"});
    EXPECT_FALSE(log.Contains("abc123tokenxyz9"));
    EXPECT_TRUE(log.Contains("Analytics Call : TokkenID : ****xyz9"));
}

TEST_F(Router, IsTheFacadesAnalyticsSide) {
    OpenGuards();
    // The calls below go through the pointer the facade uses, not through the router variable,
    // which shows that both lead to the same recorded services. The pointer is borrowed and must
    // not be deleted here.
    auto* side = KitSeams::Of(engine).analytics.get();
    ASSERT_NE(side, nullptr);
    side->GameStartEvent();
    side->LogValueEvent("count_ad_impression", 0.75, "USD");
    flags->FirebaseInitialized = false;
    side->LogValueEvent("count_ad_impression", 0.5, "USD");
    EXPECT_EQ(Take(), (Lines{
                          "ga Design Game_Started",
                          "firebase Event count_ad_impression value=0.75 currency=USD",
                          "firebase Event count_ad_impression value=0.5 currency=USD",
                      }))
        << "the batch event is sent without the guard";
}

TEST_F(Router, GameAnalyticsSettingsLines) {
    engine.prefs().SetInt("InTestingMode", 1);
    struct Case {
        platform::GameAnalyticsSettings settings;
        std::vector<std::string> lines;
    };
    // Every list has an entry, so each of the five lines shows its value.
    platform::GameAnalyticsSettings full;
    full.platforms = {"Android"};
    full.organizations = {"Korvane"};
    full.studios = {"Studio"};
    full.games = {"Sniper"};
    full.builds = {"0.1.0"};
    // Studios, games and builds are left untouched. The first two print "Is Not Set", while the
    // version prints a dash. The platform does have a value, but iOS counts as incorrect, so it
    // shares one text with a missing platform.
    platform::GameAnalyticsSettings unset;
    unset.platforms = {"iOS"};
    unset.organizations = {""};
    const std::vector<Case> cases = {
        {full,
         {"SDK Initialization : GA Platform: Android",
          "SDK Initialization : GA Organization: Korvane", "SDK Initialization : GA Studio: Studio",
          "SDK Initialization : GA GameName: Sniper", "SDK Initialization : GA Version: 0.1.0"}},
        {unset,
         {"SDK Initialization : GA Platform: Is either not set or have incorrect platform",
          "SDK Initialization : GA Organization: Is Not Set",
          "SDK Initialization : GA Studio: Is Not Set",
          "SDK Initialization : GA GameName: Is Not Set", "SDK Initialization : GA Version: -"}},
    };
    for (const Case& c : cases) {
        // The router is already set up by now, so the printed values must be read from the service
        // at the time of the call.
        services.gameAnalytics.configured = c.settings;
        // A fresh capture for each case keeps the first case's five lines out of the second
        // comparison, which allows no extra lines.
        platform::LogCapture log(engine.log());
        router->gameAnalytics().PrintGAConfigValues();
        EXPECT_EQ(log.Lines(), c.lines);
    }
}

}  // namespace
