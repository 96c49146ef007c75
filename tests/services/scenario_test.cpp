// Scenarios: every shipped file reads, the controls they set reach the stand-ins, and a broken
// file names the file and the field.
#include <gmock/gmock.h>

#include "platform/device/device.h"
#include "platform/engine/content_error.h"
#include "platform/services/scenario.h"
#include "services/services_test_support.h"

namespace platform::testing {
namespace {

using Json = nlohmann::json;

TEST(Scenarios, EveryShippedScenarioReadsAndTheRequiredOnesExist) {
    // Collects file names without their extension, which is the form the required names below are
    // written in.
    std::set<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(SNIPER_CONTENT_DIR) / "scenarios")) {
        if (entry.path().extension() != ".json") continue;
        names.insert(entry.path().stem().string());
        EXPECT_NO_THROW(LoadScenario(entry.path())) << entry.path();
        // Reading without an error is not enough: every shipped scenario must also describe
        // itself.
        EXPECT_FALSE(LoadScenario(entry.path()).description.empty()) << entry.path();
    }
    for (const char* required : {"default", "no_fill", "offline", "consent_eea", "startup_throw"})
        EXPECT_TRUE(names.count(required)) << required;
}

TEST(Scenarios, TheDefaultScenarioIsTheStandInsDefaults) {
    Scenario s = LoadScenario(std::filesystem::path(SNIPER_CONTENT_DIR) / "scenarios/default.json");
    EXPECT_TRUE(s.firstAdNetwork.formats.empty());
    EXPECT_EQ(s.firstAdNetwork.initialize.outcome, Outcome::Succeed);
    EXPECT_TRUE(s.reachability.changes().empty());
    EXPECT_EQ(s.consent.geography, ConsentGeography::NotEEA);
}

TEST(Scenarios, AllAppliesToEveryFormatBeforeTheFormatsOwnEntry) {
    // "rewarded" stands before "all" in the text, yet it must keep its own close mode and still
    // take the failing load from "all". A format's entry therefore adds to the common one and does
    // not replace it.
    Scenario s = ParseScenario(Json::parse(R"({
        "mediation_network": {"formats": {
            "rewarded": {"close": "stay_open"},
            "all": {"fill": false, "load": {"latency": {"seconds": 2, "frames": 3}}}
        }, "units": {"u1": {"fill": true, "network_name": "Mintegral"}}}
    })"),
                               "t.json");
    auto& f = s.mediationNetwork.formats;
    // The single "all" entry fills in four formats. The count is checked before the lookups
    // because operator[] on a standard map would add a missing format and hide the gap.
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[MediationFormat::Banner].ad.load.outcome, Outcome::Fail);
    EXPECT_EQ(f[MediationFormat::Rewarded].ad.load.outcome, Outcome::Fail);
    EXPECT_EQ(f[MediationFormat::Rewarded].ad.close, AdCloseMode::StayOpen);
    // A latency can carry seconds and frames together; both parts have to arrive.
    EXPECT_DOUBLE_EQ(f[MediationFormat::MRec].ad.load.latency.seconds, 2);
    EXPECT_EQ(f[MediationFormat::MRec].ad.load.latency.frames, 3);
    // "fill": false turns into a failing load and true into a succeeding one. A unit's own entry
    // stands apart from the formats, so "all" does not make u1 fail.
    EXPECT_EQ(s.mediationNetwork.units.at("u1").ad.load.outcome, Outcome::Succeed);
    EXPECT_EQ(s.mediationNetwork.units.at("u1").networkName, "Mintegral");
}

