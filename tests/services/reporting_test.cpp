// The reporting stand-ins (remote analytics, game analytics, attribution, second analytics): what
// reaches the outbox, with which name, parameters, game time and thread; what is dropped or kept
// before the start call; the controls; secrets never in clear.
#include <fstream>
#include <sstream>

#include "services/services_test_support.h"

namespace platform::testing {
namespace {

using Json = nlohmann::ordered_json;

class ReportingTest : public ServicesTest {
protected:
    // Json is the ordered variant here, so comparing whole params objects in these tests also
    // compares the order of their keys.
    std::vector<Json> Lines(std::string_view service) { return services.outbox().Lines(service); }
};

TEST_F(ReportingTest, GameAnalyticsDropsEventsBeforeInitialiseAndStampsTheRest) {
    auto& ga = services.gameAnalytics();
    // Sent before Initialize, this event is dropped for good: it appears in the call log but not
    // in the outbox, and is not delivered later either.
    ga.AddDesignEvent("Too_Early");
    EXPECT_TRUE(Lines("game-analytics").empty());
    EXPECT_EQ(services.calls().Count("game-analytics", "AddDesignEvent"), 1u) << "still recorded";

    ga.Initialize();
    // Moves game time on before the events, so that their stamp differs from the start record's.
    // The check below accepts 1.48 to 1.52.
    Seconds(1.5);
    ga.AddProgressionEvent(GAProgressionStatus::Start, "Start_Level_12_normal");
    ga.AddAdEvent(GAAdAction::RewardReceived, GAAdType::RewardedVideo, "max", "OnRevive");
    ga.AddErrorEvent(GAErrorSeverity::Critical, "all_try_catch_errosboom");

    auto lines = Lines("game-analytics");
    // The start record comes first, followed by the three later events. A fifth line would mean
    // that the early event had been kept.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["kind"], "start");
    EXPECT_EQ(lines[1]["kind"], "progression");
    // The outbox name joins status and progression with a colon, while the params hold the
    // progression text alone.
    EXPECT_EQ(lines[1]["name"], "Start:Start_Level_12_normal");
    EXPECT_EQ(lines[1]["params"]["progression01"], "Start_Level_12_normal");
    EXPECT_EQ(lines[1]["thread"], "main");
    EXPECT_NEAR(lines[1]["game_time"].get<double>(), 1.5, 0.02);
    EXPECT_EQ(lines[2]["params"], (Json{{"action", "RewardReceived"},
                                        {"ad_type", "RewardedVideo"},
                                        {"ad_sdk_name", "max"},
                                        {"ad_placement", "OnRevive"}}));
    EXPECT_EQ(lines[3]["params"]["severity"], "Critical");
    EXPECT_EQ(lines[3]["params"]["message"], "all_try_catch_errosboom");
}

TEST_F(ReportingTest, GameAnalyticsSettingsComeFromTheSettingsFileWithKeysMasked) {
    GameAnalyticsSettings s = services.gameAnalytics().settings();
    ASSERT_FALSE(s.platforms.empty());
    EXPECT_EQ(s.platforms.front(), "Android");
    services.gameAnalytics().Initialize();
    auto init = services.calls().Find("game-analytics", "Initialize");
    ASSERT_EQ(init.size(), 1u);
    // Searches the whole dumped params, so a key would be noticed under whatever field it
    // appeared. An empty key would be found at position 0 and fail the check, so the settings have
    // to supply both keys.
    EXPECT_EQ(init[0].params.dump().find(s.gameKey.reveal()), std::string::npos);
    EXPECT_EQ(init[0].params.dump().find(s.secretKey.reveal()), std::string::npos);
    services.gameAnalytics().SetEnabledVerboseLog(true);
    // Settings are read again because s is a copy made before the switch.
    EXPECT_TRUE(services.gameAnalytics().settings().verboseLog);
}

TEST_F(ReportingTest, TheImpressionFeedRecordsMediationRevenueFromTheNetworksThread) {
    services.gameAnalytics().Initialize();
    // The feed is subscribed before any ad is shown, since the impression comes from the show.
    // Each network step then gets a second for its answer before the next one relies on it.
    services.gameAnalytics().SubscribeToImpressionFeed(services.mediationNetwork());
    auto& network = services.mediationNetwork();
    network.Initialize([](const MediationSdkConfiguration&) {});
    Seconds(1);
    network.LoadAd(MediationFormat::Interstitial, "i1");
    Seconds(1);
    network.ShowAd(MediationFormat::Interstitial, "i1");
    Seconds(1);
    auto lines = Lines("game-analytics");
    // One start record and one impression: initialising the network and loading the ad add nothing
    // to this service's outbox.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["kind"], "impression");
    // The record names the thread on which the revenue callback ran, here the network's own and
    // not the main thread.
    EXPECT_EQ(lines[1]["thread"], "service");
    EXPECT_EQ(lines[1]["params"]["ad_format"], "INTER");
}

TEST_F(ReportingTest, AttributionKeepsRecordsUntilStartedAndSendsThemInOrder) {
    auto& at = services.attribution();
    // Unlike game analytics, which drops early events, this service holds records made before
    // Start and sends them afterwards.
    at.TrackAdRevenue({"admob_sdk", 1.5, "USD", "", "", ""});
    ThirdPartySharing sharing;
    // Two options for the same partner must end up in one object under google_dma; the second must
    // not replace the first.
    sharing.AddGranularOption("google_dma", "eea", "1");
    sharing.AddGranularOption("google_dma", "ad_personalization", "0");
    at.TrackThirdPartySharing(sharing);
    EXPECT_TRUE(Lines("attribution").empty());

    at.Start({services.settings().attribution.appToken.reveal(), AttributionEnvironment::Sandbox});
    auto lines = Lines("attribution");
    // The start record precedes the kept ones, which follow in the order of their calls: ad
    // revenue, then sharing.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "start");
    EXPECT_EQ(lines[0]["params"]["environment"], "sandbox");
    EXPECT_EQ(lines[1]["kind"], "ad_revenue");
    EXPECT_EQ(lines[1]["name"], "admob_sdk");
    EXPECT_DOUBLE_EQ(lines[1]["params"]["revenue"].get<double>(), 1.5);
    EXPECT_EQ(lines[2]["params"]["granular_options"]["google_dma"],
              (Json{{"eea", "1"}, {"ad_personalization", "0"}}));
    EXPECT_EQ(stand.attribution.environment(), AttributionEnvironment::Sandbox);
}

TEST_F(ReportingTest, SecondAnalyticsKeepsTheExactTextAndShowsParsedParameters) {
    auto& sa = services.secondAnalytics();
    // Dropped and not held back: after Activate the outbox continues with the nested event, and
    // this one never turns up.
    sa.ReportEvent("GameData", R"({"x":"y"})");
    EXPECT_TRUE(Lines("second-analytics").empty()) << "before Activate";
    sa.Activate({services.settings().secondAnalytics.apiKey.reveal(), false});

    const std::string nested = R"({"normal":{"Level_4":"PauseButton"}})";
    sa.ReportEvent("GameData", nested);
    // A bare string is valid JSON but not an object, so it cannot serve as params and is wrapped
    // as text under "raw".
    sa.ReportEvent("Extras", R"("x")");
    sa.ReportEvent("Extras", R"({"a":"b"c"})");  // unescaped quote: not JSON
    // The brackets are balanced, so this is well-formed JSON and only its depth of 100000 arrays
    // keeps it from being stored as parsed params.
    const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    sa.ReportEvent("Deep", deep);  // deeper than an outbox line may nest: kept as text
    SecondAnalyticsAdRevenue revenue;
    revenue.revenue = 0.25;
    revenue.adType = SecondAnalyticsAdType::Rewarded;
    revenue.adUnitId = "unit-12345678";
    revenue.adNetwork = "Admob_Native";
    revenue.placementName = "onrevive";
    sa.ReportAdRevenue(revenue);

