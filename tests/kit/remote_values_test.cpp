// Remote values against the remote-configuration stand-in: the defaults table and its order, the
// fetch's answers (fetched, throttled, pending, failed, missing dependencies), what the values
// override in the facade and the kit, values of the wrong type, the verbose switch and the A/B
// report.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kit/analytics/analytics_manager.h"
#include "kit/facade/custom_ads_script.h"
#include "kit/facade/kit_flags.h"
#include "kit/remote/remote_values_script.h"
#include "kit/startup/sdk_manager.h"
#include "kit/utilities/print.h"
#include "platform/core/log.h"
#include "platform/services/service_stand_ins.h"
#include "platform/services/services.h"

namespace {

using namespace KorvaneMediation;

struct RemoteRun {
    platform::Engine engine;
    CustomAdsScript* facade = nullptr;
    SDKManager* sdk = nullptr;
    RemoteValuesScript* remote = nullptr;

    explicit RemoteRun(const std::function<void(platform::RemoteConfigControls&)>& steer = {}) {
        platform::Services& services = engine.Module<platform::Services>();
        services.SetSettleEachFrame(true);
        platform::RemoteConfigControls controls;
        if (steer) steer(controls);
        services.standIns().remoteConfig.SetControls(controls);
        auto& object = engine.CreateObject("KorvaneMediation");
        facade = &object.AddComponent<CustomAdsScript>();
        sdk = &object.AddComponent<SDKManager>();
        remote = &object.AddComponent<RemoteValuesScript>();
        // The links run both ways between the manager and the remote values component, so the
        // three components must exist before any is wired.
        facade->sDKManager = platform::RefTo(*sdk);
        sdk->remotevaluesManager = platform::RefTo(*remote);
        remote->sDKManager = platform::RefTo(*sdk);
        // Known starting points for the override tests: a remote "true" or "5" then shows as a
        // change from false or 3, and a rejected value shows as false or 3 again.
        facade->DIRECT_IN_GAME = false;
        facade->PlayBtnAdValue = 3;
        engine.RunFrames(1);
    }
    /// Starts the kit and runs until the fetch has long answered (before the consent second).
    void Start(double seconds = 0.9) {
        facade->StartMediationPlugin();
        engine.RunFor(seconds);
    }
    std::vector<platform::CallRecord> Calls(std::string_view service, std::string_view call) {
        return engine.Module<platform::Services>().calls().Find(service, call);
    }
    /// The (key, value) pairs of the A/B events, in order.
    std::vector<std::pair<std::string, std::string>> ABEvents() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : Calls("second-analytics", "ReportEvent")) {
            // A/B values and error reports travel through the same ReportEvent call; the event
            // name is what separates them, here and in Errors().
            if (r.params.value("name", "") != "ABTestEvent") continue;
            // The payload is recorded as JSON text inside the call's parameters, so it needs a
            // second parse. A call without one counts as an empty object and adds no pairs.
            const nlohmann::json data = nlohmann::json::parse(r.params.value("json", "{}"));
            // Pairs from different events keep the order of the calls, but within one object the
            // JSON library walks keys in sorted order. The order test holds because an event
            // carries a single key. A value that is not a string makes get throw, which fails the
            // test.
            for (const auto& [k, v] : data.items())
                out.emplace_back(k, v.get<std::string>());
        }
        return out;
    }
    /// The error reports' texts.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& r : Calls("second-analytics", "ReportEvent")) {
            if (r.params.value("name", "") != "Extras") continue;
            const nlohmann::json data = nlohmann::json::parse(r.params.value("json", "{}"));
            for (const auto& [k, v] : data.items())
                out.push_back(v.get<std::string>());
        }
        return out;
    }
    std::string ABValue(std::string_view key) {
        for (const auto& [k, v] : ABEvents())
            if (k == key) return v;
        return "<none>";
    }
};

// Replaces the whole map, so keys set earlier on the same controls are dropped.
void RemoteValues(platform::RemoteConfigControls& c, std::map<std::string, std::string> values) {
    c.values = std::move(values);
}