TEST(Scenarios, MisbehavioursAndTheCloseButton) {
    // Each name in "misbehave" switches on one flag and the flags not named stay off, as
    // closeTwice shows. "late_callbacks" takes a number of seconds, not a yes or no.
    Scenario s = ParseScenario(Json::parse(R"({
        "first_ad_network": {"formats": {"rewarded_interstitial": {
            "misbehave": ["reward_twice", "show_before_load_answer"], "late_callbacks": 3,
            "close": "user_closes", "close_button_after": 4}}}
    })"),
                               "t.json");
    const AdBehaviour& a = s.firstAdNetwork.formats.at(FirstAdFormat::RewardedInterstitial).ad;
    EXPECT_TRUE(a.misbehaviour.rewardTwice);
    EXPECT_TRUE(a.misbehaviour.showBeforeLoadAnswer);
    EXPECT_FALSE(a.misbehaviour.closeTwice);
    EXPECT_DOUBLE_EQ(a.misbehaviour.lateSeconds, 3);
    EXPECT_EQ(a.close, AdCloseMode::UserCloses);
    EXPECT_DOUBLE_EQ(a.closeButtonAfterSeconds, 4);
}

TEST(Scenarios, ConsentAnswersAndRemoteValues) {
    // Remote values are held as text whatever their JSON type: the number 30 becomes "30" and true
    // becomes "true". The named consent answer is turned into the matching purpose string.
    Scenario s = ParseScenario(Json::parse(R"({
        "consent": {"geography": "eea", "answer": "reject_all"},
        "remote_config": {"values": {"AdTime": 30, "ShowVerbose": true, "Text": "x"}}
    })"),
                               "t.json");
    EXPECT_EQ(s.consent.purposeConsents, kConsentRejectAll);
    EXPECT_EQ(s.remoteConfig.values.at("AdTime"), "30");
    EXPECT_EQ(s.remoteConfig.values.at("ShowVerbose"), "true");
    EXPECT_EQ(s.remoteConfig.values.at("Text"), "x");
}

// The field is the full path from the top of the file, with dots between names and a zero-based
// index in brackets for list entries, as in "reachability[0].at".
struct BadScenario {
    const char* json;
    const char* field;
};

TEST(Scenarios, BrokenFieldsAreNamedWithTheFile) {
    // Rows cover unknown names, wrong types, unknown words, a number out of range and a required
    // field left out. In the row with both "fill" and "load" each value is valid alone, but they
    // may not be given together, and "fill" is the one named.
    for (
        const BadScenario& c : {
            // A misspelt name must be reported, since ignoring it would quietly run the default
            // behaviour.
            BadScenario{R"({"frist_ad_network": {}})", "frist_ad_network"},
            BadScenario{R"({"first_ad_network": {"formats": {"banner": {"fill": "no"}}}})",
                        "first_ad_network.formats.banner.fill"},
            BadScenario{R"({"first_ad_network": {"formats": {"native": {}}}})",
                        "first_ad_network.formats.native"},
            BadScenario{R"({"mediation_network": {"initialize": "explode"}})",
                        "mediation_network.initialize"},
            BadScenario{R"({"mediation_network": {"formats": {"all": {"load": {"latency": -1}}}}})",
                        "mediation_network.formats.all.load.latency"},
            BadScenario{
                R"({"mediation_network": {"formats": {"mrec": {"load_error": {"code": "Nope"}}}}})",
                "mediation_network.formats.mrec.load_error.code"},
            BadScenario{
                R"({"first_ad_network": {"formats": {"rewarded": {"fill": true, "load": "fail"}}}})",
                "first_ad_network.formats.rewarded.fill"},
            BadScenario{R"({"consent": {"geography": "mars"}})", "consent.geography"},
            BadScenario{R"({"consent": {"answer": "yes please"}})", "consent.answer"},
            BadScenario{R"({"remote_config": {"fetch_outcome": "maybe"}})",
                        "remote_config.fetch_outcome"},
            BadScenario{R"({"remote_config": {"values": {"AdTime": [1]}}})",
                        "remote_config.values.AdTime"},
            BadScenario{R"({"reachability": [{"at": 1, "state": "5g"}]})", "reachability[0].state"},
            BadScenario{R"({"reachability": [{"state": "none"}]})", "reachability[0].at"},
            BadScenario{R"({"game_analytics": {"events": "sometimes"}})", "game_analytics.events"},
            BadScenario{R"({"review": {"launch_error": "Grumpy"}})", "review.launch_error"},
            BadScenario{
                R"({"first_ad_network": {"formats": {"rewarded": {"misbehave": ["sulk"]}}}})",
                "first_ad_network.formats.rewarded.misbehave[0]"},
        }) {
        try {
            ParseScenario(Json::parse(c.json), "scenarios/broken.json");
            // Reached only when the broken text was accepted without an exception, which would
            // otherwise pass unnoticed.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.issue().field, c.field) << c.json;
            EXPECT_EQ(e.issue().file, "scenarios/broken.json");
            // The file must appear in the message as well as in the issue, for callers that print
            // only what().
            EXPECT_NE(std::string(e.what()).find("scenarios/broken.json"), std::string::npos);
        }
    }
}