    auto lines = Lines("second-analytics");
    // One start record, four events and one ad revenue. The event sent before Activate is not
    // among them.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1]["params"], Json::parse(nested));
    EXPECT_EQ(lines[2]["params"], (Json{{"raw", R"("x")"}}));
    EXPECT_EQ(lines[3]["params"], (Json{{"raw", R"({"a":"b"c"})"}}));
    EXPECT_EQ(lines[4]["params"], (Json{{"raw", deep}}));
    EXPECT_EQ(lines[5]["kind"], "ad_revenue");
    // For ad revenue the name is the ad type; the placement goes into the params.
    EXPECT_EQ(lines[5]["name"], "Rewarded");
    EXPECT_EQ(lines[5]["params"]["placement_name"], "onrevive");

    auto calls = services.calls().Find("second-analytics", "ReportEvent");
    // The call log counts the early event too, hence five calls against four event lines. Index 1
    // is the nested event in both lists, because the early call takes place 0 here and the start
    // record takes it in the outbox.
    ASSERT_EQ(calls.size(), 5u);
    // The log keeps the JSON as the exact string passed in, whereas the outbox line holds the
    // parsed object.
    EXPECT_EQ(calls[1].params["json"], nested);
}

TEST_F(ReportingTest, RemoteAnalyticsKeepsParameterOrderAndDropsWhileCollectionIsOff) {
    auto& ra = services.remoteAnalytics();
    // No start call comes first: this service writes events straight away.
    ra.LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                  {"ad_source", std::string("Liftoff")},
                                  {"value", 0.5},
                                  {"currency", std::string("USD")}});
    ra.SetAnalyticsCollectionEnabled(false);
    // Sent while collection is off, this event is lost; switching collection on again does not
    // bring it back. That leaves two lines, the impression and the consent.
    ra.LogEvent("Level_Finished", {{"Complete", int64_t{3}}});
    ra.SetAnalyticsCollectionEnabled(true);
    ra.SetConsent({{AnalyticsConsentType::AdStorage, AnalyticsConsentStatus::Denied}});