// Both the default table and the A/B report have to keep this order. newLevels is the fourteenth
// key and the last of the facade's; Reviewbool opens the kit's ten.
TEST(RemoteValues, TheFacadesFourteenComeFirstThenTheKitsTenInTheirOrder) {
    RemoteRun run;
    run.Start();
    std::vector<std::string> keys;
    for (const auto& entry : run.remote->RemoteConfigValues)
        keys.push_back(entry.key);
    const std::vector<std::string> expected = {"DirectInGame",
                                               "AdOnNextBtn",
                                               "PlayBtnAdValue",
                                               "Lvl_Progress",
                                               "RateUsLevel",
                                               "ChestAndKeyShow",
                                               "CustomAdImpressionCountValue",
                                               "UnlimitedBullets",
                                               "RemoveLevelStartDialogues",
                                               "RemoveLevelSelection",
                                               "SkipMainMenu",
                                               "UpdateGameScreens",
                                               "BulletsPowerups",
                                               "newLevels",
                                               "Reviewbool",
                                               "ShowVerbose",
                                               "StartAdTime",
                                               "AdTime",
                                               "RandomsAdsTimer",
                                               "AdsLoadingStrategy",
                                               "AdmobInterOnStart",
                                               "RewardedInterTimer",
                                               "ShowInternetDialogue",
                                               "EnableMaxApplicationAds"};
    EXPECT_EQ(keys, expected);
    // The published defaults carry the key's type.
    const auto* adTime = run.remote->Find("AdTime");
    // An assertion rather than an expectation, because the next line dereferences the pointer.
    ASSERT_NE(adTime, nullptr);
    // std::get throws if the variant holds another type, so this checks the type as well as the
    // number.
    EXPECT_EQ(std::get<double>(adTime->published), 20.0);
    // The two whole-number keys differ in width: 64 bits here, 32 bits for PlayBtnAdValue. The
    // width sets the range a remote text may have before it is rejected.
    EXPECT_TRUE(std::holds_alternative<int64_t>(run.remote->Find("AdsLoadingStrategy")->published));
    EXPECT_TRUE(std::holds_alternative<int32_t>(run.remote->Find("PlayBtnAdValue")->published));
    // The defaults go out in one call with one parameter per key: 14 + 10 = 24.
    ASSERT_EQ(run.Calls("remote-config", "SetDefaults").size(), 1u);
    EXPECT_EQ(run.Calls("remote-config", "SetDefaults")[0].params.size(), 24u);
    // The A/B report follows the table's order.
    const auto events = run.ABEvents();
    // Must stop the test on a mismatch, since the loop below indexes events with the positions of
    // keys.
    ASSERT_EQ(events.size(), 24u);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(events[i].first, keys[i]);
}