TEST(Scenarios, EveryProblemOfAFileIsListed) {
    std::vector<ContentIssue> issues;
    // With a list passed in, problems are collected there and reading goes on instead of stopping
    // with an exception. The text has four independent mistakes: an unknown name, a wrong type, a
    // latency above the limit of 86400 and a time below 0.
    ParseScenario(Json::parse(R"({"descripton": "typo", "consent": {"geography": 3},
        "review": {"request": {"latency": 1e9}}, "reachability": [{"at": -1, "state": "none"}]})"),
                  "s.json", issues);
    std::vector<std::string> fields;
    // Joins path and message so that one comparison covers both.
    for (auto& i : issues)
        fields.push_back(i.field + ": " + i.message);
    // The matcher ignores order, so the sequence in which problems are found is left open, but an
    // extra or a missing one fails.
    EXPECT_THAT(fields, ::testing::UnorderedElementsAre(
                            "descripton: unknown field",
                            "consent.geography: expected one of \"eea\", \"not_eea\"",
                            "review.request.latency: expected a number from 0 to 86400",
                            "reachability[0].at: expected a number from 0 to 86400"));
}

TEST(Scenarios, AFileThatIsNotJsonNamesTheFile) {
    TempDir dir;
    auto file = dir.path() / "bad.json";
    // The temporary stream closes here, so the text is on disk before it is read.
    std::ofstream(file) << "{ nope";
    try {
        LoadScenario(file);
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.issue().file, file.string());
    }
    // A file that does not exist raises the same error type as one that cannot be parsed, so
    // callers need one handler for both.
    EXPECT_THROW(LoadScenario(dir.path() / "missing.json"), ContentError);
}

TEST(Scenarios, ANameWithoutAFolderIsLookedUpInTheContent) {
    const std::filesystem::path content = SNIPER_CONTENT_DIR;
    // The extension is optional: both spellings lead to the same file in the scenarios folder.
    EXPECT_EQ(ResolveScenarioPath("offline", content), content / "scenarios" / "offline.json");
    EXPECT_EQ(ResolveScenarioPath("offline.json", content), content / "scenarios" / "offline.json");
    // A name not found in the content comes back unchanged as a path instead of raising an error
    // here.
    EXPECT_EQ(ResolveScenarioPath("no_such", content), std::filesystem::path("no_such"));
}

class ApplyScenarioTest : public ServicesTest {};