    auto lines = Lines("remote-analytics");
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::string> keys;
    for (auto& [k, v] : lines[0]["params"].items())
        keys.push_back(k);
    // An object with sorted keys would put currency before value, so this order shows that the
    // caller's order is kept.
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "value", "currency"}));
    EXPECT_EQ(lines[1]["kind"], "consent");
    EXPECT_EQ(lines[1]["params"]["AdStorage"], "Denied");
    EXPECT_EQ(stand.remoteAnalytics.consent().at(AnalyticsConsentType::AdStorage),
              AnalyticsConsentStatus::Denied);
}

TEST_F(ReportingTest, ControlsThrowOrDropPerService) {
    // One row per service: call sends a single event and steer sets that service's controls, so
    // the loop below can treat all four alike.
    struct Case {
        const char* service;
        std::function<void()> call;
        std::function<void(AnalyticsControls)> steer;
    };
    // These three services are started while their controls still have default values. Otherwise a
    // missing event could be due to the missing start and not to the controls under test.
    services.gameAnalytics().Initialize();
    services.secondAnalytics().Activate({"k", false});
    services.attribution().Start({"t", AttributionEnvironment::Production});
    std::vector<Case> cases = {
        {"game-analytics", [&] { services.gameAnalytics().AddDesignEvent("e"); },
         [&](AnalyticsControls c) { stand.gameAnalytics.SetControls(c); }},
        {"second-analytics", [&] { services.secondAnalytics().ReportEvent("e", "{}"); },
         [&](AnalyticsControls c) { stand.secondAnalytics.SetControls(c); }},
        {"attribution", [&] { services.attribution().TrackEvent({"abc123"}); },
         [&](AnalyticsControls c) { stand.attribution.SetControls(c); }},
        {"remote-analytics", [&] { services.remoteAnalytics().LogEvent("e"); },
         [&](AnalyticsControls c) { stand.remoteAnalytics.SetControls(c); }},
    };
    for (auto& c : cases) {
        // The start calls have already written lines, so the checks compare against this count and
        // not against zero.
        const size_t before = Lines(c.service).size();
        // The first outcome steers the start call and the second the events. Throw raises
        // ServiceError to the caller, while Fail loses the event silently.
        c.steer({Outcome::Succeed, Outcome::Throw});
        EXPECT_THROW(c.call(), ServiceError) << c.service;
        c.steer({Outcome::Succeed, Outcome::Fail});
        EXPECT_NO_THROW(c.call()) << c.service;
        // Covers both calls above: neither the one that threw nor the one that failed may leave a
        // line.
        EXPECT_EQ(Lines(c.service).size(), before)
            << c.service << ": dropped events reached the outbox";
        c.steer({});
        c.call();
        // Exactly one more line shows that default controls let events through again and that the
        // two lost events were not merely delayed.
        EXPECT_EQ(Lines(c.service).size(), before + 1) << c.service;
    }
}