TEST(RemoteValues, EachFetchAnswerDecidesWhetherTheValuesApply) {
    struct Case {
        const char* name;
        std::function<void(platform::RemoteConfigControls&)> steer;
        // Drives most of the expectations below: the values either reach the flag, both
        // components, the stored preference and the report, or none of them.
        bool applied;
        const char* logLine;  // a "FirebaseTag" line the kit log must hold ("" for none)
        size_t errors;
    };
    const std::vector<Case> cases = {
        {"fetched", [](auto&) {}, true, "Remote data loaded and ready in", 0},
        {"throttled", [](auto& c) { c.fetchOutcome = platform::FetchOutcome::Throttled; }, false,
         "Fetch throttled until ", 0},
        {"pending", [](auto& c) { c.fetchOutcome = platform::FetchOutcome::Pending; }, false,
         "Latest Fetch call still pending.", 0},
        {"failed", [](auto& c) { c.fetchOutcome = platform::FetchOutcome::Failed; }, false,
         "Fetch failed for unknown reason", 0},
        {"dependencies missing",
         [](auto& c) { c.dependencies = platform::DependencyStatus::UnavailableMissing; }, false,
         "", 1},
        {"fetch never answers", [](auto& c) { c.fetch.outcome = platform::Outcome::NeverAnswer; },
         false, "Fetching data", 0},
        {"activate fails", [](auto& c) { c.activate.outcome = platform::Outcome::Fail; }, false,
         "Activate Failed", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same four remote values are present in every case, so an unchanged setting shows
        // that the answer blocked them and not that they were absent. The case's own steering runs
        // last and changes just the outcome.
        RemoteRun run([&](platform::RemoteConfigControls& controls) {
            RemoteValues(controls, {{"AdTime", "30"},
                                    {"DirectInGame", "true"},
                                    {"ShowInternetDialogue", "true"},
                                    {"PlayBtnAdValue", "5"}});
            c.steer(controls);
        });
        // The kit's log lines need testing mode. The start writes tempInTestingMode to this same
        // key, so setting the preference alone would be undone; setting both keeps the mode on
        // before and after the start.
        run.engine.prefs().SetInt(SDKManager::kInTestingModeKey, 1);
        run.sdk->tempInTestingMode = true;
        // Attached before Start, because some of the expected lines are written while the fetch is
        // still on its way.
        platform::LogCapture log(run.engine.log());
        run.Start();
        EXPECT_EQ(KitFlags::Of(run.engine).FirebaseInitialized.load(), c.applied);
        EXPECT_EQ(run.sdk->AD_TIME, c.applied ? 30.0 : 20.0);
        EXPECT_EQ(run.facade->DIRECT_IN_GAME, c.applied);
        EXPECT_EQ(run.facade->PlayBtnAdValue, c.applied ? 5 : 3);
        // Read from the preferences and not from a component, so it shows that the remote answer
        // was stored.
        EXPECT_EQ(SDKManager::ShowInternetDialogue(run.engine.prefs()), c.applied);
        EXPECT_EQ(run.ABEvents().size(), c.applied ? 24u : 0u);
        // An empty logLine begins with the terminating zero, which makes the condition false and
        // skips the check.
        if (*c.logLine) EXPECT_TRUE(log.Contains(std::string("FirebaseTag : ") + c.logLine));
        // A throttled, pending or failed fetch is an ordinary answer and ends in a log line; of
        // these cases, just the missing dependencies produce an error event.
        EXPECT_EQ(run.Errors().size(), c.errors);
    }
}

TEST(RemoteValues, MissingDependenciesGiveOneErrorAndNoVerboseSwitch) {
    RemoteRun run([](auto& c) {
        c.dependencies = platform::DependencyStatus::UnavailableUpdaterequired;
        c.values = {{"ShowVerbose", "true"}};
    });
    // Runs well past the usual 0.9 seconds, so the single error and the absent verbose call are
    // checked after later start-up steps have run too.
    run.Start(3);
    EXPECT_EQ(run.Errors(), std::vector<std::string>{"ConfigFireBase : Could not resolve all "
                                                     "Firebase dependencies: "
                                                     "UnavailableUpdaterequired"});
    EXPECT_TRUE(run.Calls("mediation-network", "SetVerboseLogging").empty());
    EXPECT_FALSE(KitFlags::Of(run.engine).SHOW_VERBOSE.load());
}

// Breaks the chain at three successive points. A throw differs from a call that merely fails: the
// failed activation in the table above reports no error event, while a throwing one reports
// exactly one.
TEST(RemoteValues, AStepThatThrowsGivesOneErrorAndEndsTheChain) {
    using Steer = std::function<void(platform::RemoteConfigControls&)>;
    const std::vector<std::pair<const char*, Steer>> cases = {
        {"defaults", [](auto& c) { c.setDefaults.outcome = platform::Outcome::Throw; }},
        {"fetch", [](auto& c) { c.fetch.outcome = platform::Outcome::Throw; }},
        {"activate", [](auto& c) { c.activate.outcome = platform::Outcome::Throw; }},
    };
    for (const auto& [name, steer] : cases) {
        SCOPED_TRACE(name);
        // The value 30 is on offer in each case, so an AD_TIME of 20 afterwards proves that the
        // chain stopped before applying it.
        RemoteRun run([&](auto& c) {
            c.values = {{"AdTime", "30"}};
            steer(c);
        });
        run.Start();
        const auto errors = run.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].starts_with("ConfigFireBase : ")) << errors[0];
        EXPECT_FALSE(KitFlags::Of(run.engine).FirebaseInitialized.load());
        EXPECT_EQ(run.sdk->AD_TIME, 20.0);
    }
}

TEST(RemoteValues, TheKitsSettingsTakeTheirReadings) {
    RemoteRun run([](auto& c) {
        c.values = {{"Reviewbool", "true"},
                    {"StartAdTime", "12.5"},
                    {"AdTime", "45"},
                    {"RandomsAdsTimer", "60"},
                    {"AdsLoadingStrategy", "4294967301"},
                    {"AdmobInterOnStart", "false"},
                    {"RewardedInterTimer", "90"},
                    {"EnableMaxApplicationAds", "false"}};
    });
    // Both switches are raised first so that the remote "false" shows as a change whatever their
    // initial values are.
    run.sdk->AdmobInterOnStart = true;
    run.sdk->EnableMaxApplicationAds = true;
    run.Start();
    EXPECT_TRUE(run.sdk->REVIEW_BOOL);
    EXPECT_EQ(run.sdk->START_AD_TIME, 12.5);
    EXPECT_EQ(run.sdk->AD_TIME, 45.0);
    EXPECT_EQ(run.sdk->RANDOM_ADS_TIMER, 60.0);
    // 4294967301 is 2^32 + 5. A reading that passed through 32 bits would leave 5, so this value
    // proves the full width is kept.
    EXPECT_EQ(run.sdk->ADS_LOADING_STRATEGY, int64_t{4294967301});
    EXPECT_FALSE(run.sdk->AdmobInterOnStart);
    EXPECT_EQ(run.sdk->RewardedInterTimer, 90.0);
    EXPECT_FALSE(run.sdk->EnableMaxApplicationAds);
    // Every key read back is reported with the service's text for it.
    EXPECT_EQ(run.ABValue("StartAdTime"), "12.5");
    EXPECT_EQ(run.ABValue("Reviewbool"), "true");
    // SkipMainMenu has no remote value in this test, so the text reported for it comes from the
    // published default.
    EXPECT_EQ(run.ABValue("SkipMainMenu"), "false");
}