TEST_F(ApplyScenarioTest, NoFillMakesEveryLoadFail) {
    // Applied before the networks start, so that their very first loads already follow the
    // scenario.
    ApplyScenario(engine, "no_fill");
    services.firstAdNetwork().Initialize([](const FirstAdInitStatus&) {});
    services.mediationNetwork().Initialize([](const MediationSdkConfiguration&) {});
    Seconds(1);
    // This network answers through the callback of the load itself, with either an ad or an error.
    // The error is read only when there is no ad.
    services.firstAdNetwork().LoadAd(
        FirstAdFormat::AppOpen, "u", {},
        [&](std::shared_ptr<FullScreenAd> ad, std::optional<FirstAdError> e) {
            heard.Add(ad ? "filled" : "no fill " + e->message);
        });
    // The mediation network reports through an event per format, so the subscription must be in
    // place before LoadAd is called.
    services.mediationNetwork()
        .events(MediationFormat::Rewarded)
        .loadFailed.Subscribe([&](const std::string&, const MediationErrorInfo& e) {
            heard.Add(std::string(MediationErrorCodeName(e.code)));
        });
    services.mediationNetwork().LoadAd(MediationFormat::Rewarded, "r");
    Seconds(1);
    // The text is the prefix "no fill " from the callback followed by the network's own message
    // "No fill."
    EXPECT_TRUE(heard.Has("no fill No fill."));
    EXPECT_TRUE(heard.Has("NoFill"));
}

TEST_F(ApplyScenarioTest, OfflineFromTheStart) {
    ApplyScenario(engine, "offline");
    // No time is stepped after applying the scenario, so the state has to hold at once.
    EXPECT_EQ(services.reachability(), NetworkReachability::NotReachable);
}

TEST_F(ApplyScenarioTest, TheConsentRegionScenarioAsksAndStoresItsAnswer) {
    // The steps build on each other: the info update makes the status Required, then the form is
    // loaded, and only the shown form stores an answer. Time is stepped after each one because the
    // answers come later.
    ApplyScenario(engine, "consent_eea");
    services.consent().RequestConsentInfoUpdate({}, [](std::optional<ConsentFormError>) {});
    Seconds(1);
    EXPECT_EQ(services.consent().consentStatus(), ConsentStatus::Required);
    // Declared outside the callback so that the form stays alive until it is shown.
    std::shared_ptr<ConsentForm> form;
    services.consent().LoadConsentForm(
        [&](std::shared_ptr<ConsentForm> f, std::optional<ConsentFormError>) { form = f; });
    Seconds(1);
    // Has to stop the test here, because the next statement uses the form.
    ASSERT_TRUE(form);
    form->Show([](std::optional<ConsentFormError>) {});
    Seconds(3);
    // The answer is read from the application's preferences, where the form must have stored it
    // within the three seconds.
    EXPECT_EQ(services.applicationPreferences().GetString(kTcfPurposeConsentsKey), "11000010110");
}

TEST_F(ApplyScenarioTest, NetworkInitThrowMakesTheMediationInitialiseThrow) {
    ApplyScenario(engine, "network_init_throw");
    EXPECT_THROW(services.mediationNetwork().Initialize([](const MediationSdkConfiguration&) {}),
                 ServiceError);
    // The scenario breaks the mediation network only; the other network must still initialise
    // normally.
    EXPECT_NO_THROW(services.firstAdNetwork().Initialize([](const FirstAdInitStatus&) {}));
}

TEST_F(ApplyScenarioTest, ReachabilityFollowsTheTimeline) {
    ApplyScenario(engine, "remote_values");
    EXPECT_EQ(services.reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    // The connection is there at the start, gone after 61 seconds and back after 81, so the two
    // steps land on either side of the change back.
    Seconds(61);
    EXPECT_EQ(services.reachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(engine.Module<Device>().reachability(), NetworkReachability::NotReachable)
        << "the device reports what the services see";
    Seconds(20);
    EXPECT_EQ(services.reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(ApplyScenarioTest, AnUnknownScenarioNamesTheFile) {
    try {
        ApplyScenario(engine, "no_such_scenario");
        ADD_FAILURE();
    } catch (const ContentError& e) {
        // The issue must mention the name that was asked for, so that a mistyped scenario can be
        // recognised from the error.
        EXPECT_NE(e.issue().file.find("no_such_scenario"), std::string::npos);
    }
}

}  // namespace
}  // namespace platform::testing