TEST_F(ReportingTest, AFailedStartLeavesTheServiceDown) {
    // Events are set to succeed, so the empty outbox below can only come from the failed start.
    // Fail does not throw; the caller sees it through IsInitialized.
    stand.gameAnalytics.SetControls({Outcome::Fail, Outcome::Succeed});
    services.gameAnalytics().Initialize();
    EXPECT_FALSE(services.gameAnalytics().IsInitialized());
    services.gameAnalytics().AddDesignEvent("Game_Started");
    EXPECT_TRUE(Lines("game-analytics").empty());

    stand.secondAnalytics.SetControls({Outcome::Throw, Outcome::Succeed});
    // With Throw the error reaches the caller, and the service must not count itself as activated
    // afterwards.
    EXPECT_THROW(services.secondAnalytics().Activate({"k", false}), ServiceError);
    EXPECT_FALSE(services.secondAnalytics().IsActivated());
}

TEST_F(ReportingTest, SettingsSecretsNeverReachTheOutboxOrTheCallsInClear) {
    const std::string unit = services.settings().mediation.interstitial.reveal();
    const std::string token = services.settings().attribution.appToken.reveal();
    // Must hold before the searches below, because an empty text is found in every string.
    ASSERT_FALSE(unit.empty());
    services.attribution().Start({token, AttributionEnvironment::Production});
    // The unit is embedded in a longer text, so masking only values that equal the secret would
    // not be enough.
    services.attribution().TrackAdRevenue(
        {"applovin_max_sdk", 0.01, "USD", "Liftoff", "Interstitial_" + unit, ""});
    services.remoteAnalytics().LogEvent("ad_impression", {{"ad_unit_name", unit}});

    // Goes through the lines of all services, since the same unit was passed to two of them.
    for (auto& line : services.outbox().Lines()) {
        EXPECT_EQ(line.dump().find(unit), std::string::npos) << line.dump();
        EXPECT_EQ(line.dump().find(token), std::string::npos) << line.dump();
    }
    for (auto& r : services.calls().Records()) {
        EXPECT_EQ(r.params.dump().find(unit), std::string::npos) << r.call;
        EXPECT_EQ(r.params.dump().find(token), std::string::npos) << r.call;
    }
    auto lines = Lines("attribution");
    ASSERT_EQ(lines.size(), 2u);
    // Only the secret part is replaced, by four stars and its last four characters: a unit
    // "abcd5678" would give "Interstitial_****5678". The unit needs at least four characters, or
    // substr would throw.
    EXPECT_EQ(lines[1]["params"]["unit"], "Interstitial_****" + unit.substr(unit.size() - 4));
}