TEST(RemoteValues, AValueOfTheWrongTypeKeepsTheDefaultAndIsLogged) {
    struct Case {
        const char* key;
        const char* text;
        // Reads the setting from the facade or the manager, not from the table, so a case checks
        // what the kit will really use.
        std::function<std::string(const RemoteRun&)> inForce;
        const char* expected;  // the value in force afterwards
        bool warned;
    };
    // fmt prints the shortest form, so 20.0 becomes "20" and 7.5 stays "7.5"; std::to_string would
    // give "20.000000" and match no case.
    auto adTime = [](const RemoteRun& r) { return fmt::format("{}", r.sdk->AD_TIME); };
    // The reading must be a whole number within 32 bits: "4.0" gives 4 and -2147483648 is the
    // lowest accepted, while 99999999999 is too large. "3.5" ends at 3 because the default is 3,
    // not by rounding down; the warning tells the two apart.
    auto playBtn = [](const RemoteRun& r) { return std::to_string(r.facade->PlayBtnAdValue); };
    // Words such as "yes" and "TRUE" count as true, whatever their case. A number such as "30" is
    // not read as true, and an empty text is rejected too.
    auto direct = [](const RemoteRun& r) {
        return std::string(r.facade->DIRECT_IN_GAME ? "1" : "0");
    };
    // 9223372036854775807 is the largest signed 64-bit number and is taken exactly, which a detour
    // through double would not allow. One more no longer fits, so the default 0 stays.
    auto strategy = [](const RemoteRun& r) { return std::to_string(r.sdk->ADS_LOADING_STRATEGY); };
    // The default is -1. Texts that parse to no finite number are refused: "nan", "inf", and
    // "1e400", which exceeds the range of a double.
    auto timed = [](const RemoteRun& r) { return fmt::format("{}", r.sdk->RANDOM_ADS_TIMER); };
    const std::vector<Case> cases = {
        {"AdTime", "abc", adTime, "20", true},
        {"AdTime", "", adTime, "20", true},
        {"AdTime", " 35 ", adTime, "35", false},
        {"AdTime", "+7.5", adTime, "7.5", false},
        {"RandomsAdsTimer", "nan", timed, "-1", true},
        {"RandomsAdsTimer", "inf", timed, "-1", true},
        {"RandomsAdsTimer", "1e400", timed, "-1", true},
        {"PlayBtnAdValue", "7", playBtn, "7", false},
        {"PlayBtnAdValue", "4.0", playBtn, "4", false},
        {"PlayBtnAdValue", "3.5", playBtn, "3", true},
        {"PlayBtnAdValue", "99999999999", playBtn, "3", true},
        {"PlayBtnAdValue", "-2147483648", playBtn, "-2147483648", false},
        {"PlayBtnAdValue", "many", playBtn, "3", true},
        {"DirectInGame", "yes", direct, "1", false},
        {"DirectInGame", "TRUE", direct, "1", false},
        {"DirectInGame", "30", direct, "0", true},
        {"DirectInGame", "", direct, "0", true},
        {"AdsLoadingStrategy", "9223372036854775807", strategy, "9223372036854775807", false},
        {"AdsLoadingStrategy", "9223372036854775808", strategy, "0", true},
        {"AdsLoadingStrategy", "1e30", strategy, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = \"" + c.text + "\"");
        RemoteRun run([&](auto& controls) { controls.values = {{c.key, c.text}}; });
        // Collects from warning level up, so ordinary lines that quote the key cannot satisfy the
        // check below.
        platform::LogCapture warnings(run.engine.log(), platform::LogLevel::Warning);
        run.Start();
        EXPECT_EQ(c.inForce(run), c.expected);
        // The quotes belong to the search text: without them a warning about "StartAdTime" would
        // also match the key AdTime.
        EXPECT_EQ(warnings.Contains(std::string("\"") + c.key + "\""), c.warned);
        if (c.warned) {
            // The report says what is in force: the default, in its report form.
            const auto* entry = run.remote->Find(c.key);
            ASSERT_NE(entry, nullptr);
            // The table entry has to fall back together with the setting, since the A/B report is
            // built from the table.
            EXPECT_EQ(entry->value, entry->published);
        }
    }
}