TEST(OutboxFiles, LinesAreAppendedAcrossRunsAndPrinted) {
    TempDir dir;
    // Each pass builds an engine on the same data directory and destroys it at the end of the
    // pass, so the second run finds the first run's files and has to append to them.
    for (int run = 0; run < 2; ++run) {
        EngineConfig config;
        config.dataDir = dir.path();
        config.logFile = false;
        Engine engine(config);
        auto& s = engine.Module<Services>();
        s.gameAnalytics().Initialize();
        s.gameAnalytics().AddDesignEvent("Game_Started");
        s.attribution().Start({"tokentoken12", AttributionEnvironment::Production});
    }
    std::ifstream in(Outbox::FileFor(dir.path(), "game-analytics"));
    std::vector<Json> lines;
    // Every line has to be a complete JSON document by itself, or parse throws.
    for (std::string text; std::getline(in, text);)
        lines.push_back(Json::parse(text));
    // Two runs with a start record and one design event each make four lines, so index 3 is the
    // second run's event. Attribution writes to a file of its own and is not counted.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3]["name"], "Game_Started");
    for (auto& l : lines)
        for (const char* key : {"service", "kind", "name", "params", "game_time", "thread"})
            EXPECT_TRUE(l.contains(key)) << key;

    std::ostringstream all, one, bad;
    // Without a service name everything is printed; with one, only that service. An unknown name
    // returns 2, not 0.
    EXPECT_EQ(PrintEvents(dir.path(), std::nullopt, all), 0);
    EXPECT_EQ(PrintEvents(dir.path(), std::string("attribution"), one), 0);
    EXPECT_EQ(PrintEvents(dir.path(), std::string("nope"), bad), 2);
    EXPECT_NE(all.str().find("Game_Started"), std::string::npos);
    EXPECT_NE(all.str().find("attribution"), std::string::npos);
    EXPECT_EQ(one.str().find("Game_Started"), std::string::npos);
    EXPECT_NE(bad.str().find("game-analytics"), std::string::npos) << "lists the known names";
    // This token was passed straight to Start and does not come from the settings, yet it must not
    // be printed in clear either.
    EXPECT_EQ(all.str().find("tokentoken12"), std::string::npos);
}

TEST(OutboxFiles, BadLinesAreNamedWithFileAndLineAndSkipped) {
    struct BadLine {
        std::string text;
        const char* problem;
    };
    const std::string good =
        R"({"service":"attribution","kind":"event","name":"ok","params":{},"game_time":1,)"
        R"("thread":"main"})";
    // Each text breaks one rule, with the part of the message that must report it. The 100000 open
    // brackets are never closed, yet the expected complaint is about depth and not about invalid
    // JSON.
    const BadLine cases[] = {
        {R"({"kind":"event","name":"x","game_time":"soon"})", "game_time: expected a number"},
        {R"({"kind":7,"name":"x"})", "kind: expected a string"},
        {R"({"name":"x","params":[1]})", "params: expected an object"},
        {R"({"name":"x","params":)" + std::string(40, '[') + std::string(40, ']') + "}",
         "nested deeper than"},
        {std::string(100000, '['), "nested deeper than"},
        {"[1, 2]", "expected an outbox record"},
        {"{not json", "not valid JSON"},
    };
    for (const BadLine& c : cases) {
        // Cut to 60 characters so that a failure does not print the whole 100000-character case.
        SCOPED_TRACE(c.text.substr(0, 60));
        TempDir dir;
        // An output file stream does not create missing folders, so the outbox folder has to exist
        // first.
        std::filesystem::create_directories(dir.path() / "outbox");
        const auto file = Outbox::FileFor(dir.path(), "attribution");
        // The bad line is the second of three, which is why ":2" is expected below. The temporary
        // stream closes at the end of this statement, so the file is complete before PrintEvents
        // reads it.
        std::ofstream(file) << good << '\n' << c.text << '\n' << good << '\n';
        std::ostringstream out, err;
        // Returns 1 when lines had to be skipped, although the good ones were printed.
        EXPECT_EQ(PrintEvents(dir.path(), std::nullopt, out, err), 1);
        EXPECT_NE(err.str().find(file.string() + ":2"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.problem), std::string::npos) << err.str();
        // The lines around it still print, for this and every other service.
        size_t printed = 0;
        // Counts the records by their name "ok" between spaces. Both must be there, the one after
        // the bad line as well as the one before it.
        for (size_t at = out.str().find(" ok "); at != std::string::npos;
             at = out.str().find(" ok ", at + 1))
            ++printed;
        EXPECT_EQ(printed, 2u) << out.str();
    }
}

TEST(OutboxFiles, AnEmptyDataDirectoryPrintsThatThereIsNothing) {
    TempDir dir;
    std::ostringstream out;
    // Having no outbox folder at all is no error: the result is 0 with a message, not the 1 given
    // for bad lines.
    EXPECT_EQ(PrintEvents(dir.path(), std::nullopt, out), 0);
    EXPECT_NE(out.str().find("no events"), std::string::npos);
}

}  // namespace
}  // namespace platform::testing