TEST(RemoteValues, TheReportIsSentAfterTheListenersRan) {
    RemoteRun run([](auto& c) { c.values = {{"AdTime", "30"}, {"PlayBtnAdValue", "6"}}; });
    // A listener added before the start sees the values before any A/B event goes out.
    size_t eventsWhenListenerRan = 99;
    run.remote->AddOnServerFetchedValuesListener(
        [&] { eventsWhenListenerRan = run.ABEvents().size(); });
    run.Start();
    EXPECT_EQ(eventsWhenListenerRan, 0u);
    EXPECT_EQ(run.ABValue("AdTime"), "30");
    EXPECT_EQ(run.ABValue("PlayBtnAdValue"), "6");
}

TEST(RemoteValues, TheVerboseSwitchTurnsOnOnlyOnceTheValuesAreReady) {
    RemoteRun run([](auto& c) { c.values = {{"ShowVerbose", "true"}}; });
    platform::LogCapture log(run.engine.log());
    run.facade->StartMediationPlugin();
    // Two frames are too few for the chain to finish, so the switch must still be off although the
    // remote value is already waiting.
    run.engine.RunFrames(2);
    EXPECT_FALSE(Print::Of(run.engine).IsEnabled());
    run.engine.RunFor(0.9);
    EXPECT_TRUE(Print::Of(run.engine).IsEnabled());
    // The lines before the values were ready were not written.
    EXPECT_FALSE(log.Contains("FirebaseTag : Fetching data"));
    EXPECT_TRUE(
        log.Contains("FirebaseTag : ----------------------------------------------------"
                     "------------"));
    // Must stop on a mismatch, because the next check takes the first element.
    ASSERT_EQ(run.Calls("mediation-network", "SetVerboseLogging").size(), 1u);
    EXPECT_TRUE(
        run.Calls("mediation-network", "SetVerboseLogging")[0].params.value("verbose", false));
    EXPECT_TRUE(run.engine.log().defaultLogEnabled());
}

TEST(RemoteValues, VerboseOffRemotelySilencesTheDefaultLogsOrdinaryLinesOnly) {
    RemoteRun run([](auto& c) { c.values = {{"ShowVerbose", "false"}}; });
    run.Start();
    platform::Log& log = run.engine.log();
    EXPECT_FALSE(log.defaultLogEnabled());
    // Attached after the default log was silenced, which shows that the switch affects the default
    // output and not the delivery to other sinks.
    platform::LogCapture capture(log);
    log.Info("an ordinary line");
    log.Warning("a warning");
    // A test's or tool's own sink still sees every line.
    EXPECT_TRUE(capture.Contains("an ordinary line"));
    EXPECT_TRUE(capture.Contains("a warning"));
}

TEST(RemoteValues, TheInternetDialogueDefaultComesFromTheStoredKey) {
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        RemoteRun run([](auto& c) { c.values = {{"ShowInternetDialogue", "false"}}; });
        // Has to come before Start: the defaults table is filled during the start and reads the
        // stored key at that moment.
        if (stored) SDKManager::SetShowInternetDialogue(run.engine.prefs(), true);
        run.Start();
        // published keeps the default even after a fetch. With true stored, it stays true here
        // while the preference below turns false.
        EXPECT_EQ(std::get<bool>(run.remote->Find("ShowInternetDialogue")->published), stored);
        // The fetch writes the remote answer.
        EXPECT_FALSE(SDKManager::ShowInternetDialogue(run.engine.prefs()));
    }
}

TEST(RemoteValues, AKeyAddedTwiceKeepsItsFirstDefault) {
    RemoteRun run;
    platform::LogCapture warnings(run.engine.log(), platform::LogLevel::Warning);
    run.remote->AddRemotevalues({{"Extra", int32_t{1}}, {"Extra", int32_t{2}}});
    ASSERT_NE(run.remote->Find("Extra"), nullptr);
    EXPECT_EQ(std::get<int32_t>(run.remote->Find("Extra")->published), 1);
    // One entry and not 25: the constructor runs a frame but does not start the kit, so the 24
    // regular keys are not in the table yet.
    EXPECT_EQ(run.remote->RemoteConfigValues.size(), 1u);
    EXPECT_TRUE(warnings.Contains("\"Extra\""));
}

}  // namespace
